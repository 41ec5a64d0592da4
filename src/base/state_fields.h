// The machine's state is kept in one struct per chip (the processor, the page table, the I/O
// registers, the display, the keyboard, the pointer, the sound, the frame count). Each struct
// lists its members, in a fixed order, in a member template
//     template <class F> constexpr void visit(F &&f) { f("A", A); f("B", B); ... }
// which the save state walks to write and read the chip whole, and which a reset or a second
// machine in a test can use the same way. STATE_LISTS_EVERY_MEMBER makes the build fail when a
// member is added to a struct and not to its list.
#pragma once
#include <cstddef>

namespace ostra {

// Bytes of the members that T::visit lists, counted at compile time.
template <class T>
constexpr size_t listed_bytes() {
    T t{};
    size_t n = 0;
    t.visit([&n](const char *, auto &member) { n += sizeof(member); });
    return n;
}

#define STATE_LISTS_EVERY_MEMBER(T) \
    static_assert(::ostra::listed_bytes<T>() == sizeof(T), #T "::visit does not list every member")

}  // namespace ostra
