// Fuzz target: the floppy services on a disk image of any content, SAP, FD or SD, through the
// monitor's request block. Input: byte 0, a count n (bits 0-4), the format (bits 5-6: SAP,
// FD, SD, SAP) and, for FD and SD, bit 7 to pad the image with zeros to one face (two when
// its given length is odd), n requests of 4 bytes (bit 0 of the first: write; bits 1-3: drive face 0-7;
// then track, sector, and a seed for the buffer's place and bytes), then the image file's
// bytes, inserted in drive 0 (a two-face FD or SD serves drive 1 too).
//
// After every request: the status is one the monitor knows, the carry says whether it failed;
// a read that succeeds put the sector's bytes in memory (a SAP record's decoded bytes, with its
// CRC held); a write changed the file only in its own sector, which then holds the bytes (a SAP
// record with a good CRC), and a write that failed left the file as it was. Nothing succeeds
// on a file of no valid size, or outside it.
#include <cstring>

#include "core/memory.h"
#include "cpu/cpu.h"
#include "fuzz_machine.h"
#include "hw/disk.h"

namespace {

using namespace ostra;
using fuzz::require;

// CRC-16, reversed polynomial 0x8408 from 0xFFFF, bit by bit: independent of the emulator's.
uint16_t crc16(const uint8_t *p, size_t n) {
    uint16_t r = 0xFFFF;
    for (size_t i = 0; i < n; i++) {
        r ^= p[i];
        for (int k = 0; k < 8; k++) r = (r & 1) ? (r >> 1) ^ 0x8408 : r >> 1;
    }
    return r;
}

// The 262-byte record a write of (track, sector) with plain data must leave.
std::string record(unsigned track, unsigned sector, const uint8_t *plain) {
    uint8_t covered[260] = {0, 0, static_cast<uint8_t>(track), static_cast<uint8_t>(sector)};
    std::memcpy(covered + 4, plain, 256);
    const uint16_t c = crc16(covered, 260);
    std::string r(reinterpret_cast<const char *>(covered), 260);
    for (int i = 4; i < 260; i++) r[i] = static_cast<char>(r[i] ^ 0xB3);
    r += static_cast<char>(c >> 8);
    r += static_cast<char>(c & 0xFF);
    return r;
}

void request(unsigned drive, unsigned track, unsigned sector, unsigned buffer) {
    store8(0x6049, drive);
    store8(0x604B, track);
    store8(0x604C, sector);
    store16(0x604F, buffer);
}

enum Format { SAP, FD, SD };

// The faces of a raw image of that size (0: no valid size), from the format's layout.
int raw_faces(Format f, size_t size) {
    const size_t face = (f == FD ? 256 : 512) * 1280;
    return size == face ? 1 : size == 2 * face ? 2 : 0;
}

// Where the sector lies in the file, or false when no success is possible there.
bool place(Format f, const std::string &image, unsigned drive, unsigned track, unsigned sector, size_t &at) {
    if (track > 79 || sector < 1 || sector > 16) return false;
    if (f == SAP) {
        at = static_cast<size_t>(sap_offset(track, sector));
        const bool whole_tracks = image.size() > 66 && (image.size() - 66) % (16 * 262) == 0;
        return drive == 0 && whole_tracks && image.size() >= at + SAP_RECORD;
    }
    const int faces = raw_faces(f, image.size());
    if (faces == 0 || drive >= static_cast<unsigned>(faces)) return false;
    at = ((drive * 80 + track) * 16 + sector - 1) * (f == FD ? 256 : 512);
    return true;
}

void check_write(Format f, const std::string &path, const std::string &before, unsigned drive, unsigned track,
                 unsigned sector, int status, const uint8_t *plain) {
    const std::string after = fuzz::read_file(path);
    if (status != DISK_OK) {
        require(after == before, "a failed write changed the image");
        return;
    }
    size_t at = 0;
    require(place(f, before, drive, track, sector, at), "a write succeeded outside the image or its valid sizes");
    std::string expected = before;
    if (f == SAP) {
        expected.replace(at, SAP_RECORD, record(track, sector, plain));
    } else {
        expected.replace(at, 256, std::string(reinterpret_cast<const char *>(plain), 256));
        if (f == SD) expected.replace(at + 256, 256, std::string(256, '\xFF'));
    }
    require(after == expected, "a write changed more than its own sector, or wrote another one");
}

void check_read(Format f, const std::string &image, unsigned drive, unsigned track, unsigned sector,
                unsigned buffer, int status) {
    if (status != DISK_OK) return;
    size_t at = 0;
    require(place(f, image, drive, track, sector, at), "a read succeeded outside the image or its valid sizes");
    if (f != SAP) {
        for (unsigned i = 0; i < 256; i++)
            require(load8(buffer + i) == static_cast<uint8_t>(image[at + i]), "a read put other bytes in memory");
        return;
    }
    const uint8_t *r = reinterpret_cast<const uint8_t *>(image.data()) + at;
    require(r[2] == track && r[3] == sector, "a read succeeded on a misplaced record");
    uint8_t covered[260];
    std::memcpy(covered, r, 260);
    for (int i = 4; i < 260; i++) covered[i] ^= 0xB3;
    require(crc16(covered, 260) == (r[260] << 8 | r[261]), "a read accepted a bad CRC");
    for (unsigned i = 0; i < 256; i++)
        require(load8(buffer + i) == covered[4 + i], "a read put other bytes in memory");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string paths[] = {fuzz::work_dir() + "/disk.sap", fuzz::work_dir() + "/disk.fd",
                                        fuzz::work_dir() + "/disk.sd"};
    if (size < 1) return 0;
    fuzz::reset_machine();
    const Format format = static_cast<Format>(((data[0] >> 5) & 3) % 3);
    const std::string &path = paths[format];
    const size_t n = std::min<size_t>(data[0] & 0x1F, (size - 1) / 4);
    const uint8_t *requests = data + 1;
    std::string image(reinterpret_cast<const char *>(requests + 4 * n), size - 1 - 4 * n);
    if (format != SAP && (data[0] & 0x80)) {
        const size_t face = (format == FD ? 256 : 512) * 1280;
        image.resize(std::max(image.size(), face * (image.size() % 2 ? 2 : 1)), '\0');
    }
    fuzz::write_file(path, reinterpret_cast<const uint8_t *>(image.data()), image.size());
    require(LoadSAP(path.c_str(), 0), "a regular file was refused as a disk image");

    for (size_t k = 0; k < n; k++) {
        const uint8_t *q = requests + 4 * k;
        const bool write = q[0] & 1;
        const unsigned drive = (q[0] >> 1) & 7, track = q[1], sector = q[2];
        // In RAM that shows no video, clear of the request block at 0x6049-0x6050.
        const unsigned buffer = 0x6100 + (q[3] * 0x5F) % 0x7E00;
        uint8_t plain[256];
        for (unsigned i = 0; i < 256; i++) plain[i] = static_cast<uint8_t>(q[3] * 31 + i * 7 + (i >> 3));
        if (write) {
            for (unsigned i = 0; i < 256; i++) store8(buffer + i, plain[i]);
        }
        request(drive, track, sector, buffer);
        const std::string before = fuzz::read_file(path);
        setcc(write ? 0x00 : 0x01);
        write ? WriteSector() : ReadSector();
        const int status = load8(0x604E);
        require(status == DISK_OK || status == DISK_NO_SECTOR || status == DISK_BAD_CRC ||
                    status == DISK_BAD_REQUEST,
                "a status the monitor does not know");
        require((getcc() & 0x01) == (status != DISK_OK), "the carry does not tell the status");
        require(!(write && status == DISK_BAD_CRC), "a write answered a CRC error");
        if (write) {
            check_write(format, path, before, drive, track, sector, status, plain);
        } else {
            check_read(format, before, drive, track, sector, buffer, status);
        }
    }
    return 0;
}
