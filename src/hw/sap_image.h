// SAP floppy images: the 262-byte sector record and its CRC-16, the 66-byte header, and whole
// images made blank, read, checked and written back. Shared by the drive hooks, the command
// line's check of a disk image and the ostra-sap tool; no machine state but the CRC's own.
#pragma once
#include <string>
#include <vector>

namespace ostra {

// One sector as a SAP image stores it: 262 bytes, in this order.
struct sapSector_t {
    unsigned char format;      // format byte, written as 0
    unsigned char protection;  // protection byte, written as 0
    unsigned char piste;       // track 0..79
    unsigned char secteur;     // sector 1..16
    unsigned char data[256];   // the sector's bytes, each stored exclusive-ored with 0xB3
    unsigned char crc1sect;    // CRC of the record, high byte
    unsigned char crc2sect;    // CRC of the record, low byte
};
static_assert(sizeof(sapSector_t) == 262, "a SAP record is 262 bytes");

constexpr int SAP_HEADER = 66;  // bytes before the first record
constexpr int SAP_RECORD = 262;
constexpr int SAP_SECTORS = 16;                        // sectors per track, numbered 1..16
constexpr long SAP_TRACK = SAP_SECTORS * SAP_RECORD;  // bytes of one track's records
constexpr int SAP_TRACKS = 80;                         // tracks of a TO8 disk face, 0..79
constexpr unsigned char SAP_XOR = 0xB3;                // every data byte is stored exclusive-ored
// A freshly formatted Thomson sector holds this byte 256 times.
constexpr unsigned char SAP_BLANK = 0xE5;
// The header: the format version (1: 256-byte sectors), then the format's signature text.
constexpr unsigned char SAP_VERSION = 1;
inline constexpr char SAP_SIGNATURE[] = "SYSTEME D'ARCHIVAGE PUKALL S.A.P. (c) Alexandre PUKALL Avril 1998";
static_assert(sizeof SAP_SIGNATURE == SAP_HEADER, "the version byte and the 65 characters fill the header");

// File offset of the record of track `piste`, sector `secteur` (1..16).
inline long sap_offset(int piste, int secteur) {
    return SAP_HEADER + SAP_RECORD * (16L * piste + secteur - 1);
}

extern const short zelkintable[16];
extern short crczelkin_temp;  // running CRC of the current check
extern int crc, crc2;         // CRC computed (sign-widened) and CRC stored by the last read check

// Feeds one byte into crczelkin_temp (CRC-16, reversed polynomial 0x8408, four bits a step).
void crc_zelkin(short c);
// Read check: 0 when the stored CRC is the computed one, 8 otherwise; sets crc and crc2.
int verify_sap_lect(sapSector_t *sector);
// Stores the record's CRC into crc1sect, crc2sect; returns 0.
int verify_sap_ecri(sapSector_t *sector);

// The record a write puts: format and protection 0, the plain bytes stored, the CRC set.
sapSector_t sap_record(int piste, int secteur, const unsigned char plain[256]);
// The plain bytes of a record.
void sap_plain(const sapSector_t &sector, unsigned char plain[256]);
// The stored CRC, and the one the record's bytes give.
unsigned sap_stored_crc(const sapSector_t &sector);
unsigned sap_computed_crc(const sapSector_t &sector);

// Why a file of `size` bytes is no SAP image (its 66-byte header and whole tracks of 16
// records), or an empty text when it is one.
std::string sap_layout_problem(long size);
// The check made before an image is inserted: the layout, and a first record numbered track 0,
// sector 1. False with the reason.
bool sap_file_ok(const std::string &path, std::string &why);

// A whole image in memory.
struct SapDisk {
    std::vector<unsigned char> bytes;

    // 80 tracks of formatted sectors, every record valid, under the format's header.
    static SapDisk blank(int tracks = SAP_TRACKS);
    // Reads path (a regular file) whole: false with the reason when it cannot be read or
    // fails sap_file_ok's check.
    bool load(const std::string &path, std::string &why);

    int tracks() const { return static_cast<int>((bytes.size() - SAP_HEADER) / SAP_TRACK); }
    sapSector_t record(int piste, int secteur) const;
    void put(const sapSector_t &sector);  // at the place its track and sector name
    // What the header's first byte and its text say.
    unsigned version() const { return bytes.empty() ? 0 : bytes[0]; }
    std::string signature() const;
};

// Writes a blank image at path. An existing file is kept unless `replace` is set, and a
// write-protected one is never replaced; false with the reason.
bool sap_create(const std::string &path, bool replace, std::string &why);

}  // namespace ostra
