// The monitor's floppy services on SAP images: controller reset, sector read and sector write.
// Every access opens the image, transfers one 262-byte record at its place and closes the file,
// so an image replaced on the host is served from the next access on. Only regular files are
// served: a folder or a named pipe put in place of an image answers "no sector".
#include "hw/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


#include "base/host_file.h"
#include "cpu/cpu.h"

namespace ostra {

std::string SAPfname[4];
int SAPfile[4];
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

// Sector 0 lies before the first record of its track (inside the header on track 0): it is
// refused like any other sector that does not exist.
bool record_exists(unsigned track, unsigned sector) { return track <= 79 && sector >= 1 && sector <= 16; }

// Face 4 passes (it answers "no image" later); faces above are a bad request.
bool in_range(const Request &r) { return r.drive <= 4 && record_exists(r.track, r.sector); }

// The record a request names, its data still to fill.
sapSector_t record_of(const Request &r) {
    sapSector_t sector{};
    sector.piste = r.track;
    sector.secteur = r.sector;
    return sector;
}

void set_carry(bool on) {
    const int cc = getcc();
    setcc(on ? cc | 0x01 : cc & ~0x01);
}

void answer(int status) {
    store8(DK_STATUS, status);
    set_carry(status != DISK_OK);
}

// The image of a face, or null when the face has none.
const char *image_of(int drive) {
    if (drive < 0 || drive > 3 || !SAPfile[drive]) return nullptr;
    return SAPfname[drive].c_str();
}

// One write puts the whole record. A host error that cuts it short (a full disk, a file-size
// limit) has the bytes that were there put back, and a file that grew cut back to its length:
// the image holds the new record or the old one, never a mix that reads as a CRC error.
bool put_record(int fd, off_t at, const sapSector_t *sector) {
    struct stat st;
    // A file too short to hold the header is no image; a shorter image grows up to the record.
    if (fstat(fd, &st) != 0 || st.st_size < SAP_HEADER) return false;
    unsigned char old[SAP_RECORD];
    const ssize_t kept = pread(fd, old, SAP_RECORD, at);  // fewer bytes where the file ends
    if (kept < 0) return false;
    const ssize_t n = pwrite(fd, sector, SAP_RECORD, at);
    if (n == SAP_RECORD) return true;
    if (n > 0) {
        const bool restored = (kept == 0 || pwrite(fd, old, kept, at) == kept) &&
                              (at + n <= st.st_size || ftruncate(fd, st.st_size) == 0);
        static_cast<void>(restored);  // nothing more can be done: the error status is answered
    }
    return false;
}

}  // namespace

int SapGetSector(int drive, sapSector_t *sector) {
    const char *path = image_of(drive);
    if (!path) return DISK_NO_SECTOR;
    const int piste = sector->piste, secteur = sector->secteur;
    const int fd = open_regular(path, O_RDONLY);
    if (fd < 0) return DISK_NO_SECTOR;
    sapSector_t record;
    // A record lying wholly or partly beyond the end of the file is not there.
    const bool read = pread(fd, &record, SAP_RECORD, sap_offset(piste, secteur)) == SAP_RECORD;
    close(fd);
    if (!read) return DISK_NO_SECTOR;
    *sector = record;
    return record.piste == piste && record.secteur == secteur ? DISK_OK : DISK_NO_SECTOR;
}

int SapPutSector(int drive, sapSector_t *sector) {
    if (!record_exists(sector->piste, sector->secteur)) return DISK_BAD_REQUEST;
    const char *path = image_of(drive);
    if (!path || write_protected(path)) return DISK_NO_SECTOR;
    // Opened without O_CREAT or O_TRUNC: a missing or unwritable image stays as it is.
    const int fd = open_regular(path, O_RDWR);
    if (fd < 0) return DISK_NO_SECTOR;
    bool written = put_record(fd, sap_offset(sector->piste, sector->secteur), sector);
    written = (close(fd) == 0) && written;
    return written ? DISK_OK : DISK_NO_SECTOR;
}

void InitDiskCtrl() {
    store8(DK_STATUS, DISK_CTRL_READY);
    set_carry(false);
}

void ReadSector() {
    const Request r = request();
    if (!in_range(r)) return answer(DISK_BAD_REQUEST);
    sapSector_t sector = record_of(r);
    int status = SapGetSector(r.drive, &sector);
    if (status == DISK_OK) status = verify_sap_lect(&sector);
    if (status == DISK_OK) {
        unsigned char plain[256];
        sap_plain(sector, plain);
        for (unsigned i = 0; i < 256; i++) store8((r.buffer + i) & 0xFFFF, plain[i]);
    }
    answer(status);
}

void WriteSector() {
    const Request r = request();
    if (!in_range(r)) return answer(DISK_BAD_REQUEST);
    unsigned char plain[256];
    for (unsigned i = 0; i < 256; i++) plain[i] = load8((r.buffer + i) & 0xFFFF);
    sapSector_t sector = sap_record(r.track, r.sector, plain);
    answer(SapPutSector(r.drive, &sector));
}

bool LoadSAP(const std::string &name, int drive, FileRefusal *why) {
    FileRefusal refusal = FileRefusal::cannot_open;
    if (why) *why = refusal;
    if (drive < 0 || drive > 3) return false;
    // Refused (missing, a folder, a pipe, a path the host cannot use): the face keeps the
    // image it had, or stays empty.
    const int fd = open_regular(name.c_str(), O_RDONLY, &refusal);
    if (why) *why = refusal;
    if (fd < 0) return false;
    close(fd);
    SAPfile[drive] = -1;
    SAPfname[drive] = name;
    return true;
}

void DirectThomDisk(int flag) { s_directThomDisk = flag; }

bool insert_blank_disk(const std::string &name, int drive, std::string &why) {
    if (drive < 0 || drive > 3) {
        why = "no drive face " + std::to_string(drive);
        return false;
    }
    if (!sap_create(name, false, why)) return false;
    if (drive == 0) DirectThomDisk(0);
    FileRefusal refusal;
    if (LoadSAP(name, drive, &refusal)) return true;
    why = refusal_text(refusal);  // made, then taken away or replaced on the host at once
    return false;
}

}  // namespace ostra
