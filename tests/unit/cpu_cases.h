// Table-driven processor cases: a few lines of 6809 assembly run from 0x8000 on a fresh
// machine, with the starting state given and the final state expected as short texts:
//
//   "A=$7F CC=$01 [$9000]=$12,$34"
//
// Names: A B X Y U S PC DP CC (CC read through getcc), M (the last effective address), m (the
// last byte fetched by a handler), WAIT;
// [ADDR]=BYTE,... lists memory from ADDR. Given memory is stored straight into the cells the
// page table shows (so ROM and the monitor's vectors can be set too); expected memory is read
// through the page table. In the given state STEPS=N runs N instruction steps; otherwise the
// case runs until PC reaches the label `done`, or the end of the assembled code.
#pragma once

#include <string>
#include <vector>

#include "asm/assembler.h"
#include "machine.h"

namespace ostra::test {

struct CpuCase {
    const char *name;
    const char *source;  // assembled after an implicit "org $8000"
    const char *given;
    const char *expect;
    int cycles;          // whole count of the run; -1 leaves it unchecked
};

// Runs every case on a fresh machine and reports each difference as "name: A=$80 expected $7F".
void run_cpu_cases(const std::vector<CpuCase> &cases);

// Assembles a program (with ORG lines of its own) and stores its bytes straight into the
// cells the page table shows, so that ROM and the monitor can be filled too. Fails the test
// on an assembly error.
asm6809::Result load_program(const std::string &source);

}  // namespace ostra::test
