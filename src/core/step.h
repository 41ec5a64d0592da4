// The instruction step shared by the frame loop's execution loops.
#pragma once

#include "core/breakpoint.h"
#include "core/machine.h"
#include "cpu/cpu.h"
#include "cpu/run_loop.h"

namespace ostra {

// Fetches the opcode at PC and dispatches it. The run-time trace (core/trace.h) enters
// through the dispatch table.
inline void execute_instruction() {
    m = fetch_opcode();
    PFONCT[m]();
}

// Checks the breakpoint, then runs the instruction at PC. The check comes first so that it
// sees every instruction about to run, the first one of an interrupt handler included (the
// frame loop enters handlers between two steps). The debugger that opens there returns to
// this step, which runs the instruction at the breakpoint before the next check: continuing
// from a breakpoint in a loop stops there again on the next pass, not at once. Interrupts are
// taken by the frame loop between stretches, never here.
inline void instruction_step() {
    checkbkpt();
    execute_instruction();
}

// Runs instructions until cl reaches the target. While the processor waits no instruction
// runs, but the time passes all the same: an instruction that starts a wait (CWAI, SYNC) ends
// the loop through run_limit, and the rest of the stretch passes at once, up to the line
// bit's next change. The line bit changes at the first instruction boundary at or past its
// cycle (beam_at, cpu/cpu.h). The loop comes in two kinds: WATCH checks the breakpoint before
// every instruction (instruction_step), through the handlers on `cpu`, since the debugger
// that opens there may change anything; the other serves while no breakpoint is set: the
// loop that holds the processor's state in locals and runs straight stretches of it
// (cpu/run_loop.h). The frame loop chooses one kind per frame. While the trace has put its
// own entries into the dispatch table, every instruction goes through the table too.
template <bool WATCH>
inline void run_instructions(uint32_t target) {
    if (!wait) {
        run_limit = target;
        if (!WATCH && !dispatch_table_swapped) {
            run_in_locals();
        } else {
            while (cl < run_limit) {
                if (cl >= beam_at) beam_reached(cl);
                instruction_step();
            }
        }
    }
    // The wait's time passes up to the line bit's next change at most, where the frame loop
    // looks at the IRQ line again, as it did when the lines ran in stretches of their own.
    if (wait && cl < target && cl < beam_at) cl = beam_at < target ? beam_at : target;
}

// After a debugger opened between frames (F10) closes on the breakpoint's address: that
// instruction runs first, as when the debugger was opened by the breakpoint itself (unless
// the processor waits in CWAI, which runs nothing until an interrupt).
inline void resume_past_breakpoint() {
    if (!wait && at_breakpoint()) execute_instruction();
}

}  // namespace ostra
