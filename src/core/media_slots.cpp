// The media slots read and set as a whole, through the drive table, the cassette reader and the
// cartridge port.
#include "core/media_slots.h"

#include "base/host_file.h"
#include "hw/cartridge.h"
#include "hw/cassette.h"
#include "hw/disk.h"

namespace ostra {

namespace {

// The table's file entry decides whether a disk is present; the name counts only while that entry
// is set.
std::string disk_in_drive(int drive) { return SAPfile[drive] ? SAPfname[drive] : ""; }

}  // namespace

MediaSlots media_in_slots() {
    MediaSlots slots;
    for (int d = 0; d < 4; d++) {
        slots.disk[d] = disk_in_drive(d);
        slots.disk_face[d] = SAPfile[d] ? disk_face[d] : 0;
    }
    slots.k7 = k7_name();
    slots.k7_position = k7_position();
    slots.m7 = memo7_name();
    return slots;
}

void put_media_in_slots(const MediaSlots &slots, std::vector<std::string> &problems) {
    for (int d = 0; d < 4; d++) {
        eject_disk(d);
        FileRefusal why = FileRefusal::cannot_open;
        if (!slots.disk[d].empty() && !insert_disk_face(slots.disk[d], d, slots.disk_face[d], &why))
            problems.push_back("drive " + std::to_string(d) + " left empty: " +
                               refusal_message(slots.disk[d].c_str(), why));
    }
    k7_eject();
    FileRefusal why = FileRefusal::cannot_open;
    if (!slots.k7.empty()) {
        if (k7_insert(slots.k7.c_str(), &why))
            k7_seek(static_cast<long>(slots.k7_position));
        else
            problems.push_back("cassette reader left empty: " + refusal_message(slots.k7.c_str(), why));
    }
    set_memo7_name(slots.m7);
}

}  // namespace ostra
