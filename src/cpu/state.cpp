// Register file, deferred condition codes and the processor's byte write.
#include "cpu/cpu.h"

#include "hw/video.h"

namespace ostra {

Cpu cpu;
unsigned *exreg[16];

int getcc() {
    int cc = 0;
    if (((h1 & 0xF) + (h2 & 0xF)) & 0x10) cc |= 0x20;
    if (flag_n()) cc |= 0x08;
    if (flag_v()) cc |= 0x02;
    if (flag_c()) cc |= 0x01;
    cc |= ccrest;
    if (flag_z()) cc |= 0x04;
    CC = cc;
    return cc;
}

void setcc(int i) {
    m1 = m2 = 0;
    res = ((i & 1) << 8) | (~i & 4);
    ovfl = (i & 2) << 6;
    h1 = h2 = (i & 0x20) >> 2;
    sign = (i & 8) << 4;
    ccrest = i & 0xD0;
}

// The drawing path stores only where the guarded write would: RAM shown there but write
// protected keeps its byte (and the picture).
void store8_routed(unsigned a, unsigned v) {
    a &= 0xFFFF;
    if (IS_VRAM[a >> 12] && stores_writes(a >> 12))
        fdraw(a, v & 0xFF);
    else
        map8(a, v & 0xFF);
}

}  // namespace ostra
