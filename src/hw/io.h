// The TO8's I/O page 0xE7C0-0xE7FF: MC6846 system port and timer, the two MC6821 PIAs, the
// video gate array and the memory controller. Reads come from copies kept in both monitor
// banks, but for the MC6846's status and timer, whose reads act on the chip.
#pragma once
#include <cstdint>

#include "base/state_fields.h"
#include "core/memory.h"
#include "hw/keyboard.h"
#include "hw/timer.h"

namespace ostra {

// Register addresses.
constexpr unsigned IO_PORT0 = 0xE7C0;  // MC6846: composite status (timer, keyboard, pointer)
constexpr unsigned IO_CRC = 0xE7C1;    // MC6846: peripheral control (buzzer, handshake)
constexpr unsigned IO_PRC = 0xE7C3;    // MC6846: port C (banking, keyboard bits)
constexpr unsigned IO_STATUS = 0xE7C4; // MC6846: composite status again
// 0xE7C5-0xE7C7: the MC6846's timer (hw/timer.h).
constexpr unsigned IO_MC6846_LAST = 0xE7C7;
constexpr unsigned IO_PA = 0xE7C8;     // system PIA: port A data/direction
constexpr unsigned IO_PB = 0xE7C9;     // system PIA: port B data/direction
constexpr unsigned IO_CRA = 0xE7CA;    // system PIA: control A
constexpr unsigned IO_CRB = 0xE7CB;    // system PIA: control B
constexpr unsigned IO_PA2 = 0xE7CC;    // music-and-games PIA: port A (joysticks, mouse)
constexpr unsigned IO_PB2 = 0xE7CD;    // music-and-games PIA: port B (fire, 6-bit converter)
constexpr unsigned IO_CRA2 = 0xE7CE;   // music-and-games PIA: control A
constexpr unsigned IO_CRB2 = 0xE7CF;   // music-and-games PIA: control B
constexpr unsigned IO_E7DA = 0xE7DA;   // gate array: palette data
constexpr unsigned IO_E7DB = 0xE7DB;   // gate array: palette pointer
constexpr unsigned IO_E7DC = 0xE7DC;   // gate array: display mode
constexpr unsigned IO_E7DD = 0xE7DD;   // gate array: border colour, displayed RAM bank
constexpr unsigned IO_E7E5 = 0xE7E5;   // memory controller: RAM bank at 0xA000
constexpr unsigned IO_E7E6 = 0xE7E6;   // memory controller: cartridge space
constexpr unsigned IO_E7E7 = 0xE7E7;   // memory controller: banking mode, beam bits

// The I/O area of page 0xE; the rest of the page is monitor ROM and ignores writes.
constexpr unsigned IO_FIRST = 0xE7C0;
constexpr unsigned IO_LAST = 0xE7FF;

// The registers of the I/O page. Their readable copies are the cells 0x7C0-0x7FF of both
// monitor banks (mirror() below), which a save state writes beside this struct.
struct IoRegisters {
    unsigned port0, CRC, PRC;                        // MC6846
    unsigned DDRA, ORA, DDRB, ORB, CRA, CRB;         // system PIA
    unsigned DDRA2, ORA2, DDRB2, ORB2, CRA2, CRB2;   // music-and-games PIA
    unsigned GE7DA, GE7DB, GE7DC, GE7DD, GE7E5, GE7E6, GE7E7;  // gate array, memory controller
    int palette[32];  // TO8 palette: 16 colours x 2 bytes as written

    template <class F>
    constexpr void visit(F &&f) {
        f("port0", port0), f("CRC", CRC), f("PRC", PRC);
        f("DDRA", DDRA), f("ORA", ORA), f("DDRB", DDRB), f("ORB", ORB), f("CRA", CRA), f("CRB", CRB);
        f("DDRA2", DDRA2), f("ORA2", ORA2), f("DDRB2", DDRB2), f("ORB2", ORB2);
        f("CRA2", CRA2), f("CRB2", CRB2);
        f("GE7DA", GE7DA), f("GE7DB", GE7DB), f("GE7DC", GE7DC), f("GE7DD", GE7DD);
        f("GE7E5", GE7E5), f("GE7E6", GE7E6), f("GE7E7", GE7E7);
        f("palette", palette);
    }
};
STATE_LISTS_EVERY_MEMBER(IoRegisters);

extern IoRegisters io;
inline unsigned &port0 = io.port0, &CRC = io.CRC, &PRC = io.PRC;
inline unsigned &DDRA = io.DDRA, &ORA = io.ORA, &DDRB = io.DDRB, &ORB = io.ORB, &CRA = io.CRA, &CRB = io.CRB;
inline unsigned &DDRA2 = io.DDRA2, &ORA2 = io.ORA2, &DDRB2 = io.DDRB2, &ORB2 = io.ORB2;
inline unsigned &CRA2 = io.CRA2, &CRB2 = io.CRB2;
inline unsigned &GE7DA = io.GE7DA, &GE7DB = io.GE7DB, &GE7DC = io.GE7DC, &GE7DD = io.GE7DD;
inline unsigned &GE7E5 = io.GE7E5, &GE7E6 = io.GE7E6, &GE7E7 = io.GE7E7;
inline int (&palette)[32] = io.palette;

// Whether a processor write to the page is stored into the cell it shows: always in the RAM
// windows 0x4000-0xDFFF, in the cartridge space only while write-enabled RAM is there: the
// write permission of 0xE7E6 holds only while the page shows RAM, not the cartridge or a ROM
// that port C mapped over it since.
inline bool stores_writes(unsigned page) {
    if (page >= 4 && page <= 13) return true;
    return page <= 3 && (GE7E6 & 0x60) == 0x60 && !shows_rom(page);  // RAM mapped there and writable
}
// The RAM bank (0-3) that the gate array displays (0xE7DD bits 6-7).
inline unsigned displayed_bank() { return (GE7DD >> 6) & 3; }

// The readable copy of a register: cell (address - 0xE000) of both monitor banks.
inline void mirror(unsigned adr, unsigned v) {
    MON[0][adr - 0xE000] = v;
    MON[1][adr - 0xE000] = v;
}
// Sets a register global and its readable copy.
inline void set_mirrored(unsigned &reg, unsigned adr, unsigned v) {
    reg = v;
    mirror(adr, v);
}
// The copy of a register as the processor reads it from monitor bank 0.
inline unsigned mirrored(unsigned adr) { return MON[0][adr - 0xE000] & 0xFF; }

// A processor write into page 0xE (0xE000-0xEFFF).
void hardware(unsigned ADR, unsigned OP);

// Whether a processor read of `adr` reaches the MC6846 (0xE7C0-0xE7C7) rather than a copy.
inline bool reads_mc6846(unsigned adr) { return (adr & 0xFFF8) == IO_PORT0; }
// A processor read of the MC6846 at the current cycle: the composite status and the timer's
// registers act on the chip, the port registers read their copies.
int read_mc6846(unsigned adr);

// Whether the timer asserts IRQ: its flag (composite status bit 0) set and its interrupt
// enabled.
inline bool timer_irq() { return (port0 & 0x01) && (timer.control & TCR_IRQ); }
// The IRQ line: the timer's, or a pending key or pointer event. It stays asserted until the
// flag is cleared, or the processor takes the event's interrupt.
inline bool irq_asserted() { return timer_irq() || TO_keypressed; }

}  // namespace ostra
