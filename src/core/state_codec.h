// The bytes of a save state's sections: the members that the state structs list (visit), in
// their order, as little-endian integers of their own fixed width. An array is its elements in
// order, a struct its own list, a page-table entry the bank and quarter it shows (never the
// pointer), a path its length (32 bits) and its bytes.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "core/memory.h"

namespace ostra {

static_assert(sizeof(int) == 4 && sizeof(unsigned) == 4, "state members are 32-bit integers");

// A page-table entry as 4 bytes: bank kind (0 ROM, 1 RAM, 2 cartridge, 3 monitor), bank
// number, 4 KB quarter within the bank, 0. STATE_NO_PAGE when it points at no bank quarter.
constexpr uint32_t STATE_NO_PAGE = 0xFFFFFFFF;
enum StateBank : uint32_t { STATE_ROM_BANK, STATE_RAM_BANK, STATE_CARTRIDGE_BANK, STATE_MONITOR_BANK };
constexpr uint32_t page_entry(StateBank kind, uint32_t bank, uint32_t quarter) {
    return kind | bank << 8 | quarter << 16;
}
uint32_t page_reference(const cell *page);
// The cell a reference names; null when it names none.
cell *page_at(uint32_t reference);

constexpr uint32_t STATE_PATH_MAX = 4096;  // longest path a state holds

class StateWriter {
  public:
    explicit StateWriter(std::vector<uint8_t> &out) : out_(out) {}

    template <class T>
    void operator()(const char *, T &member) { put(member); }

    template <class T>
    void put(T &v) {
        if constexpr (std::is_integral_v<T>) {
            for (size_t i = 0; i < sizeof(T); i++) out_.push_back(static_cast<uint8_t>(uint64_t(v) >> (8 * i)));
        } else if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_all_extents_t<T>, uint8_t>) {
            const uint8_t *bytes = reinterpret_cast<const uint8_t *>(&v);  // banks of bytes, whole
            out_.insert(out_.end(), bytes, bytes + sizeof(T));
        } else if constexpr (std::is_array_v<T>) {
            for (auto &e : v) put(e);
        } else if constexpr (std::is_same_v<T, cell *>) {
            uint32_t ref = page_reference(v);
            put(ref);
        } else if constexpr (std::is_same_v<T, std::string>) {
            uint32_t n = static_cast<uint32_t>(v.size());
            put(n);
            out_.insert(out_.end(), v.begin(), v.end());
        } else {
            v.visit(*this);
        }
    }

  private:
    std::vector<uint8_t> &out_;
};

// Reads what StateWriter wrote, within [p, end). The first member that does not fit or makes
// no sense stops the reading: ok() is false and why() names the member.
class StateReader {
  public:
    StateReader(const uint8_t *p, const uint8_t *end) : p_(p), end_(end) {}

    template <class T>
    void operator()(const char *name, T &member) { get(name, member); }

    template <class T>
    void get(const char *name, T &v) {
        if (!ok()) return;
        if constexpr (std::is_integral_v<T>) {
            if (!take(sizeof(T), name)) return;
            uint64_t u = 0;
            for (size_t i = 0; i < sizeof(T); i++) u |= uint64_t(p_[i]) << (8 * i);
            p_ += sizeof(T);
            v = static_cast<T>(u);
        } else if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_all_extents_t<T>, uint8_t>) {
            if (!take(sizeof(T), name)) return;
            std::memcpy(&v, p_, sizeof(T));
            p_ += sizeof(T);
        } else if constexpr (std::is_array_v<T>) {
            for (auto &e : v) get(name, e);
        } else if constexpr (std::is_same_v<T, cell *>) {
            uint32_t ref = 0;
            get(name, ref);
            v = page_at(ref);
            if (ok() && !v) fail(std::string(name) + " names no bank");
        } else if constexpr (std::is_same_v<T, std::string>) {
            uint32_t n = 0;
            get(name, n);
            if (ok() && n > STATE_PATH_MAX) fail(std::string(name) + " is too long");
            if (!take(n, name)) return;
            v.assign(reinterpret_cast<const char *>(p_), n);
            p_ += n;
        } else {
            v.visit(*this);
        }
    }

    bool ok() const { return why_.empty(); }
    bool at_end() const { return p_ == end_; }
    const std::string &why() const { return why_; }

  private:
    bool take(size_t n, const char *name) {
        if (static_cast<size_t>(end_ - p_) >= n) return true;
        fail(std::string(name) + " runs past the section's end");
        return false;
    }
    void fail(const std::string &why) {
        if (why_.empty()) why_ = why;
    }

    const uint8_t *p_, *end_;
    std::string why_;
};

}  // namespace ostra
