// MEMO7 cartridges: raw images loaded into the cartridge bank.
#pragma once
#include <string>

namespace ostra {

enum class FileRefusal;

// Loads the first 8192 bytes of the image into the cartridge bank (0xFF past a short file's
// end); false, and nothing changed, when the file cannot be read or is refused (then with the
// reason in *why: it cannot be opened, or is a folder, a pipe or a device).
bool load_memo7(const char *path, FileRefusal *why = nullptr);
// The file last loaded into the cartridge bank ("" when none was), and the same set when the
// bank's contents come from elsewhere (a state restored).
const std::string &memo7_name();
void set_memo7_name(const std::string &path);

}  // namespace ostra
