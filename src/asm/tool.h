// The command line of `ostra-asm`:
//   ostra-asm SOURCE -o OUT [--base ADDR --size N] [--list FILE]
// Writes the bytes from the lowest to the highest address written (gaps 0xFF), or exactly
// [ADDR, ADDR+N) with unused bytes 0xFF. On any error it prints "file:line: message" lines,
// writes no output file and returns non-zero.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace ostra::asm6809 {

int run_tool(const std::vector<std::string> &args, std::ostream &err);

}  // namespace ostra::asm6809
