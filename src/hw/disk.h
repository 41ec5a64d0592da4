// Floppy drives served at the level of the monitor's sector routines, on SAP image files.
#pragma once
#include <string>

#include "hw/sap_image.h"

namespace ostra {

enum class FileRefusal;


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

// The monitor's entry points: request at 0x6049-0x6050, status at 0x604E, carry set on failure.
void InitDiskCtrl();
void ReadSector();
void WriteSector();
// Chooses the image of drive face 0..3. A file refused (it cannot be opened, or is a folder,
// a pipe or a device) leaves the face as it was: false, and the reason in *why.
bool LoadSAP(const std::string &name, int drive, FileRefusal *why = nullptr);
void DirectThomDisk(int flag);
// Writes a blank image at name (never over an existing file) and chooses it for drive face
// 0..3, so that a program has a disk to write on. False, with the reason in why.
bool insert_blank_disk(const std::string &name, int drive, std::string &why);

// One record from or to a face's image file; return a status.
int SapGetSector(int drive, sapSector_t *sector);
int SapPutSector(int drive, sapSector_t *sector);

}  // namespace ostra
