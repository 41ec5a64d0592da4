// MEMO7 cartridges: raw images loaded into the cartridge bank.
#pragma once

namespace ostra {

enum class FileRefusal;

// Loads the first 8192 bytes of the image into the cartridge bank (0xFF past a short file's
// end); false, and nothing changed, when the file cannot be read or is refused (then with the
// reason in *why: it cannot be opened, or is a folder, a pipe or a device).
bool load_memo7(const char *path, FileRefusal *why = nullptr);
// The image the cartridge bank was last loaded from ("" when none), and the same set when the
// bank's contents come from elsewhere (a state restored).
const char *memo7_path();
void set_memo7_path(const char *path);

}  // namespace ostra
