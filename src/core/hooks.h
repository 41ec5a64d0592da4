// The ROM hooks: the opcode 0x02 planted over ROM routines that the emulator serves itself.
#pragma once

namespace ostra {

// Plants the hooks into the loaded ROM and monitor banks: 0x02 over the first byte of each
// routine served here, followed by RTS where the hook does the whole routine.
void patch_rom_hooks();

// Whether the byte at address `adr` is one that start-up planted the hook opcode in: the cell
// of a hooked routine, as the page table shows it now.
bool hook_site(unsigned adr);

// Serves the ROM routine identified by PC (one past the 0x02); any other PC does nothing.
void perif();

}  // namespace ostra
