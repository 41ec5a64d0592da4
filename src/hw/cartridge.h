// MEMO7 cartridges: raw images loaded into the cartridge bank.
#pragma once

namespace ostra {

// Loads the first 8192 bytes of the image into the cartridge bank (0xFF past a short file's
// end); false, and nothing changed, when the file cannot be opened or read.
bool load_memo7(const char *path);

}  // namespace ostra
