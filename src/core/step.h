// The instruction step shared by the frame loop's execution loops.
#pragma once

#include "cpu/cpu.h"
#include "ui/debugger.h"
#ifdef OSTRA_TRACE
#include "core/trace.h"
#endif

namespace ostra {

// Fetches the opcode at PC, dispatches it, then checks the breakpoint. Interrupts are raised
// by the frame loop at fixed points, never here.
inline void instruction_step() {
#ifdef OSTRA_TRACE
    trace_instruction();
#endif
    m = fetch8();
    PFONCT[m]();
    checkbkpt();
}

}  // namespace ostra
