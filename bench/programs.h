// The benchmark's built-in 6809 programs: each is assembled at start-up by the project's
// assembler and run from its origin for the requested number of cycles.
#pragma once

namespace ostra::bench {

struct Program {
    const char *name;         // selected with --program NAME
    const char *description;  // one line, printed with the figures
    unsigned org;             // load and start address
    const char *source;       // 6809 assembly, never returning
};

extern const Program PROGRAMS[];
extern const int PROGRAM_COUNT;

}  // namespace ostra::bench
