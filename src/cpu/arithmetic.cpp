// MC6809 additions, subtractions, multiply, sign extension, decimal adjust and the shifts and
// rotates on the accumulators and on memory, and the undefined opcodes of pages 2 and 3 that
// the processor runs as an addition whose sum only sets the flags (XADDD, XADDU). Only ADD and
// ADC write the half carry.
#include "cpu/handlers.h"
#include "cpu/operands.h"

namespace ostra {

namespace {

inline int carry() { return (res >> 8) & 1; }

// Left shifts: C = old bit 7, V = old bit 7 XOR old bit 6 (m1 = m2 = the old value).
inline unsigned asl(unsigned v) {
    m1 = m2 = v;
    sign = res = ovfl = v << 1;
    return res & 0xFF;
}
inline unsigned rol(unsigned v) {
    m1 = m2 = v;
    sign = res = ovfl = (v << 1) | carry();
    return res & 0xFF;
}
// Right shifts: C = old bit 0; V kept.
inline unsigned asr(unsigned v) {
    const unsigned r = (v >> 1) | (v & 0x80);
    sign = r;
    res = ((v & 1) << 8) | r;
    return r;
}
inline unsigned lsr(unsigned v) {
    const unsigned r = v >> 1;
    sign = 0;
    res = ((v & 1) << 8) | r;
    return r;
}
inline unsigned ror(unsigned v) {
    const unsigned r = ((res & 0x100) | v) >> 1;
    sign = r;
    res = ((v & 1) << 8) | r;
    return r;
}

inline void addd(unsigned w) { set_d(add16(get_d(), w)); }
// 0x10 0xC3 and the like: ADDD's flags, D unchanged; 0x11 0xC3 and the like: the flags of
// U with its high byte all ones, plus the operand.
inline void xaddd(unsigned w) { add16(get_d(), w); }
inline void xaddu(unsigned w) { add16(U | 0xFF00, w); }
inline void subd(unsigned w) { set_d(sub16(get_d(), w)); }

}  // namespace

void ABXi() { X = (X + B) & 0xFFFF; cl += 3; }

void ADDAi() { A = add8(A, imm8()); cl += 2; }
void ADDAd() { A = add8(A, read8(ea_d())); cl += 4; }
void ADDAe() { A = add8(A, read8(ea_e())); cl += 5; }
void ADDAx() { A = add8(A, read8(ea_x())); cl += 4; }
void ADDBi() { B = add8(B, imm8()); cl += 2; }
void ADDBd() { B = add8(B, read8(ea_d())); cl += 4; }
void ADDBe() { B = add8(B, read8(ea_e())); cl += 5; }
void ADDBx() { B = add8(B, read8(ea_x())); cl += 4; }
void ADDDi() { addd(imm16()); cl += 4; }
void ADDDd() { addd(read16(ea_d())); cl += 6; }
void ADDDe() { addd(read16(ea_e())); cl += 7; }
void ADDDx() { addd(read16(ea_x())); cl += 6; }
void ADCAi() { A = adc8(A, imm8()); cl += 2; }
void ADCAd() { A = adc8(A, read8(ea_d())); cl += 4; }
void ADCAe() { A = adc8(A, read8(ea_e())); cl += 5; }
void ADCAx() { A = adc8(A, read8(ea_x())); cl += 4; }
void ADCBi() { B = adc8(B, imm8()); cl += 2; }
void ADCBd() { B = adc8(B, read8(ea_d())); cl += 4; }
void ADCBe() { B = adc8(B, read8(ea_e())); cl += 5; }
void ADCBx() { B = adc8(B, read8(ea_x())); cl += 4; }

void SUBAi() { A = sub8(A, imm8()); cl += 2; }
void SUBAd() { A = sub8(A, read8(ea_d())); cl += 4; }
void SUBAe() { A = sub8(A, read8(ea_e())); cl += 5; }
void SUBAx() { A = sub8(A, read8(ea_x())); cl += 4; }
void SUBBi() { B = sub8(B, imm8()); cl += 2; }
void SUBBd() { B = sub8(B, read8(ea_d())); cl += 4; }
void SUBBe() { B = sub8(B, read8(ea_e())); cl += 5; }
void SUBBx() { B = sub8(B, read8(ea_x())); cl += 4; }
void SUBDi() { subd(imm16()); cl += 4; }
void SUBDd() { subd(read16(ea_d())); cl += 6; }
void SUBDe() { subd(read16(ea_e())); cl += 7; }
void SUBDx() { subd(read16(ea_x())); cl += 6; }
void SBCAi() { A = sub8(A, imm8(), carry()); cl += 2; }
void SBCAd() { A = sub8(A, read8(ea_d()), carry()); cl += 4; }
void SBCAe() { A = sub8(A, read8(ea_e()), carry()); cl += 5; }
void SBCAx() { A = sub8(A, read8(ea_x()), carry()); cl += 4; }
void SBCBi() { B = sub8(B, imm8(), carry()); cl += 2; }
void SBCBd() { B = sub8(B, read8(ea_d()), carry()); cl += 4; }
void SBCBe() { B = sub8(B, read8(ea_e()), carry()); cl += 5; }
void SBCBx() { B = sub8(B, read8(ea_x()), carry()); cl += 4; }

// MUL: Z from the whole product, C = bit 7 of the low byte (for rounding); N, V, H kept.
void MUL() {
    const unsigned p = A * B;
    set_d(p);
    res = (((p >> 8) | p) & 0xFF) | ((p & 0x80) << 1);
    cl += 11;
}
// SEX: N and Z follow B, and so the whole D.
void SEX() {
    A = B & 0x80 ? 0xFF : 0;
    sign = B;
    res = (res & 0x100) | B;
    cl += 2;
}
// DAA after an addition of two BCD bytes: low digit corrected on a half carry or a digit
// above 9, high digit on a carry or a result above 0x99. V and H kept.
void DAA() {
    int t = (res & 0x100) + A;
    if ((A & 0xF) > 9 || (((h1 & 0xF) + (h2 & 0xF)) & 0x10)) t += 6;
    if (t > 0x99) t += 0x60;
    sign = res = t;
    A = t & 0xFF;
    cl += 2;
}

void ASLAi() { A = asl(A); cl += 2; }
void ASLBi() { B = asl(B); cl += 2; }
void ASLd() { rmw8<asl>(ea_d()); cl += 6; }
void ASLe() { rmw8<asl>(ea_e()); cl += 7; }
void ASLx() { rmw8<asl>(ea_x()); cl += 6; }
void ASRAi() { A = asr(A); cl += 2; }
void ASRBi() { B = asr(B); cl += 2; }
void ASRd() { rmw8<asr>(ea_d()); cl += 6; }
void ASRe() { rmw8<asr>(ea_e()); cl += 7; }
void ASRx() { rmw8<asr>(ea_x()); cl += 6; }
void LSRAi() { A = lsr(A); cl += 2; }
void LSRBi() { B = lsr(B); cl += 2; }
void LSRd() { rmw8<lsr>(ea_d()); cl += 6; }
void LSRe() { rmw8<lsr>(ea_e()); cl += 7; }
void LSRx() { rmw8<lsr>(ea_x()); cl += 6; }
void ROLAi() { A = rol(A); cl += 2; }
void ROLBi() { B = rol(B); cl += 2; }
void ROLd() { rmw8<rol>(ea_d()); cl += 6; }
void ROLe() { rmw8<rol>(ea_e()); cl += 7; }
void ROLx() { rmw8<rol>(ea_x()); cl += 6; }
void RORAi() { A = ror(A); cl += 2; }
void RORBi() { B = ror(B); cl += 2; }
void RORd() { rmw8<ror>(ea_d()); cl += 6; }
void RORe() { rmw8<ror>(ea_e()); cl += 7; }
void RORx() { rmw8<ror>(ea_x()); cl += 6; }

// The undefined opcodes.
void XADDDi() { xaddd(imm16()); cl += 5; }
void XADDDd() { xaddd(read16(ea_d())); cl += 7; }
void XADDDe() { xaddd(read16(ea_e())); cl += 8; }
void XADDDx() { xaddd(read16(ea_x())); cl += 7; }
void XADDUi() { xaddu(imm16()); cl += 5; }
void XADDUd() { xaddu(read16(ea_d())); cl += 7; }
void XADDUe() { xaddu(read16(ea_e())); cl += 8; }
void XADDUx() { xaddu(read16(ea_x())); cl += 7; }

}  // namespace ostra
