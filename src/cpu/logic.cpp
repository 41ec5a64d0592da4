// MC6809 increments, decrements, complements, negations, tests, the AND/OR/EOR/BIT logic on
// the accumulators, the direct changes of CC (ANDCC, ORCC) and the compares, with the forms
// of the undefined opcodes that the processor runs as one of them (NGC, XDEC, the CC change of
// 0x18). No instruction here touches the half carry except those that set CC whole.
#include "cpu/handlers.h"
#include "cpu/operands.h"

namespace ostra {

namespace {

// INC, DEC: V set on 0x7F -> 0x80 (INC) and 0x80 -> 0x7F (DEC); C kept.
inline unsigned inc(unsigned v) {
    const unsigned r = (v + 1) & 0xFF;
    m1 = v;
    m2 = 0;
    sign = ovfl = r;
    res = (res & 0x100) | r;
    return r;
}
inline unsigned dec(unsigned v) {
    const unsigned r = (v - 1) & 0xFF;
    m1 = v;
    m2 = 0x80;
    sign = ovfl = r;
    res = (res & 0x100) | r;
    return r;
}
// COM: N, Z of the complement, V = 0, C = 1.
inline unsigned com(unsigned v) {
    const unsigned r = ~v & 0xFF;
    sign = r;
    res = r | 0x100;
    m1 = ovfl;
    return r;
}
inline unsigned neg(unsigned v) { return sub8(0, v); }
// NGC (0x02 and the like): NEG while C is clear, COM while it is set, so ~v + !C.
inline unsigned ngc(unsigned v) { return flag_c() ? com(v) : neg(v); }
// XDEC (0x0B and the like): DEC, and C set when the byte was 0 (the borrow out).
inline unsigned xdec(unsigned v) {
    const unsigned r = dec(v);
    res = (v == 0 ? 0x100 : 0) | r;
    return r;
}

// 16-bit compare; the register is read after the operand address is formed, so CMPX ,X++
// compares the stepped X.
inline void cmp16(const unsigned &r, unsigned w) { sub16(r, w); }

// TST reads and never writes.
inline void tst(unsigned v) { nz8(v); }

// ANDCC, ORCC: the assembled CC combined with the immediate byte becomes the whole state.
inline void set_cc_byte(unsigned v) {
    // The mask drops anything above the eight flag bits before CC is stored.
    CC = v & 0xFF;
    // Handlers read the deferred fields, not CC, so the byte has to be spread into them. N and Z
    // go to separate fields, which lets ORCC #0x0C set both at once.
    setcc(CC);
}

}  // namespace

void NEGAi() { A = neg(A); cl += 2; }
void NEGBi() { B = neg(B); cl += 2; }
void NEGd() { rmw8<neg>(ea_d()); cl += 6; }
void NEGe() { rmw8<neg>(ea_e()); cl += 7; }
void NEGx() { rmw8<neg>(ea_x()); cl += 6; }
void COMAi() { A = com(A); cl += 2; }
void COMBi() { B = com(B); cl += 2; }
void COMd() { rmw8<com>(ea_d()); cl += 6; }
void COMe() { rmw8<com>(ea_e()); cl += 7; }
void COMx() { rmw8<com>(ea_x()); cl += 6; }
void DECA() { A = dec(A); cl += 2; }
void DECB() { B = dec(B); cl += 2; }
void DECd() { rmw8<dec>(ea_d()); cl += 6; }
void DECe() { rmw8<dec>(ea_e()); cl += 7; }
void DECx() { rmw8<dec>(ea_x()); cl += 6; }
void INCA() { A = inc(A); cl += 2; }
void INCB() { B = inc(B); cl += 2; }
void INCd() { rmw8<inc>(ea_d()); cl += 6; }
void INCe() { rmw8<inc>(ea_e()); cl += 7; }
void INCx() { rmw8<inc>(ea_x()); cl += 6; }
void TSTAi() { tst(A); cl += 2; }
void TSTBi() { tst(B); cl += 2; }
void TSTd() { tst(read8(ea_d())); cl += 6; }
void TSTe() { tst(read8(ea_e())); cl += 7; }
void TSTx() { tst(read8(ea_x())); cl += 6; }

void CMPAi() { sub8(A, imm8()); cl += 2; }
void CMPAd() { sub8(A, read8(ea_d())); cl += 4; }
void CMPAe() { sub8(A, read8(ea_e())); cl += 5; }
void CMPAx() { sub8(A, read8(ea_x())); cl += 4; }
void CMPBi() { sub8(B, imm8()); cl += 2; }
void CMPBd() { sub8(B, read8(ea_d())); cl += 4; }
void CMPBe() { sub8(B, read8(ea_e())); cl += 5; }
void CMPBx() { sub8(B, read8(ea_x())); cl += 4; }

void ANDAi() { A = nz8(A & imm8()); cl += 2; }
void ANDAd() { A = nz8(A & read8(ea_d())); cl += 4; }
void ANDAe() { A = nz8(A & read8(ea_e())); cl += 5; }
void ANDAx() { A = nz8(A & read8(ea_x())); cl += 4; }
void ANDBi() { B = nz8(B & imm8()); cl += 2; }
void ANDBd() { B = nz8(B & read8(ea_d())); cl += 4; }
void ANDBe() { B = nz8(B & read8(ea_e())); cl += 5; }
void ANDBx() { B = nz8(B & read8(ea_x())); cl += 4; }
void BITAi() { nz8(A & imm8()); cl += 2; }
void BITAd() { nz8(A & read8(ea_d())); cl += 4; }
void BITAe() { nz8(A & read8(ea_e())); cl += 5; }
void BITAx() { nz8(A & read8(ea_x())); cl += 4; }
void BITBi() { nz8(B & imm8()); cl += 2; }
void BITBd() { nz8(B & read8(ea_d())); cl += 4; }
void BITBe() { nz8(B & read8(ea_e())); cl += 5; }
void BITBx() { nz8(B & read8(ea_x())); cl += 4; }
void EORAi() { A = nz8(A ^ imm8()); cl += 2; }
void EORAd() { A = nz8(A ^ read8(ea_d())); cl += 4; }
void EORAe() { A = nz8(A ^ read8(ea_e())); cl += 5; }
void EORAx() { A = nz8(A ^ read8(ea_x())); cl += 4; }
void EORBi() { B = nz8(B ^ imm8()); cl += 2; }
void EORBd() { B = nz8(B ^ read8(ea_d())); cl += 4; }
void EORBe() { B = nz8(B ^ read8(ea_e())); cl += 5; }
void EORBx() { B = nz8(B ^ read8(ea_x())); cl += 4; }
void ORAi() { A = nz8(A | imm8()); cl += 2; }
void ORAd() { A = nz8(A | read8(ea_d())); cl += 4; }
void ORAe() { A = nz8(A | read8(ea_e())); cl += 5; }
void ORAx() { A = nz8(A | read8(ea_x())); cl += 4; }
void ORBi() { B = nz8(B | imm8()); cl += 2; }
void ORBd() { B = nz8(B | read8(ea_d())); cl += 4; }
void ORBe() { B = nz8(B | read8(ea_e())); cl += 5; }
void ORBx() { B = nz8(B | read8(ea_x())); cl += 4; }

void CMPXi() { cmp16(X, imm16()); cl += 4; }
void CMPXd() { cmp16(X, read16(ea_d())); cl += 6; }
void CMPXe() { cmp16(X, read16(ea_e())); cl += 7; }
void CMPXx() { cmp16(X, read16(ea_x())); cl += 6; }
void CMPDi() { cmp16(get_d(), imm16()); cl += 5; }
void CMPDd() { cmp16(get_d(), read16(ea_d())); cl += 7; }
void CMPDe() { cmp16(get_d(), read16(ea_e())); cl += 8; }
void CMPDx() { cmp16(get_d(), read16(ea_x())); cl += 7; }
void CMPYi() { cmp16(Y, imm16()); cl += 5; }
void CMPYd() { cmp16(Y, read16(ea_d())); cl += 7; }
void CMPYe() { cmp16(Y, read16(ea_e())); cl += 8; }
void CMPYx() { cmp16(Y, read16(ea_x())); cl += 7; }
void CMPUi() { cmp16(U, imm16()); cl += 5; }
void CMPUd() { cmp16(U, read16(ea_d())); cl += 7; }
void CMPUe() { cmp16(U, read16(ea_e())); cl += 8; }
void CMPUx() { cmp16(U, read16(ea_x())); cl += 7; }
void CMPSi() { cmp16(S, imm16()); cl += 5; }
void CMPSd() { cmp16(S, read16(ea_d())); cl += 7; }
void CMPSe() { cmp16(S, read16(ea_e())); cl += 8; }
void CMPSx() { cmp16(S, read16(ea_x())); cl += 7; }

// CC itself may be stale, so getcc() first assembles it from the deferred fields.
void ORCCi() { m = fetch8(); set_cc_byte(getcc() | m); cl += 3; }
// A 0 bit in the immediate clears its flag: ANDCC #0xFE clears C and keeps the rest.
void ANDCCi() { m = fetch8(); set_cc_byte(getcc() & m); cl += 3; }

// The undefined opcodes.
void NGCAi() { A = ngc(A); cl += 2; }
void NGCBi() { B = ngc(B); cl += 2; }
void NGCd() { rmw8<ngc>(ea_d()); cl += 6; }
void NGCe() { rmw8<ngc>(ea_e()); cl += 7; }
void NGCx() { rmw8<ngc>(ea_x()); cl += 6; }
void XDECA() { A = xdec(A); cl += 2; }
void XDECB() { B = xdec(B); cl += 2; }
void XDECd() { rmw8<xdec>(ea_d()); cl += 6; }
void XDECe() { rmw8<xdec>(ea_e()); cl += 7; }
void XDECx() { rmw8<xdec>(ea_x()); cl += 6; }
void XANDCCi() { ANDCCi(); cl += 1; }  // 0x38: ANDCC, one cycle longer
// 0x18: CC AND the next byte, shifted left, then V ORed with N; the byte is read, not skipped.
void X18() {
    m = fetch_page.at(PC) & 0xFF;
    const unsigned cc = ((getcc() & m) << 1) & 0xFF;
    set_cc_byte(cc | (cc & 0x08) >> 2);
    cl += 3;
}

}  // namespace ostra
