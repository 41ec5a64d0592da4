// Which host file is in which of the machine's media slots: the four drive faces, the cassette
// reader with the tape's position, and the cartridge port. A save state reads and sets the
// media through these two functions only, whatever the drive table looks like behind them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ostra {

struct MediaSlots {
    std::string disk[4];      // disk image of each drive face (its format by extension), "" for none
    int32_t disk_face[4] = {};  // the face of that image the drive serves (1: a two-face image's second)
    std::string k7;           // the cassette in the reader, "" for none
    int64_t k7_position = 0;  // bytes of the tape already read
    std::string m7;           // the image the cartridge bank was loaded from, "" for none

    template <class F>
    void visit(F &&f) {
        f("disk", disk), f("disk_face", disk_face), f("k7", k7), f("k7_position", k7_position), f("m7", m7);
    }
};

MediaSlots media_in_slots();
// Puts each medium in its slot as inserting it from the menus would, the tape wound to its
// position. A disk or cassette that can no longer be opened leaves its slot empty, with a line
// in `problems` that names it and the reason. The cartridge's path only is set: its bank's
// contents are the machine's and come with the state.
void put_media_in_slots(const MediaSlots &slots, std::vector<std::string> &problems);

}  // namespace ostra
