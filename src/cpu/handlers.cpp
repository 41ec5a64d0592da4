// The instruction handlers on the global `cpu`, which the dispatch tables hold: the single
// step, the trace, the debugger, the vector runner and the loop that checks a breakpoint before
// every instruction run them. Their bodies are the instruction families' .inc files, which the
// instruction loop (cpu/run_loop.cpp) compiles again over its locals; what differs between the
// two is here: the indexed operand, and the calls out of the processor.
#include "core/hooks.h"
#include "core/machine.h"
#include "cpu/cpu.h"
#include "cpu/handlers.h"
#include "cpu/stack_bytes.h"

namespace ostra {

// Indexed: the postbyte's handler forms M, consuming its offset bytes and extra cycles.
inline unsigned ea_x() {
    m = fetch8();
    return INDEX[m]();
}

#define OUT_OF_LINE [[gnu::noinline]]
#include "cpu/operands.inc"
#include "cpu/stack.inc"
#include "cpu/load_store.inc"
#include "cpu/logic.inc"
#include "cpu/arithmetic.inc"
#include "cpu/branches.inc"
#undef OUT_OF_LINE

}  // namespace ostra
