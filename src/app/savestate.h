// Save states: the whole emulated machine written to a file of Ostra's own format (described in
// docs/savestate.md) and restored exactly, between two frames.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/media_slots.h"

namespace ostra {

constexpr uint32_t STATE_FORMAT_VERSION = 3;  // the version written; the one before is read too

// The running machine as the bytes of a state file.
std::vector<uint8_t> encode_state();

// Restores the machine from the bytes of a state file. The whole file is checked before
// anything changes: one that is truncated, corrupt, of another format version, holds a value
// that no machine holds or was made with other ROM images is refused (false, with the reason
// in `why`) and the machine stays as it was. Each medium it names must pass the checks the
// command line makes for its slot (app/media.h): one that does not, or can no longer be
// opened, leaves its slot empty and is told in `problems`; the rest is restored.
bool restore_state(const std::vector<uint8_t> &bytes, std::string &why, std::vector<std::string> &problems);
// The media that the state file names, read without restoring anything; false when the file
// is no state this version reads.
bool read_state_media(const std::string &path, MediaSlots &media);
// The media in the slots after a restore, as it tells them: "drive 0 a.sap, cassette t.k7",
// or "no media".
std::string restored_media();

// The same with files; false with "FILE: reason". A save replaces the file whole or not at
// all, through a temporary file of its own in the same folder (so that two saves of one file
// each leave a whole state), follows a link to the file it names, keeps the file's
// permissions, and never replaces a file that is not a state file, is read-only, or is not a
// regular file (a pipe, a device).
bool save_state_file(const std::string &path, std::string &error);
bool load_state_file(const std::string &path, std::string &error, std::vector<std::string> &problems);

// The same, telling on standard error what could not be done ("ostra: FILE: reason") and which
// media were left out, and on standard output the media a load put back ("ostra: FILE
// restored: drive 0 a.sap"); a failure makes the run end with status 1. True when done.
bool save_state_and_tell(const std::string &path);
bool load_state_and_tell(const std::string &path);

// The quick slot that F5 saves to and F6 loads: quick.state in the settings folder,
// $XDG_CONFIG_HOME/ostra or else ~/.config/ostra (the current folder when neither is known).
std::string quick_slot_path();

}  // namespace ostra
