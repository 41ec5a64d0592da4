// The machine's breakpoint: the address at which the frame loop stops the processor and hands
// the machine to the debugger (through the host seam), before the instruction there runs.
#pragma once

#include "cpu/cpu.h"

namespace ostra {

extern int bkpt_pc;  // breakpoint address, -1 for none; stays set once reached

// Opens the debugger at the breakpoint, the host keyboard and mouse taken from the machine
// while it is open and given back with the machine as the breakpoint found it (the frame
// loop's).
void breakpoint_reached();

// Whether PC is at the breakpoint; never while none is set (-1).
inline bool at_breakpoint() { return static_cast<int>(PC & 0xFFFF) == bkpt_pc; }
// Before every instruction of the frame loop: opens the debugger when PC is at the breakpoint.
inline void checkbkpt() {
    if (at_breakpoint()) breakpoint_reached();
}

}  // namespace ostra
