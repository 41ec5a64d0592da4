// The media named on the command line: sorted into their slots by extension, checked before
// the run starts, and inserted at start-up as the menus insert them. The check of one medium
// is the same for the command line, the media selectors and a restored save state.
#pragma once
#include <string>

namespace ostra {

struct Settings;

enum class MediumKind {
    disk,       // a floppy image: .sap, .fd or .sd
    cassette,   // a K7 image
    cartridge,  // a MEMO7 (.m7) or cartridge ROM (.rom) image
};

// Puts the files named without an option into their slots: a .sap, .fd or .sd into drive 0,
// the next into drive 1 (or drive 2 after a two-face image; drives named by --disk0.. are
// skipped), a .k7 into the cassette reader, a .m7 or .rom into the cartridge port; case does
// not matter. False, with the reason, for another extension or a file with no free slot.
bool sort_media(Settings &s, std::string &why);
// Whether the file at `path` can serve as a medium of that kind: it exists, is a regular file
// that can be read, is not empty, and has a size and layout of its kind (a disk image of its
// format by extension, a cartridge of at most 16 KiB for .m7 or 2 MiB for .rom). False, with
// "FILE: reason", and the reason alone in French in *french (for the window's alerts).
bool check_medium(const std::string &path, MediumKind kind, std::string &error, std::string *french = nullptr);
// check_medium for every file in a slot (the French reason in *french).
bool check_media(const Settings &s, std::string &error, std::string *french = nullptr);
// After the ROM images, before the cold reset (which starts a cartridge).
void insert_media(const Settings &s);
// A blank disk formatted for the Thomson DOS (empty directory and allocation table), in the
// format the name's extension asks for (.sap, .fd, .sd; another name is refused), written at
// `path` (never over an existing file) and inserted in the drive. False with the reason.
bool insert_new_disk(const std::string &path, int drive, std::string &why);

}  // namespace ostra
