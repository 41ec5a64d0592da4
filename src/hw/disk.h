// Floppy drives served at the level of the monitor's sector routines, on SAP image files.
#pragma once
#include <string>

namespace ostra {

enum class FileRefusal;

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

constexpr int SAP_HEADER = 66;       // bytes before the first record
constexpr int SAP_RECORD = 262;

// Status answered to the monitor at 0x604E.
constexpr int DISK_OK = 0x00;
constexpr int DISK_NO_SECTOR = 0x04;  // no image, file cannot be opened, record not found
constexpr int DISK_BAD_CRC = 0x08;
constexpr int DISK_BAD_REQUEST = 0x10;
constexpr int DISK_CTRL_READY = 0x44;

// Drive faces 0..3.
extern std::string SAPfname[4];       // path of each face's image
extern int SAPfile[4];                // non-zero once an image was chosen for the face
extern int s_directThomDisk;          // physical floppy access: never on here

extern const short zelkintable[16];
extern short crczelkin_temp;  // running CRC of the current check
extern int crc, crc2;         // CRC computed (sign-widened) and CRC stored by the last read check

// The monitor's entry points: request at 0x6049-0x6050, status at 0x604E, carry set on failure.
void InitDiskCtrl();
void ReadSector();
void WriteSector();
// Chooses the image of drive face 0..3. A file refused (it cannot be opened, or is a folder,
// a pipe or a device) leaves the face as it was: false, and the reason in *why.
bool LoadSAP(const std::string &name, int drive, FileRefusal *why = nullptr);
void DirectThomDisk(int flag);

// File offset of the record of track `piste`, sector `secteur` (1..16).
inline long sap_offset(int piste, int secteur) {
    return SAP_HEADER + SAP_RECORD * (16L * piste + secteur - 1);
}
// One record from or to a face's image file; return a status.
int SapGetSector(int drive, sapSector_t *sector);
int SapPutSector(int drive, sapSector_t *sector);
// Read check: 0 when the stored CRC is the computed one, 8 otherwise; sets crc and crc2.
int verify_sap_lect(sapSector_t *sector);
// Stores the record's CRC into crc1sect, crc2sect; returns 0.
int verify_sap_ecri(sapSector_t *sector);
// Feeds one byte into crczelkin_temp (CRC-16, reversed polynomial 0x8408, four bits a step).
void crc_zelkin(short c);

}  // namespace ostra
