// The instruction step shared by the frame loop's execution loops.
#pragma once

#include "core/breakpoint.h"
#include "core/machine.h"
#include "cpu/cpu.h"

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

// Runs the instructions of a straight stretch (FetchPage::straight_until) without looking at
// PC: it lies in the fetch page's span until then, or until a jump or a page-table change
// ends the stretch. Each pass runs up to two instructions, each through its own dispatch call:
// the host's indirect-branch predictor then sees two call sites, whose targets it learns apart
// (one site mispredicted the handler of nearly every instruction of a tight loop of short
// instructions, a CRC's shifts and branches, depending on where the handlers lay).
// The page stays the same all through a stretch (a page-table change ends it after the
// instruction that made it), so its origin is read once.
inline void run_straight() {
    const FetchPage page = fetch_page;
    while (cl < fetch_page.straight_until) {
        m = fetch_opcode_in_page(page);
        PFONCT[m]();
        if (cl >= fetch_page.straight_until) break;
        m = fetch_opcode_in_page(page);
        PFONCT[m]();
    }
}

// Runs instructions until cl reaches the target. While the processor waits no instruction
// runs, but the time passes all the same: an instruction that starts a wait (CWAI, SYNC) ends
// the loop through run_limit, and the rest of the stretch passes at once. The loop comes in
// two kinds: WATCH checks the breakpoint before every instruction (instruction_step) and
// looks PC up before each, since the debugger that opens there may change anything; the
// other serves while no breakpoint is set, in straight stretches: from the PC it looked up,
// the bytes left in the fetch page's span bound the cycles it may run without looking again.
// The frame loop chooses one kind per frame.
template <bool WATCH>
inline void run_instructions(uint32_t target) {
    if (!wait) {
        run_limit = target;
        while (cl < run_limit) {
            if (WATCH) {
                instruction_step();
                continue;
            }
            const unsigned offset = PC - fetch_page.first;
            if (offset >= fetch_page.span) {
                // A new page, or an instruction in the last bytes of one: that one alone.
                execute_instruction();
                continue;
            }
            const uint32_t ahead = fetch_page.span - offset;
            fetch_page.straight_until = run_limit - cl > ahead ? cl + ahead : run_limit;
            run_straight();
        }
    }
    if (wait && cl < target) cl = target;
}

// After a debugger opened between frames (F10) closes on the breakpoint's address: that
// instruction runs first, as when the debugger was opened by the breakpoint itself (unless
// the processor waits in CWAI, which runs nothing until an interrupt).
inline void resume_past_breakpoint() {
    if (!wait && at_breakpoint()) execute_instruction();
}

}  // namespace ostra
