// MC6809 disassembler for the debugger's listing.
#pragma once

namespace ostra {

extern int P_PC;  // disassembly cursor

// Mnemonic tables, one per opcode page: four characters, the mode letter (or 0), and 0.
extern char MNEMO[256][6];
extern char MNEMO10[256][6];
extern char MNEMO11[256][6];
// Register names by transfer code (codes 6, 7 and 12..15 have none).
extern char reg[12][3];
// Register codes for the bits of a push/pull postbyte, bit 7 first: [0] S stack, [1] U stack.
extern int stack_reg[2][8];

void setup_desass();
void desass2(char *str);  // appends the instruction at P_PC to str, advances P_PC

}  // namespace ostra
