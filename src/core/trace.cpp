// Instruction trace: one line per instruction, "bytes | listing | registers".
#include "core/trace.h"

#include <cstdio>
#include <cstring>

#include "cpu/cpu.h"
#include "ui/disassembler.h"

namespace ostra {

void trace_instruction() {
    char listing[128] = "";
    P_PC = PC & 0xFFFF;
    desass2(listing);
    char bytes[32] = "";
    for (unsigned a = PC & 0xFFFF, n = 0; a != unsigned(P_PC) && n < 5; a = (a + 1) & 0xFFFF, n++)
        std::snprintf(bytes + std::strlen(bytes), sizeof bytes - std::strlen(bytes), "%02X ",
                      load8(a));
    const unsigned stale = CC;  // the trace must not change what the machine sees
    const int cc = getcc();
    CC = stale;
    std::fprintf(stderr, "%-15s| %-30s| A=%02X B=%02X X=%04X Y=%04X U=%04X S=%04X DP=%02X CC=%02X cl=%u\n",
                 bytes, listing, A & 0xFF, B & 0xFF, X & 0xFFFF, Y & 0xFFFF, U & 0xFFFF,
                 S & 0xFFFF, DP & 0xFF, cc, cl);
}

}  // namespace ostra
