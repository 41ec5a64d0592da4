// The instruction loop that holds the processor's state in locals.
#pragma once

#include <cstdint>

namespace ostra {

// Runs instructions while cl is below run_limit (cpu/cpu.h), as the frame loop's stretches
// do when no breakpoint is checked: with the registers, the deferred flags and the fetch page
// in locals, written back to `cpu` wherever something outside the processor can look (an I/O
// or ROM-space write, a ROM hook) and when it returns.
void run_in_locals();

}  // namespace ostra
