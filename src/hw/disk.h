// Floppy drives served at the level of the monitor's sector routines, on disk image files of
// any format of hw/disk_image.h (SAP, FD, SD).
#pragma once
#include <string>

#include "hw/disk_image.h"
#include "hw/sap_image.h"

namespace ostra {

enum class FileRefusal;

// Drive faces 0..3: the image each serves and which face of that image. A two-face image
// inserted in drive 0 serves drives 0 and 1 (faces 0 and 1), in drive 2 drives 2 and 3.
extern std::string SAPfname[4];       // path of each face's image
extern int SAPfile[4];                // non-zero once an image was chosen for the face
extern int disk_face[4];              // the face of the image that the drive serves
extern int s_directThomDisk;          // physical floppy access: never on here

// The monitor's entry points: request at 0x6049-0x6050, status at 0x604E, carry set on failure.
void InitDiskCtrl();
void ReadSector();
void WriteSector();
// Chooses the image of drive face 0..3, in the format its extension names (SAP for any other
// name). A two-face image in drive 0 or 2 takes that drive and the next; in drive 1 or 3 its
// face 0 only. A file refused (it cannot be opened, or is a folder, a pipe or a device) leaves
// the drives as they were: false, and the reason in *why. Its size is not checked here (the
// media checks of the program do it): a file of no valid size answers "no sector".
bool LoadSAP(const std::string &name, int drive, FileRefusal *why = nullptr);
// Puts face `face` of the image at `name` into one drive alone, as a save state had it.
bool insert_disk_face(const std::string &name, int drive, int face, FileRefusal *why = nullptr);
void eject_disk(int drive);
void DirectThomDisk(int flag);
// The format a drive's image is read in.
const DiskFormat &drive_format(int drive);

}  // namespace ostra
