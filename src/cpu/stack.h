// The hardware stacks: byte pushes and pulls on S or U, and the register pushes and pulls
// selected by a postbyte, shared by PSHS/PULS/PSHU/PULU and the interrupt entries.
#pragma once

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
    if (plain_word(sp - 2)) {
        put_word(sp - 2, v);
        sp = (sp - 2) & 0xFFFF;
        return;
    }
    push8(sp, v);
    push8(sp, v >> 8);
}
inline unsigned pull8(unsigned &sp) {
    const unsigned v = load8(sp);
    sp = (sp + 1) & 0xFFFF;
    return v;
}
inline unsigned pull16(unsigned &sp) {
    const unsigned v = load16(sp);
    sp = (sp + 2) & 0xFFFF;
    return v;
}

// Pushes the registers selected by postbyte p, PC first and CC last, on the stack `stack`;
// `other` is the other stack pointer (U for S, S for U). One cycle per byte. The pointer is
// worked on in a local and stored once: no byte write reads it.
inline void push_regs(unsigned &stack, unsigned &other, unsigned p) {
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

// Pulls the registers selected by postbyte p in the reverse order, CC first.
inline void pull_regs(unsigned &stack, unsigned &other, unsigned p) {
    unsigned sp = stack;
    if (p & 0x01) { CC = pull8(sp); setcc(CC); cl += 1; }
    if (p & 0x02) { A = pull8(sp); cl += 1; }
    if (p & 0x04) { B = pull8(sp); cl += 1; }
    if (p & 0x08) { DP = pull8(sp); cl += 1; }
    if (p & 0x10) { X = pull16(sp); cl += 2; }
    if (p & 0x20) { Y = pull16(sp); cl += 2; }
    if (p & 0x40) { other = pull16(sp); cl += 2; }
    if (p & 0x80) { PC = pull16(sp); cl += 2; }
    stack = sp;
}

}  // namespace ostra
