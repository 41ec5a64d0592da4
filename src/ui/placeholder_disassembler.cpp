// Placeholder until the disassembler is built.
#include "ui/disassembler.h"

namespace ostra {

int P_PC;

void setup_desass() {}
void desass2(char *) {}

}  // namespace ostra
