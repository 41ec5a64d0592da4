// MC6809 loads, stores, clears, effective-address loads, register exchange and transfer, and
// the stack pushes and pulls. Each handler is an operand fetch, a move and a flag form. With
// them, the undefined opcodes the processor runs as a clear (XCLR) or a store (XST).
#include "cpu/handlers.h"
#include "cpu/operands.h"
#include "cpu/stack.h"

namespace ostra {

namespace {

// The register is taken by reference and read after the address is formed: STS [,--S] stores
// the decremented S, as the processor does.
inline void st8(unsigned a, const unsigned &r) { store8(a, nz8(r)); }
inline void st16(unsigned a, const unsigned &r) { store16(a, nz16(r)); }
inline void ld_d(unsigned a) { set_d(nz16(read16(a))); }

// Clearing a byte: N = V = C = 0, Z = 1, H kept.
inline unsigned clr() {
    res = sign = 0;
    m1 = ovfl;
    return 0;
}

// XCLR (0x4E, 0x5E): a clear that leaves C as it was.
inline unsigned xclr() {
    res &= 0x100;
    sign = 0;
    m1 = ovfl;
    return 0;
}

// XST (0x87, 0xC7, 0x8F, 0xCF): a store in the immediate mode. The 8-bit forms read and skip
// their byte and store nothing; the 16-bit forms read the first byte and write the register's
// low byte over the second. Either way N is set, Z and V cleared, C kept.
inline void xst_flags() { nz8(0x80); }
inline void xst16(unsigned r) {
    m = imm8();
    store8(PC, r & 0xFF);
    PC++;
    xst_flags();
}

// LEAX/LEAY report in Z whether the new value is zero; LEAS/LEAU leave the flags alone.
inline unsigned lea_z(unsigned a) {
    res = (res & 0x100) | (((a >> 8) | a) & 0xFF);
    return a;
}

// EXG/TFR register codes as the MC6809 reads and writes them: 0 D, 1 X, 2 Y, 3 U, 4 S, 5 PC,
// 8 A, 9 B, 0xA CC, 0xB DP; 6, 7 and 0xC-0xF name no register. Every transfer moves 16 bits.
constexpr unsigned NO_REGISTER = 0xFFFF;  // what a code without a register reads as
inline bool names_register(unsigned code) { return code <= 5 || (code >= 8 && code <= 0xB); }
inline unsigned reg8(unsigned code) { return code == 0xA ? getcc() : *exreg[code] & 0xFF; }

// The first register of the postbyte: an 8-bit A or B reads with 0xFF above it, CC and DP
// as the byte in both halves.
inline unsigned source_value(unsigned code) {
    if (!names_register(code)) return NO_REGISTER;
    if (code == 0) return get_d();
    if (code < 8) return *exreg[code] & 0xFFFF;
    const unsigned v = reg8(code);
    return code >= 0xA ? (v << 8) | v : 0xFF00 | v;
}
// The second register of an EXG: every 8-bit register reads with 0xFF above it.
inline unsigned exchanged_value(unsigned code) {
    if (!names_register(code) || code < 8) return source_value(code);
    return 0xFF00 | reg8(code);
}
// A 16-bit register takes the whole value, an 8-bit one its low byte; a code that names no
// register is not written.
inline void reg_write(unsigned code, unsigned v) {
    if (!names_register(code)) return;
    if (code == 0)
        set_d(v & 0xFFFF);
    else if (code == 0xA)
        setcc(v & 0xFF);
    else
        *exreg[code] = code & 8 ? v & 0xFF : v & 0xFFFF;
}

}  // namespace

void LDAi() { A = nz8(imm8()); cl += 2; }
void LDAd() { A = nz8(read8(ea_d())); cl += 4; }
void LDAe() { A = nz8(read8(ea_e())); cl += 5; }
void LDAx() { A = nz8(read8(ea_x())); cl += 4; }
void LDBi() { B = nz8(imm8()); cl += 2; }
void LDBd() { B = nz8(read8(ea_d())); cl += 4; }
void LDBe() { B = nz8(read8(ea_e())); cl += 5; }
void LDBx() { B = nz8(read8(ea_x())); cl += 4; }

void LDDi() { set_d(nz16(imm16())); cl += 3; }
void LDDd() { ld_d(ea_d()); cl += 5; }
void LDDe() { ld_d(ea_e()); cl += 6; }
void LDDx() { ld_d(ea_x()); cl += 5; }
void LDXi() { X = nz16(imm16()); cl += 3; }
void LDXd() { X = nz16(read16(ea_d())); cl += 5; }
void LDXe() { X = nz16(read16(ea_e())); cl += 6; }
void LDXx() { X = nz16(read16(ea_x())); cl += 5; }
void LDUi() { U = nz16(imm16()); cl += 3; }
void LDUd() { U = nz16(read16(ea_d())); cl += 5; }
void LDUe() { U = nz16(read16(ea_e())); cl += 6; }
void LDUx() { U = nz16(read16(ea_x())); cl += 5; }
void LDYi() { Y = nz16(imm16()); cl += 4; }
void LDYd() { Y = nz16(read16(ea_d())); cl += 6; }
void LDYe() { Y = nz16(read16(ea_e())); cl += 7; }
void LDYx() { Y = nz16(read16(ea_x())); cl += 6; }
void LDSi() { S = nz16(imm16()); cl += 4; }
void LDSd() { S = nz16(read16(ea_d())); cl += 6; }
void LDSe() { S = nz16(read16(ea_e())); cl += 7; }
void LDSx() { S = nz16(read16(ea_x())); cl += 6; }

void STAd() { st8(ea_d(), A); cl += 4; }
void STAe() { st8(ea_e(), A); cl += 5; }
void STAx() { st8(ea_x(), A); cl += 4; }
void STBd() { st8(ea_d(), B); cl += 4; }
void STBe() { st8(ea_e(), B); cl += 5; }
void STBx() { st8(ea_x(), B); cl += 4; }
void STDd() { st16(ea_d(), get_d()); cl += 5; }
void STDe() { st16(ea_e(), get_d()); cl += 6; }
void STDx() { st16(ea_x(), get_d()); cl += 5; }
void STXd() { st16(ea_d(), X); cl += 5; }
void STXe() { st16(ea_e(), X); cl += 6; }
void STXx() { st16(ea_x(), X); cl += 5; }
void STUd() { st16(ea_d(), U); cl += 5; }
void STUe() { st16(ea_e(), U); cl += 6; }
void STUx() { st16(ea_x(), U); cl += 5; }
void STYd() { st16(ea_d(), Y); cl += 6; }
void STYe() { st16(ea_e(), Y); cl += 7; }
void STYx() { st16(ea_x(), Y); cl += 6; }
void STSd() { st16(ea_d(), S); cl += 6; }
void STSe() { st16(ea_e(), S); cl += 7; }
void STSx() { st16(ea_x(), S); cl += 6; }

// CLR writes its zero without reading the byte first.
void CLRA() { A = clr(); cl += 2; }
void CLRB() { B = clr(); cl += 2; }
void CLRd() { store8(ea_d(), clr()); cl += 6; }
void CLRe() { store8(ea_e(), clr()); cl += 7; }
void CLRx() { store8(ea_x(), clr()); cl += 6; }

// The effective address replaces the register, so LEAX ,X+ leaves X as it was.
void LEAXx() { const unsigned a = ea_x(); cl += 4; X = lea_z(a); }
void LEAYx() { const unsigned a = ea_x(); cl += 4; Y = lea_z(a); }
void LEASx() { const unsigned a = ea_x(); cl += 4; S = a; }
void LEAUx() { const unsigned a = ea_x(); cl += 4; U = a; }

// TFR A,D gives A = 0xFF and B = the old A; EXG A,D swaps A and B; EXG X,CC gives
// X = 0xFF:CC while EXG CC,X gives X = CC:CC.
void TFR() {
    m = fetch8();
    reg_write(m & 0xF, source_value(m >> 4));
    if ((m & 0xF) == 5) fetch_page.straight_until = 0;  // a transfer into PC
    cl += 6;
}
void EXG() {
    m = fetch8();
    const unsigned first = m >> 4, second = m & 0xF;
    const unsigned v1 = source_value(first), v2 = exchanged_value(second);
    reg_write(second, v1);
    reg_write(first, v2);
    if (first == 5 || second == 5) fetch_page.straight_until = 0;  // an exchange with PC
    cl += 8;
}

void PSHS() { push_regs(S, U, m = fetch8()); cl += 5; }
void PULS() { pull_regs(S, U, m = fetch8()); cl += 5; }
void PSHU() { push_regs(U, S, m = fetch8()); cl += 5; }
void PULU() { pull_regs(U, S, m = fetch8()); cl += 5; }

// The undefined opcodes.
void XSTAi() { m = imm8(); xst_flags(); cl += 2; }
void XSTBi() { m = imm8(); xst_flags(); cl += 2; }
void XSTXi() { xst16(X); cl += 3; }
void XSTUi() { xst16(U); cl += 3; }
void XCLRA() { A = xclr(); cl += 2; }
void XCLRB() { B = xclr(); cl += 2; }

}  // namespace ostra
