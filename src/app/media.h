// The media named on the command line: sorted into their slots by extension, checked before
// the run starts, and inserted at start-up as the menus insert them.
#pragma once
#include <string>

namespace ostra {

struct Settings;

// Puts the files named without an option into their slots: a .sap into drive 0, the next
// into drive 1 (drives named by --disk0/--disk1 are skipped), a .k7 into the cassette
// reader, a .m7 into the cartridge port; case does not matter. False, with the reason, for
// another extension or a file with no free slot.
bool sort_media(Settings &s, std::string &why);
// The kinds of slot a medium goes into.
enum class MediumKind { disk, cassette, cartridge };
// A file can be loaded into a slot of that kind: it exists, is no folder, can be read, is not
// empty, and a disk is a SAP image. False, with "FILE: reason". The command line's media and
// a save state's go through this one check.
bool check_medium(MediumKind kind, const std::string &path, std::string &error);
// Every file in a slot of the settings passes check_medium. False, with "FILE: reason".
bool check_media(const Settings &s, std::string &error);
// After the ROM images, before the cold reset (which starts a cartridge).
void insert_media(const Settings &s);

}  // namespace ostra
