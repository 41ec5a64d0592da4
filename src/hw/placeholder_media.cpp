// Placeholder until the disks, the cassette and the cartridge are built.
#include "hw/cartridge.h"
#include "hw/cassette.h"
#include "hw/disk.h"

namespace ostra {

int crc, crc2;
FILE *K7in;

void InitDiskCtrl() {}
void ReadSector() {}
void WriteSector() {}
void LoadSAP(const char *, int) {}
void DirectThomDisk(int) {}
bool k7_insert(const char *) { return false; }
void k7_rewind() {}
void k7_eject() {}
bool load_memo7(const char *) { return false; }

}  // namespace ostra
