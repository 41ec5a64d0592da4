// The ROM hooks: the opcode 0x02 planted over ROM routines that the emulator serves itself.
#pragma once

namespace ostra {

// Serves the ROM routine identified by PC (one past the 0x02); any other PC does nothing.
void perif();

}  // namespace ostra
