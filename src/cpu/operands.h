// Operand fetch of the MC6809 addressing modes and the flag-update forms that the instruction
// handlers combine. Each address helper leaves the effective address in M and returns it;
// each flag form stores the deferred condition codes of its kind of result and returns the
// value the register receives.
#pragma once

#include "cpu/cpu.h"

namespace ostra {

// --- Effective address per mode -------------------------------------------------------------

// Immediate: the operand lies in the instruction itself, fetched with it; M is its address.
inline unsigned imm8() {
    M = PC;
    return fetch8();
}
inline unsigned imm16() {
    M = PC;
    return fetch16();
}
// Direct: DP is the high byte of the address.
inline unsigned ea_d() { return M = (DP << 8) | fetch8(); }
// Extended: a 16-bit address follows the opcode.
inline unsigned ea_e() { return M = fetch16(); }
// Indexed: the postbyte's handler forms M, consuming its offset bytes and extra cycles.
inline unsigned ea_x() {
    m = fetch8();
    return INDEX[m]();
}

// The rebuilt 16-bit accumulator, and the split of a 16-bit value back into A and B.
inline unsigned get_d() { return D = (A << 8) | B; }
inline void set_d(unsigned v) {
    D = v;
    A = (v >> 8) & 0xFF;
    B = v & 0xFF;
}

// --- Flag forms -----------------------------------------------------------------------------

// Load form, 8-bit: N, Z from r; V = 0; C, H kept.
inline unsigned nz8(unsigned r) {
    sign = r;
    res = (res & 0x100) | r;
    m1 = ovfl;
    return r;
}

// Load form, 16-bit: N from bit 15, Z from all 16 bits; V = 0; C, H kept.
inline unsigned nz16(unsigned r) {
    sign = r >> 8;
    res = (res & 0x100) | (((r >> 8) | r) & 0xFF);
    m1 = ovfl;
    return r;
}

// Add form, 8-bit: N, Z, V, C and H of r + v (+ c for the carry-in of ADC, whose half carry
// is recorded as 8 + 8 in h1/h2 since the nibble sum has three terms).
inline unsigned add8(unsigned r, unsigned v) {
    h1 = m1 = r;
    h2 = m2 = v;
    sign = res = ovfl = r + v;
    return res & 0xFF;
}
inline unsigned adc8(unsigned r, unsigned v) {
    const int c = (res >> 8) & 1;
    h1 = h2 = ((r & 0xF) + (v & 0xF) + c) > 0xF ? 8 : 0;
    m1 = r;
    m2 = v;
    sign = res = ovfl = r + v + c;
    return res & 0xFF;
}

// Subtract form, 8-bit: r - v - borrow; C is the borrow, V the overflow of the subtraction
// (m2 holds NOT v, so the addition rule of getcc reads it); H kept.
inline unsigned sub8(unsigned r, unsigned v, int borrow = 0) {
    m1 = r;
    m2 = ~v;
    sign = res = ovfl = static_cast<int>(r) - static_cast<int>(v) - borrow;
    return res & 0xFF;
}

// Add form, 16-bit (ADDD): N, Z on all 16 bits, C bit 16, V read on bit 15; H kept.
inline unsigned add16(unsigned r, unsigned w) {
    const unsigned s = r + w;
    m1 = r >> 8;
    m2 = w >> 8;
    sign = ovfl = s >> 8;
    res = (s & 0xFF) | (s >> 8);
    return s & 0xFFFF;
}

// Subtract form, 16-bit (SUBD and the 16-bit compares).
inline unsigned sub16(unsigned r, unsigned w) {
    const unsigned d = r - w;
    m1 = r >> 8;
    m2 = static_cast<int>(~w) >> 8;
    sign = ovfl = d >> 8;
    res = (d & 0xFF) | (d >> 8);
    return d & 0xFFFF;
}

// Read-modify-write of a memory byte at `a` through an 8-bit operation; the write goes
// through store8, so video memory redraws and the I/O page sees it.
template <unsigned (*OP)(unsigned)>
inline void rmw8(unsigned a) {
    store8(a, OP(read8(a)));
}

}  // namespace ostra
