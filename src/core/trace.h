// A trace line per executed instruction for debugging the emulator itself, compiled in only
// when the build option OSTRA_TRACE is on: bytes, listing and registers on standard error.
#pragma once

namespace ostra {

void trace_instruction();  // before the instruction at PC executes

}  // namespace ostra
