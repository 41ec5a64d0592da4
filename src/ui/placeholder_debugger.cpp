// Placeholder until the debugger is built.
#include "ui/debugger.h"

namespace ostra {

int bkpt_pc = -1;

void debugger() {}

}  // namespace ostra
