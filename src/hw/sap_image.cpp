// SAP records and images: the CRC-16 of a record four bits at a time, records made and decoded,
// the layout check, blank images and whole images read and written back.
#include "hw/sap_image.h"

#include <cstdint>
#include <cstring>

#include "base/host_file.h"
#include "hw/disk_image.h"

namespace ostra {

// Shared by the whole file: each record check, write or CRC computation restarts it, so its value
// only holds until the next one.
short crczelkin_temp;
int crc, crc2;

// Entry k is k x 0x1081: the CRC-16 (reversed 0x8408) of a 4-bit value k.
const short zelkintable[16] = {
    0x0000, 0x1081, 0x2102, 0x3183, 0x4204, 0x5285, 0x6306, 0x7387,
    static_cast<short>(0x8408), static_cast<short>(0x9489), static_cast<short>(0xA50A),
    static_cast<short>(0xB58B), static_cast<short>(0xC60C), static_cast<short>(0xD68D),
    static_cast<short>(0xE70E), static_cast<short>(0xF78F),
};

namespace {

bool fail(std::string &why, const std::string &reason) {
    why = reason;
    return false;
}

// The CRC of a record: format, protection, track, sector and the plain data bytes.
void record_crc(const sapSector_t *sector) {
    // Every record starts again from 0xFFFF. The order of the calls below matters, as each byte
    // changes how the later ones count; the two stored CRC bytes are left out.
    crczelkin_temp = static_cast<short>(0xFFFF);
    crc_zelkin(sector->format);
    crc_zelkin(sector->protection);
    crc_zelkin(sector->piste);
    crc_zelkin(sector->secteur);
    // The CRC covers the plain bytes, so the exclusive-or of the stored form is undone first.
    for (unsigned char b : sector->data) crc_zelkin(b ^ SAP_XOR);
}

}  // namespace

void crc_zelkin(short c) {
    // Unsigned, so that the shifts below bring in zeros and not copies of the sign bit.
    uint16_t r = static_cast<uint16_t>(crczelkin_temp);
    const unsigned b = static_cast<uint16_t>(c);
    // Low four bits first, then the high four. From 0xFFFF, a byte 0 picks entry 15: 0x0FFF ^
    // 0xF78F = 0xF870; then entry 0: 0x0F87.
    r = (r >> 4) ^ static_cast<uint16_t>(zelkintable[(r ^ b) & 0xF]);
    r = (r >> 4) ^ static_cast<uint16_t>(zelkintable[(r ^ (b >> 4)) & 0xF]);
    crczelkin_temp = static_cast<short>(r);
}

int verify_sap_lect(sapSector_t *sector) {
    record_crc(sector);
    crc = crczelkin_temp;  // widened with its sign, as the debugger shows it
    crc2 = static_cast<int>(sap_stored_crc(*sector));
    // A CRC of 0xF78F is -2161 in crc but 63375 in crc2, hence the mask.
    return (crc & 0xFFFF) == crc2 ? 0x00 : 0x08;
}

int verify_sap_ecri(sapSector_t *sector) {
    record_crc(sector);
    const uint16_t r = static_cast<uint16_t>(crczelkin_temp);
    sector->crc1sect = r >> 8;
    sector->crc2sect = r & 0xFF;
    return 0;
}

sapSector_t sap_record(int piste, int secteur, const unsigned char plain[256]) {
    sapSector_t sector{};
    sector.piste = static_cast<unsigned char>(piste);
    sector.secteur = static_cast<unsigned char>(secteur);
    for (int i = 0; i < 256; i++) sector.data[i] = plain[i] ^ SAP_XOR;
    // Last, because the CRC covers every field set above.
    verify_sap_ecri(&sector);
    return sector;
}

void sap_plain(const sapSector_t &sector, unsigned char plain[256]) {
    for (int i = 0; i < 256; i++) plain[i] = sector.data[i] ^ SAP_XOR;
}

unsigned sap_stored_crc(const sapSector_t &sector) { return sector.crc1sect * 256u + sector.crc2sect; }

// Unlike verify_sap_lect, leaves crc and crc2 as the last read check set them.
unsigned sap_computed_crc(const sapSector_t &sector) {
    record_crc(&sector);
    return static_cast<uint16_t>(crczelkin_temp);
}

std::string sap_layout_problem(long size) {
    // A header without any track is refused. 80 tracks give 66 + 80 x 4192 = 335426 bytes.
    if (size > SAP_HEADER && (size - SAP_HEADER) % SAP_TRACK == 0) return "";
    return "truncated or not a SAP image: " + std::to_string(size) +
           " bytes is not a 66-byte header and whole tracks of 16 262-byte sectors";
}

namespace {

// One face of whole tracks (80 on a TO8 disk; the drives reach tracks 0 to 79); each sector a
// record that names its place and carries a CRC.
class SapFormat : public DiskFormat {
public:
    const char *extension() const override { return "sap"; }
    const char *name() const override { return "SAP"; }
    int record_bytes() const override { return SAP_RECORD; }
    std::string sizes() const override { return "66 + 4,192 a track (335,426 for 80 tracks)"; }
    std::string sizes_fr() const override { return "66 + 4 192 par piste (335 426 pour 80 pistes)"; }
    std::string size_problem(long size) const override { return sap_layout_problem(size); }
    long size_of(int) const override { return SAP_HEADER + SAP_TRACK * SAP_TRACKS; }
    bool layout(long size, DiskLayout &out) const override {
        if (!sap_layout_problem(size).empty()) return false;
        out = {this, 1, static_cast<int>((size - SAP_HEADER) / SAP_TRACK)};
        return true;
    }
    long offset(const DiskLayout &, int, int track, int sector) const override { return sap_offset(track, sector); }
    void encode(int track, int sector, const unsigned char plain[SECTOR_BYTES], unsigned char *record) const override {
        const sapSector_t r = sap_record(track, sector, plain);
        std::memcpy(record, &r, SAP_RECORD);
    }
    int decode(int track, int sector, const unsigned char *record, unsigned char plain[SECTOR_BYTES]) const override {
        sapSector_t r;
        std::memcpy(&r, record, SAP_RECORD);
        if (r.piste != track || r.secteur != sector) return DISK_NO_SECTOR;
        if (verify_sap_lect(&r) != 0) return DISK_BAD_CRC;
        sap_plain(r, plain);
        return DISK_OK;
    }
    std::vector<unsigned char> header() const override {
        std::vector<unsigned char> h(SAP_HEADER);
        h[0] = SAP_VERSION;
        std::memcpy(&h[1], SAP_SIGNATURE, SAP_HEADER - 1);
        return h;
    }
    std::string content_problem(const unsigned char *start, size_t n) const override {
        if (n < size_t(SAP_HEADER + 4) || start[SAP_HEADER + 2] != 0 || start[SAP_HEADER + 3] != 1)
            return "not a SAP image: its first sector is not track 0, sector 1";
        return "";
    }
};

}  // namespace

const DiskFormat &sap_format() {
    static const SapFormat sap;
    return sap;
}

bool sap_file_ok(const std::string &path, std::string &why) {
    SapDisk disk;
    return disk.load(path, why);
}

SapDisk SapDisk::blank(int tracks) {
    SapDisk disk;
    // Sized before the loop, since put overwrites in place and never grows the image.
    disk.bytes.assign(SAP_HEADER + SAP_TRACK * tracks, 0);
    disk.bytes[0] = SAP_VERSION;
    std::memcpy(&disk.bytes[1], SAP_SIGNATURE, SAP_HEADER - 1);
    unsigned char formatted[256];
    std::memset(formatted, SAP_BLANK, sizeof formatted);
    for (int t = 0; t < tracks; t++)
        for (int s = 1; s <= SAP_SECTORS; s++) disk.put(sap_record(t, s, formatted));
    return disk;
}

// On a failed check, bytes already holds the refused file's contents. Record CRCs are not verified
// here.
bool SapDisk::load(const std::string &path, std::string &why) {
    if (!read_whole_file(path, bytes, why)) return false;
    why = sap_layout_problem(static_cast<long>(bytes.size()));
    if (!why.empty()) return false;
    // Must follow the layout check, which guarantees at least one whole track to read from.
    const sapSector_t first = record(0, 1);
    if (first.piste != 0 || first.secteur != 1)
        return fail(why, "not a SAP image: its first sector is not track 0, sector 1");
    return true;
}

// The caller keeps piste below tracks() and secteur in 1..16; nothing is checked here. Track 1,
// sector 1 is read at 66 + 262 x 16 = 4258.
sapSector_t SapDisk::record(int piste, int secteur) const {
    sapSector_t sector;
    std::memcpy(&sector, &bytes[sap_offset(piste, secteur)], SAP_RECORD);
    return sector;
}

// The record is copied as it is, so its CRC must already be set.
void SapDisk::put(const sapSector_t &sector) {
    std::memcpy(&bytes[sap_offset(sector.piste, sector.secteur)], &sector, SAP_RECORD);
}

std::string SapDisk::signature() const {
    if (bytes.size() < SAP_HEADER) return "";
    // Skips the version byte and returns the 65 characters after it.
    return std::string(bytes.begin() + 1, bytes.begin() + SAP_HEADER);
}

bool sap_create(const std::string &path, bool replace, std::string &why) {
    return replace_file(path, SapDisk::blank().bytes, replace, why);
}

}  // namespace ostra
