// Save states: the whole emulated machine written to a file of Ostra's own format (described in
// docs/savestate.md) and restored exactly, between two frames.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ostra {

constexpr uint32_t STATE_FORMAT_VERSION = 2;

// The running machine as the bytes of a state file.
std::vector<uint8_t> encode_state();

// Restores the machine from the bytes of a state file. The whole file is checked before
// anything changes: one that is truncated, corrupt, of another format version or made with
// other ROM images is refused (false, with the reason in `why`) and the machine stays as it
// was. A medium that can no longer be opened leaves its slot empty and is told in `problems`;
// the rest is restored.
bool restore_state(const std::vector<uint8_t> &bytes, std::string &why, std::vector<std::string> &problems);

// The same with files; false with "FILE: reason". A save replaces the file whole or not at
// all, and never replaces a file that is not a state file.
bool save_state_file(const std::string &path, std::string &error);
bool load_state_file(const std::string &path, std::string &error, std::vector<std::string> &problems);

// The same, telling on standard error what could not be done ("ostra: FILE: reason") and which
// media were left out; a failure makes the run end with status 1. True when done.
bool save_state_and_tell(const std::string &path);
bool load_state_and_tell(const std::string &path);

// The quick slot that F5 saves to and F6 loads: quick.state in the settings folder,
// $XDG_CONFIG_HOME/ostra or else ~/.config/ostra (the current folder when neither is known).
std::string quick_slot_path();

}  // namespace ostra
