// Checks of the user's files made before a run starts, so that a file that cannot serve is
// refused with its reason before anything is loaded or written.
#pragma once
#include <string>

namespace ostra {

// A file to read: it exists, is no folder and can be opened. False, with the reason.
bool input_path_ok(const std::string &path, std::string &why);
// A file to write: its folder exists and can be written, and the path is no folder (an
// existing file is replaced). False, with the reason.
bool output_path_ok(const std::string &path, std::string &why);
// A picture's file name: it ends in .png, in any case.
bool png_name(const std::string &path);

}  // namespace ostra
