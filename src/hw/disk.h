// Floppy drives served at the level of the monitor's sector routines, on SAP image files.
#pragma once

namespace ostra {

extern int crc, crc2;  // CRC computed and CRC stored by the last sector read check

void InitDiskCtrl();
void ReadSector();
void WriteSector();
// Chooses the image of drive face 0..3; a file that cannot be opened keeps the face's image.
void LoadSAP(const char *name, int drive);
void DirectThomDisk(int flag);

}  // namespace ostra
