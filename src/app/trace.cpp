// Instruction trace: one line per instruction, "bytes | address and listing | registers".
// Switching it on swaps every page-0 entry of PFONCT for one that writes the line and then
// calls the handler it replaced, so the untraced step pays nothing for the trace.
#include "app/trace.h"

#include <cstdio>
#include <cstring>

#include "cpu/cpu.h"
#include "ui/disassembler.h"

namespace ostra {

namespace {

std::FILE *trace_file;
handler untraced[256];  // PFONCT as it was before the trace started

// The opcode has been fetched: the line is that of the instruction it starts, one byte back.
void traced_opcode() {
    PC--;
    trace_instruction();
    PC++;
    untraced[m]();
}

}  // namespace

bool start_trace(const char *path) {
    stop_trace();
    trace_file = std::fopen(path, "w");
    if (!trace_file) return false;
    std::memcpy(untraced, PFONCT, sizeof untraced);
    for (handler &h : PFONCT) h = traced_opcode;
    dispatch_table_swapped = true;
    return true;
}

bool stop_trace() {
    if (!trace_file) return true;
    std::memcpy(PFONCT, untraced, sizeof untraced);
    dispatch_table_swapped = false;
    const bool ok = !std::ferror(trace_file);
    const bool closed = std::fclose(trace_file) == 0;
    trace_file = nullptr;
    return closed && ok;
}

bool tracing() { return trace_file != nullptr; }

void trace_instruction() {
    if (!trace_file) return;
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
    std::fprintf(trace_file, "%-15s| %-30s| A=%02X B=%02X X=%04X Y=%04X U=%04X S=%04X DP=%02X CC=%02X cl=%u\n",
                 bytes, listing, A & 0xFF, B & 0xFF, X & 0xFFFF, Y & 0xFFFF, U & 0xFFFF,
                 S & 0xFFFF, DP & 0xFF, cc, cl);
}

}  // namespace ostra
