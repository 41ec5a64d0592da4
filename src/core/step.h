// The instruction step shared by the frame loop's execution loops.
#pragma once

#include "cpu/cpu.h"
#include "ui/debugger.h"

namespace ostra {

// Fetches the opcode at PC, dispatches it, then checks the breakpoint. Interrupts are raised
// by the frame loop at fixed points, never here. The run-time trace (core/trace.h) enters
// through the dispatch table.
inline void instruction_step() {
    m = fetch8();
    PFONCT[m]();
    checkbkpt();
}

}  // namespace ostra
