// The command line of `ostra-asm`:
//   ostra-asm SOURCE -o OUT [--base ADDR --size N] [--format raw|srec] [--list FILE]
//             [--symbols FILE] [-D NAME[=VALUE]]... | --help | --version
// Writes the bytes from the lowest to the highest address written (gaps 0xFF), or exactly
// [ADDR, ADDR+N) with unused bytes 0xFF, or S-records of the bytes written. On any error it
// prints "file:line: message" lines, writes no output file and returns 1; a usage error
// returns 2; --help and --version print on `out` and return 0.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace ostra::asm6809 {

int run_tool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

}  // namespace ostra::asm6809
