// MC6809 disassembler for the debugger's listing.
#pragma once

namespace ostra {

extern int P_PC;  // disassembly cursor

void setup_desass();
void desass2(char *str);  // appends the instruction at P_PC to str, advances P_PC

}  // namespace ostra
