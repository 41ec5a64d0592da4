// The bytes that the register pushes and pulls move for each postbyte.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace ostra {

// The bytes that a register postbyte moves: 2 for PC, U or S, Y and X, 1 for DP, B, A and CC;
// also the cycles it costs, one a byte.
constexpr unsigned stacked_bytes(unsigned p) {
    unsigned n = 0;
    for (unsigned bit = 0; bit < 8; bit++)
        if (p & (1u << bit)) n += bit < 4 ? 1 : 2;
    return n;
}
template <unsigned... P>
constexpr std::array<uint8_t, sizeof...(P)> stacked_table(std::integer_sequence<unsigned, P...>) {
    return {uint8_t(stacked_bytes(P))...};
}
inline constexpr auto STACKED_BYTES = stacked_table(std::make_integer_sequence<unsigned, 256>());

}  // namespace ostra
