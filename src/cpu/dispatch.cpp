// Opcode dispatch tables of the three MC6809 opcode pages, made from the opcode map's grids
// (cpu/opcode_map.h).
#include "cpu/cpu.h"
#include "cpu/handlers.h"
#include "cpu/opcode_map.h"

namespace ostra {

handler PFONCT[256];
handler PFONCTS[256];
handler PFONCTSS[256];
bool dispatch_table_swapped;

void CODE10xx() {
    m = fetch8();
    PFONCTS[m]();
}

void CODE11xx() {
    m = fetch8();
    PFONCTSS[m]();
}

namespace {

void P0();
void AGAIN2();
void AGAIN3();

#define TABLE_ROW(high, ...) __VA_ARGS__,
const handler page0[256] = {OPCODES_PAGE0(TABLE_ROW)};
const handler page2[256] = {OPCODES_PAGE2(TABLE_ROW)};
const handler page3[256] = {OPCODES_PAGE3(TABLE_ROW)};
#undef TABLE_ROW

// The rest of an instruction behind its prefix: page 0's handler of its opcode, one cycle for
// the prefix.
void P0() {
    cl += 1;
    page0[m]();
}

// Prefixes after a prefix: one cycle each, and the opcode after them read as the first
// prefix's. An instruction made longer than the fetch page allows by a run of prefixes reads
// on from its last prefix, as an instruction of its own would. A processor that finds nothing
// but prefixes all round the address space reads them for ever: it halts.
void again(const handler *page) {
    for (unsigned n = 0; n <= 0xFFFF; n++) {
        cl += 1;
        look_up_fetch_page(PC - 1);
        fetch_page.straight_until = 0;
        m = fetch8();
        if (m != 0x10 && m != 0x11) return page[m]();
    }
    start_waiting(WAIT_HALT);
}
void AGAIN2() { again(PFONCTS); }
void AGAIN3() { again(PFONCTSS); }

}  // namespace

void setup_6809() {
    ccrest = ovfl = sign = res = m2 = m1 = 0;
    for (auto &r : exreg) r = nullptr;
    exreg[0x1] = &X;
    exreg[0x2] = &Y;
    exreg[0x3] = &U;
    exreg[0x4] = &S;
    exreg[0x5] = &PC;
    exreg[0x8] = &A;
    exreg[0x9] = &B;
    exreg[0xB] = &DP;
    for (int i = 0; i < 256; i++) {
        PFONCT[i] = page0[i];
        PFONCTS[i] = page2[i];
        PFONCTSS[i] = page3[i];
    }
}

}  // namespace ostra
