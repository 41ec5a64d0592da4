// MC6809 flow of control: the short and long branches, BSR/LBSR, JMP, JSR, RTS and NOP, the
// software interrupts SWI, SWI2, SWI3 and their return, the waits CWAI and SYNC, the IRQ entry
// taken by the frame loop, the undefined opcodes that the processor runs as one of these (the
// vector entries that stack without setting E, the halt, the prefixed no-ops and the long
// branch), and the ROM hooks' opcode 0x02.
#include "core/hooks.h"
#include "core/machine.h"
#include "cpu/handlers.h"
#include "cpu/operands.h"
#include "cpu/stack.h"

namespace ostra {

namespace {

constexpr unsigned VECTOR_SWI3 = 0xFFF2;
constexpr unsigned VECTOR_SWI2 = 0xFFF4;
constexpr unsigned VECTOR_FIRQ = 0xFFF6;
constexpr unsigned VECTOR_IRQ = 0xFFF8;
constexpr unsigned VECTOR_SWI = 0xFFFA;
constexpr unsigned VECTOR_RESET = 0xFFFE;

// Conditions, read on the deferred condition codes as getcc reads them.
inline bool cond_hi() { return !flag_c() && !flag_z(); }
inline bool cond_ge() { return flag_n() == flag_v(); }
inline bool cond_gt() { return !flag_z() && cond_ge(); }

// Short branch: 3 cycles, taken or not.
inline void branch(bool taken) {
    const unsigned next = PC + 1;  // PC stored once
    m = fetch_page.at(PC) & 0xFF;
    if (taken)
        jump_from(next, (next + static_cast<int8_t>(m)) & 0xFFFF);
    else
        PC = next;
    cl += 3;
}
// Long conditional branch: 5 cycles, 6 when taken.
inline void long_branch(bool taken) {
    const unsigned o = fetch16();
    m = o & 0xFF;
    if (taken) {
        jump_to((PC + o) & 0xFFFF);
        cl += 1;
    }
    cl += 5;
}

inline void jump_to_subroutine(unsigned target) {
    push16(S, PC);
    jump_to(target);
}

// The entries that stack the whole machine state (E set), 12 bytes at one cycle each.
inline void stack_entire_state() {
    getcc();
    CC |= 0x80;
    setcc(CC);
    push_regs(S, U, 0xFF);
}

// SWI2 and SWI3 leave the I and F masks as they are.
inline void software_interrupt(unsigned vector) {
    stack_entire_state();
    jump_to(read16(vector));
}

// The undefined opcodes that take a vector (0x3E, 0x10 0x3E, 0x11 0x3E) stack the whole state
// with CC as it is, E included, and leave the masks alone.
inline void vector_entry(unsigned vector) {
    push_regs(S, U, 0xFF);
    jump_to(read16(vector));
}

}  // namespace

void BRA() { branch(true); }
void BRN() { branch(false); }
void BHI() { branch(cond_hi()); }
void BLS() { branch(!cond_hi()); }
void BCC() { branch(!flag_c()); }
void BCS() { branch(flag_c()); }
void BNE() { branch(!flag_z()); }
void BEQ() { branch(flag_z()); }
void BVC() { branch(!flag_v()); }
void BVS() { branch(flag_v()); }
void BPL() { branch(!flag_n()); }
void BMI() { branch(flag_n()); }
void BGE() { branch(cond_ge()); }
void BLT() { branch(!cond_ge()); }
void BGT() { branch(cond_gt()); }
void BLE() { branch(!cond_gt()); }

// LBRA and LBRN cost 5 whatever they do.
void LBRA() { const unsigned o = fetch16(); m = o & 0xFF; jump_to((PC + o) & 0xFFFF); cl += 5; }
void LBRN() { m = fetch16() & 0xFF; cl += 5; }
void LBHI() { long_branch(cond_hi()); }
void LBLS() { long_branch(!cond_hi()); }
void LBCC() { long_branch(!flag_c()); }
void LBCS() { long_branch(flag_c()); }
void LBNE() { long_branch(!flag_z()); }
void LBEQ() { long_branch(flag_z()); }
void LBVC() { long_branch(!flag_v()); }
void LBVS() { long_branch(flag_v()); }
void LBPL() { long_branch(!flag_n()); }
void LBMI() { long_branch(flag_n()); }
void LBGE() { long_branch(cond_ge()); }
void LBLT() { long_branch(!cond_ge()); }
void LBGT() { long_branch(cond_gt()); }
void LBLE() { long_branch(!cond_gt()); }

void BSR() { m = fetch8(); jump_to_subroutine((PC + static_cast<int8_t>(m)) & 0xFFFF); cl += 7; }
void LBSR() { const unsigned o = fetch16(); jump_to_subroutine((PC + o) & 0xFFFF); cl += 9; }
void JMPd() { jump_to(ea_d()); m = M & 0xFF; cl += 3; }  // the address byte stays in m
void JMPe() { jump_to(ea_e()); cl += 4; }
void JMPx() { jump_to(ea_x()); cl += 3; }
void JSRd() { jump_to_subroutine(ea_d()); cl += 7; }
void JSRe() { jump_to_subroutine(ea_e()); cl += 8; }
void JSRx() { jump_to_subroutine(ea_x()); cl += 7; }
void RTS() { jump_to(pull16(S)); cl += 5; }
void NOP() { cl += 2; }

// SWI: 12 cycles of stacking + 7; I and F masked.
void SWI() {
    stack_entire_state();
    CC |= 0x50;
    setcc(CC);
    jump_to(read16(VECTOR_SWI));
    cl += 7;
}

// SWI2 and SWI3: 12 cycles of stacking + 8.
void SWI2() { software_interrupt(VECTOR_SWI2); cl += 8; }
void SWI3() { software_interrupt(VECTOR_SWI3); cl += 8; }

// 0x3E: through the reset vector, as a reset would go but with the state stacked (19 cycles);
// 0x10 0x3E and 0x11 0x3E through the SWI2 and FIRQ vectors (20).
void XRES() { vector_entry(VECTOR_RESET); cl += 7; }
void XSWI2() { vector_entry(VECTOR_SWI2); cl += 8; }
void XFIRQ() { vector_entry(VECTOR_FIRQ); cl += 8; }
// 0x14, 0x15, 0xCD: the processor stops fetching until a reset.
void HCF() {
    cl += 1;
    start_waiting(WAIT_HALT);
}
// Prefixed opcodes of no instruction: the two bytes and a dead cycle.
void XNOP() { cl += 3; }
// 0x10 0x20, 0x10 0x8D, 0x11 0x8D: the long branch whose condition always holds, 6 cycles.
void XLBRA() { long_branch(true); }

// IRQ, called by the frame loop with I clear: 12 cycles of stacking + 7; I masked, F kept.
// After CWAI the state is already stacked: only the vector is taken (the 7 cycles). Either
// way the processor waits no longer.
void IRQ() {
    if (wait != WAIT_CWAI) stack_entire_state();
    wait = 0;
    jump_to(read16(VECTOR_IRQ));
    CC = getcc() | 0x10;
    setcc(CC);
    cl += 7;
}

// RTI: CC and PC (3 pulled bytes + 3 = 6), or with E set the whole state (12 + 3 = 15).
void RTI() {
    pull_regs(S, U, 0x01);
    pull_regs(S, U, CC & 0x80 ? 0xFE : 0x80);
    cl += 3;
}

// CWAI clears the masks given by its operand, stacks the whole state at once (E set) and
// waits: the next interrupt it accepts only fetches its vector, and the handler's RTI returns
// after the CWAI. 20 cycles, the stacking included.
void CWAI() {
    CC = getcc() & fetch8();
    setcc(CC);
    stack_entire_state();
    cl += 20 - 12;
    start_waiting(WAIT_CWAI);
}

// SYNC stops the processor until an interrupt is requested: a masked request resumes it at
// the next instruction, an unmasked one is taken (the frame loop decides which).
void SYNC() {
    cl += 4;
    start_waiting(WAIT_SYNC);
}

// 0x02 at a ROM hook site is the hook: it takes no cycle for its byte, and the host routine
// behind it may change anything, so the loop looks PC up again after it. Anywhere else it is
// what the processor makes of it, NGC direct.
void TRAP() {
    if (!hook_site(PC - 1)) return NGCd();
    perif();
    fetch_page.straight_until = 0;
}

}  // namespace ostra
