// The monitor's floppy services: controller reset, sector read and sector write, on the image
// file of each drive face in its format (SAP, FD or SD). Every access opens the image, transfers
// one sector at its place and closes the file, so an image replaced on the host is served from
// the next access on. Only regular files of a valid size are served: a folder, a named pipe or
// a file of another size put in place of an image answers "no sector".
#include "hw/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/host_file.h"
#include "cpu/cpu.h"

namespace ostra {

std::string SAPfname[4];
int SAPfile[4];
int disk_face[4];
int s_directThomDisk;

namespace {

// The monitor's disk request block in system RAM.
constexpr unsigned DK_DRIVE = 0x6049;   // drive face
constexpr unsigned DK_TRACK = 0x604B;   // track (low byte of the track word)
constexpr unsigned DK_SECTOR = 0x604C;  // sector 1..16
constexpr unsigned DK_STATUS = 0x604E;  // status answered
constexpr unsigned DK_BUFFER = 0x604F;  // buffer address, high byte first

struct Request {
    unsigned drive, track, sector, buffer;
};

Request request() {
    return {static_cast<unsigned>(load8(DK_DRIVE)), static_cast<unsigned>(load8(DK_TRACK)),
            static_cast<unsigned>(load8(DK_SECTOR)), static_cast<unsigned>(load16(DK_BUFFER))};
}

// Face 4 passes (it answers "no image" later); faces above are a bad request. Sector 0 lies
// before the first sector of its track: it is refused like any other that does not exist.
bool in_range(const Request &r) {
    return r.drive <= 4 && r.track < DISK_TRACKS && r.sector >= 1 && r.sector <= DISK_SECTORS;
}

void set_carry(bool on) {
    const int cc = getcc();
    setcc(on ? cc | 0x01 : cc & ~0x01);
}

void answer(int status) {
    store8(DK_STATUS, status);
    set_carry(status != DISK_OK);
}

bool loaded(unsigned drive) { return drive <= 3 && SAPfile[drive]; }

// Whether the file opens as a regular file; its size when it does.
bool usable(const std::string &name, long &size, FileRefusal *why) {
    FileRefusal refusal = FileRefusal::cannot_open;
    const int fd = open_regular(name.c_str(), O_RDONLY, &refusal);
    if (why) *why = refusal;
    if (fd < 0) return false;
    struct stat st;
    size = fstat(fd, &st) == 0 ? static_cast<long>(st.st_size) : 0;
    close(fd);
    return true;
}

void put_face(const std::string &name, int drive, int face) {
    SAPfile[drive] = -1;
    SAPfname[drive] = name;
    disk_face[drive] = face;
}

}  // namespace

const DiskFormat &drive_format(int drive) {
    const DiskFormat *f = drive >= 0 && drive <= 3 ? disk_format_of(SAPfname[drive]) : nullptr;
    return f ? *f : sap_format();
}

void InitDiskCtrl() {
    store8(DK_STATUS, DISK_CTRL_READY);
    set_carry(false);
}

void ReadSector() {
    const Request r = request();
    if (!in_range(r)) return answer(DISK_BAD_REQUEST);
    if (!loaded(r.drive)) return answer(DISK_NO_SECTOR);
    unsigned char plain[SECTOR_BYTES];
    const int status = read_disk_sector(SAPfname[r.drive], drive_format(r.drive), disk_face[r.drive], r.track,
                                        r.sector, plain);
    if (status == DISK_OK)
        for (unsigned i = 0; i < SECTOR_BYTES; i++) store8((r.buffer + i) & 0xFFFF, plain[i]);
    answer(status);
}

void WriteSector() {
    const Request r = request();
    if (!in_range(r)) return answer(DISK_BAD_REQUEST);
    if (!loaded(r.drive)) return answer(DISK_NO_SECTOR);
    unsigned char plain[SECTOR_BYTES];
    for (unsigned i = 0; i < SECTOR_BYTES; i++) plain[i] = load8((r.buffer + i) & 0xFFFF);
    answer(write_disk_sector(SAPfname[r.drive], drive_format(r.drive), disk_face[r.drive], r.track, r.sector,
                             plain));
}

bool LoadSAP(const std::string &name, int drive, FileRefusal *why) {
    if (why) *why = FileRefusal::cannot_open;
    long size = 0;
    // Refused (missing, a folder, a pipe, a path the host cannot use): the drives keep the
    // images they had, or stay empty.
    if (drive < 0 || drive > 3 || !usable(name, size, why)) return false;
    const DiskFormat *format = disk_format_of(name);
    DiskLayout layout;
    const int faces = format && format->layout(size, layout) ? layout.faces : 1;
    put_face(name, drive, 0);
    if (faces == 2 && drive % 2 == 0) put_face(name, drive + 1, 1);
    return true;
}

bool insert_disk_face(const std::string &name, int drive, int face, FileRefusal *why) {
    long size = 0;
    if (why) *why = FileRefusal::cannot_open;
    if (drive < 0 || drive > 3 || face < 0 || face > 1 || !usable(name, size, why)) return false;
    put_face(name, drive, face);
    return true;
}

void eject_disk(int drive) {
    if (drive < 0 || drive > 3) return;
    SAPfile[drive] = 0;
    SAPfname[drive].clear();
    disk_face[drive] = 0;
}

void DirectThomDisk(int flag) { s_directThomDisk = flag; }

}  // namespace ostra
