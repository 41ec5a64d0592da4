// The MC6809 indexed addressing mode: one handler per postbyte, each forming the effective
// address M, consuming its offset bytes, stepping its register and adding its extra cycles.
// It never touches the operand itself. The table is the postbyte grid of cpu/opcode_map.h.
#include "cpu/cpu.h"
#include "cpu/opcode_map.h"

namespace ostra {

index_handler INDEX[256];

// The postbyte forms, shared with the instruction loop.
#include "cpu/indexed.inc"

namespace {

#define ___ i_undoc
#define TABLE_ROW(high, ...) __VA_ARGS__,
const index_handler postbytes[256] = {INDEXED_POSTBYTES(TABLE_ROW)};
#undef TABLE_ROW
#undef ___

}  // namespace

void setup_index() {
    for (int i = 0; i < 256; i++) INDEX[i] = postbytes[i];
}

}  // namespace ostra
