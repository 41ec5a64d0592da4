// The cold reset of the TO8: the chips' registers as at power-on, the processor at the reset
// vector of the mapped monitor bank.
#include "core/machine.h"
#include "core/memory.h"
#include "cpu/cpu.h"
#include "hw/cartridge.h"
#include "hw/io.h"
#include "hw/pointer.h"
#include "hw/video.h"

namespace ostra {

void ColdReset() {
    MAPPER[6][0x0FF] = 0;  // 0x60FF
    cartridge_reset();     // a T.2 starts on page 0
    set_mirrored(port0, IO_PORT0, 0x80);
    reset_timer();
    set_mirrored(PRC, IO_PRC, 0xFD);
    DDRA2 = 0;
    set_mirrored(ORA2, IO_PA2, 0xFF);
    DDRB2 = 0;
    set_mirrored(ORB2, IO_PB2, 0xFF);
    set_mirrored(CRA2, IO_CRA2, 0xC4);
    set_mirrored(CRB2, IO_CRB2, 0xC4);
    InstallPointer(1);
    set_mirrored(GE7DC, IO_E7DC, 0);
    SetGraphicMode(MODE_REOPEN);
    mode80_vbl = 0;
    PC = (load8(0xFFFE) << 8) | load8(0xFFFF);
    DP = 0;
    S = 0x8000;
    CC = 0;
    setcc(0);
    wait = 0;  // a reset ends CWAI's and SYNC's waits, and a halt
}

}  // namespace ostra
