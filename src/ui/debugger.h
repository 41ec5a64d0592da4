// The integrated debugger and its breakpoint.
#pragma once

#include "cpu/cpu.h"

namespace ostra {

extern int bkpt_pc;  // breakpoint address, -1 for none

void debugger();

// After every instruction of the frame loop: opens the debugger when PC reaches the breakpoint.
inline void checkbkpt() {
    if (static_cast<int>(PC & 0xFFFF) == bkpt_pc) debugger();
}

}  // namespace ostra
