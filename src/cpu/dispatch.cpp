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

#define ___ unknown
#define TABLE_ROW(high, ...) __VA_ARGS__,
const handler page0[256] = {OPCODES_PAGE0(TABLE_ROW)};
const handler page2[256] = {OPCODES_PAGE2(TABLE_ROW)};
const handler page3[256] = {OPCODES_PAGE3(TABLE_ROW)};
#undef TABLE_ROW
#undef ___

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
