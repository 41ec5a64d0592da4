// The hardware stacks: byte pushes and pulls on S or U, and the register pushes and pulls
// selected by a postbyte, shared by PSHS/PULS/PSHU/PULU and the interrupt entries.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "cpu/cpu.h"

namespace ostra {

// A push predecrements the pointer; a 16-bit register goes low byte first, so that its high
// byte lies at the lower address. Both bytes of a word in plain RAM are stored at once, which
// nothing can tell from two byte writes.
inline void push8(unsigned &sp, unsigned v) {
    sp = (sp - 1) & 0xFFFF;
    store8(sp, v);
}
inline void push16(unsigned &sp, unsigned v) {
    if (store_plain_word((sp - 2) & 0xFFFF, v)) {
        sp = (sp - 2) & 0xFFFF;
        return;
    }
    push8(sp, v);
    push8(sp, v >> 8);
}
inline unsigned pull8(unsigned &sp) {
    const unsigned v = read8(sp);
    sp = (sp + 1) & 0xFFFF;
    return v;
}
inline unsigned pull16(unsigned &sp) {
    const unsigned v = read16(sp);
    sp = (sp + 2) & 0xFFFF;
    return v;
}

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

// Pushes the registers selected by postbyte p, PC first and CC last, on the stack `stack`;
// `other` is the other stack pointer (U for S, S for U). One cycle per byte. A push that
// leaves plain RAM or its page goes byte by byte, out of line, so that the common push below
// keeps few registers; the pointer is worked on in a local and stored once (no byte write
// reads it).
[[gnu::noinline]] inline void push_regs_bytes(unsigned &stack, unsigned &other, unsigned p) {
    unsigned sp = stack;
    if (p & 0x80) { push16(sp, PC); cl += 2; }
    if (p & 0x40) { push16(sp, other); cl += 2; }
    if (p & 0x20) { push16(sp, Y); cl += 2; }
    if (p & 0x10) { push16(sp, X); cl += 2; }
    if (p & 0x08) { push8(sp, DP); cl += 1; }
    if (p & 0x04) { push8(sp, B); cl += 1; }
    if (p & 0x02) { push8(sp, A); cl += 1; }
    if (p & 0x01) { push8(sp, getcc()); cl += 1; }
    stack = sp;
}
// A push that lands in one page of plain RAM is written straight into its cells (and its
// cycles added at once), which no byte write could tell apart. CC comes last, at the lowest
// address, so that the call assembling it has only that cell to keep.
inline void push_regs(unsigned &stack, unsigned &other, unsigned p) {
    const unsigned n = STACKED_BYTES[p];
    const unsigned top = stack & 0xFFFF, low = top - n;
    cell *const page = PLAIN_PAGE[top >> 12];
    if (!n || (top & 0xFFF) < n || !page) return push_regs_bytes(stack, other, p);
    cell *c = page + (low & 0xFFF);
    unsigned i = n;  // c[i - 1] takes the first byte pushed, at sp - 1
    auto word = [&c, &i](unsigned v) {
        c[--i] = v & 0xFF;
        c[--i] = (v >> 8) & 0xFF;
    };
    if (p & 0x80) word(PC);
    if (p & 0x40) word(other);
    if (p & 0x20) word(Y);
    if (p & 0x10) word(X);
    if (p & 0x08) c[--i] = DP & 0xFF;
    if (p & 0x04) c[--i] = B & 0xFF;
    if (p & 0x02) c[--i] = A & 0xFF;
    cl += n;
    stack = low;
    if (p & 0x01) c[0] = getcc() & 0xFF;
}

// Pulls the registers selected by postbyte p in the reverse order, CC first. A pull that
// leaves its page, or reads page 0xE (where the MC6846's reads act on the chip), goes byte by
// byte, out of line.
[[gnu::noinline]] inline void pull_regs_bytes(unsigned &stack, unsigned &other, unsigned p) {
    unsigned sp = stack;
    if (p & 0x01) { CC = pull8(sp); setcc(CC); cl += 1; }
    if (p & 0x02) { A = pull8(sp); cl += 1; }
    if (p & 0x04) { B = pull8(sp); cl += 1; }
    if (p & 0x08) { DP = pull8(sp); cl += 1; }
    if (p & 0x10) { X = pull16(sp); cl += 2; }
    if (p & 0x20) { Y = pull16(sp); cl += 2; }
    if (p & 0x40) { other = pull16(sp); cl += 2; }
    if (p & 0x80) { jump_to(pull16(sp)); cl += 2; }
    stack = sp;
}
// A pull from one page reads its cells straight; CC, read first, is set last, so that the
// call spreading it into the deferred flags has nothing left to keep.
inline void pull_regs(unsigned &stack, unsigned &other, unsigned p) {
    const unsigned n = STACKED_BYTES[p];
    const unsigned bottom = stack & 0xFFFF;
    if (!n || (bottom & 0xFFF) + n > 0x1000 || bottom >> 12 == 0xE) return pull_regs_bytes(stack, other, p);
    const cell *c = &MAPPER[bottom >> 12][bottom & 0xFFF];
    unsigned i = p & 0x01;  // c[0] holds CC
    auto byte = [&c, &i] { return c[i++] & 0xFF; };
    auto word = [&c, &i] {
        i += 2;
        return word_of(c + i - 2);
    };
    if (p & 0x02) A = byte();
    if (p & 0x04) B = byte();
    if (p & 0x08) DP = byte();
    if (p & 0x10) X = word();
    if (p & 0x20) Y = word();
    if (p & 0x40) other = word();
    if (p & 0x80) jump_to(word());
    cl += n;
    stack = (bottom + n) & 0xFFFF;
    if (p & 0x01) {
        CC = c[0] & 0xFF;
        setcc(CC);
    }
}

}  // namespace ostra
