// The instruction trace, switched on at run time: one line per executed instruction (bytes,
// address and listing, registers) into a file. While it is off the instruction step is the
// plain one: tracing puts a tracing entry in front of every opcode of the dispatch table.
#pragma once

namespace ostra {

bool start_trace(const char *path);  // false when the file cannot be created
bool stop_trace();                   // false when the trace could not be written completely
bool tracing();
void trace_instruction();            // the line of the instruction at PC, before it executes

}  // namespace ostra
