// Processor writes into the I/O area 0xE7C0-0xE7FF: the MC6846 system port, the system and
// music-and-games MC6821 PIAs, the video gate array and the memory controller. Each write
// updates the register and the readable copy that both monitor banks keep at its offset.
#include "hw/io.h"

#include "cpu/cpu.h"
#include "hw/keyboard.h"
#include "hw/sound.h"
#include "hw/video.h"

namespace ostra {

namespace {

constexpr unsigned CAPS_LOCK = 0x400;       // kb_state: the host Caps Lock flag
constexpr unsigned PIA_OUTPUT = 0x04;       // MC6821 control bit 2: data address is the output
                                            // register, not the direction register

// One event of the sound ring, in the slot of the current 100-cycle stretch of the frame.
void sound_sample(int v) {
    if (!thomsound || soundbufsize <= 0) return;
    BSTORE[(cl * 200u / 20000u) % static_cast<unsigned>(soundbufsize)] = v;
}

// MC6821 output register write: only the bits programmed as outputs take the new value.
unsigned pia_output(unsigned out, unsigned ddr, unsigned v) {
    return ((v & ddr) | (out & ~ddr)) & 0xFF;
}

// MC6821 data address write: the output register when control bit 2 selects it, else the
// direction register, and the readable copy of the one written. True for the output register.
bool pia_data(unsigned &out, unsigned &ddr, unsigned cr, unsigned adr, unsigned v) {
    if (!(cr & PIA_OUTPUT)) {
        set_mirrored(ddr, adr, v);
        return false;
    }
    set_mirrored(out, adr, pia_output(out, ddr, v));
    return true;
}

// MC6821 control register write: bits 7-6 are the interrupt flags and are read-only.
unsigned pia_control(unsigned cr, unsigned v) { return (cr & 0xC0) | (v & 0x3F); }

// ---- memory controller and the banking it shares with the MC6846 port C

// Cartridge space 0x0000-0x3FFF (register 0xE7E6). RAM there shows its two 8 KB halves
// swapped; with RAM off it is the internal ROM or the cartridge.
void map_cartridge_space(unsigned v, bool rom_enabled) {
    if (v & 0x20) {
        cell *bank = RAM[v & 0x1F];
        map_pages(0, 2, bank, 0x2000);
        map_pages(2, 2, bank, 0x0000);
    } else {
        map_pages(0, 4, rom_enabled ? ROM[baROM] : EXT);
    }
    flag_video_pages();
    set_mirrored(GE7E6, IO_E7E6, v);
}

// RAM bank at 0xA000-0xDFFF (register 0xE7E5), in either banking mode.
void map_a000_window(unsigned v) {
    GE7E5 = v;
    map_pages(10, 4, RAM[v & 0x1F]);
    mirror(IO_E7E5, v);
    flag_video_pages();
}

// Compatible (TO7/70) banking: the system PIA's port B direction register picks the bank at
// 0xA000.
void compatible_banking() {
    int bank;
    switch (DDRB & 0xF8) {
        case 0x10: bank = 3; break;
        case 0xE0: bank = 4; break;
        case 0xA0: bank = 5; break;
        case 0x60: bank = 6; break;
        case 0x20: bank = 7; break;
        default: bank = 2; break;
    }
    map_pages(10, 4, RAM[bank]);
    flag_video_pages();
}

void memory_controller(unsigned ADR, unsigned OP) {
    switch (ADR) {
        case IO_E7E5: map_a000_window(OP); break;
        case IO_E7E6: map_cartridge_space(OP, PRC & 0x04); break;
        case IO_E7E7:
            // Bits 5 and 7 report the beam and belong to the frame loop.
            set_mirrored(GE7E7, IO_E7E7, (OP & 0x5F) | (GE7E7 & 0xA0));
            break;
    }
}

// ---- MC6846 system port

// Peripheral control: bit 3 drives the buzzer, bit 1 low is the keyboard handshake that
// also sets the Caps Lock LED from port C bit 3.
void write_CRC(unsigned OP) {
    CRC = OP;
    if (!(OP & 0x02) && !(PRC & 0x20)) {
        const bool led_off = PRC & 0x08;
        const bool caps = kb_state & CAPS_LOCK;
        if (led_off == caps) {
            kb_state ^= CAPS_LOCK;
            set_host_leds(kb_state);
        }
        set_mirrored(port0, IO_PORT0, port0 | 0x02);
    }
    if ((CRC & 0x08) != (mirrored(IO_CRC) & 0x08)) {
        sound_sample(CRC & 0x08 ? SOUND_BUZZER_ON : SOUND_BUZZER_OFF);
    }
    mirror(IO_CRC, CRC);
}

// Port C: video half of RAM bank 0 at 0x4000, monitor bank, internal ROM enable, keyboard.
void write_PRC(unsigned OP) {
    map_pages(4, 2, RAM[0], OP & 0x01 ? 0x2000 : 0x0000);
    map_pages(14, 2, MON[OP & 0x10 ? 1 : 0]);
    if (OP & 0x04) {
        map_cartridge_space(GE7E6, true);
    } else {
        // The cartridge, whatever 0xE7E6 says. It is never video memory: a page still flagged
        // from RAM shown there before would send processor writes into the cartridge image.
        map_pages(0, 4, EXT);
        flag_video_pages();
    }
    unsigned v = OP;
    if (OP & 0x20) {
        v = (v & ~0x08u) | (kb_state & CAPS_LOCK ? 0 : 0x08);
        if (!(PRC & 0x20)) set_mirrored(port0, IO_PORT0, port0 & ~0x02u);
    }
    // Bits 1 and 7 are inputs: the pointer drives bit 1, bit 7 keeps its reset level.
    set_mirrored(PRC, IO_PRC, (v & 0x7D) | (PRC & 0x82));
}

void mc6846(unsigned ADR, unsigned OP) {
    switch (ADR) {
        case IO_PORT0:
        case IO_STATUS: break;  // status: written only by the machine itself
        case IO_CRC: write_CRC(OP); break;
        case IO_PRC: write_PRC(OP); break;
        case IO_TCR:
        case IO_TMSB:
        case IO_TLSB: write_timer(ADR, OP, cl); break;
        default: mirror(ADR, OP); break;  // 0xE7C2: port C's direction register
    }
}

// ---- system MC6821 PIA (0xE7C8-0xE7CB)

void system_pia(unsigned ADR, unsigned OP) {
    switch (ADR) {
        case IO_PA: pia_data(ORA, DDRA, CRA, IO_PA, OP); break;
        case IO_PB:
            if (!pia_data(ORB, DDRB, CRB, IO_PB, OP) && !(GE7E7 & 0x10)) compatible_banking();
            break;
        // Unlike the other PIA, a control write leaves the data address's copy alone.
        case IO_CRA: set_mirrored(CRA, IO_CRA, pia_control(CRA, OP)); break;
        case IO_CRB: set_mirrored(CRB, IO_CRB, pia_control(CRB, OP)); break;
    }
}

// ---- music-and-games MC6821 PIA (0xE7CC-0xE7CF)

void games_pia(unsigned ADR, unsigned OP) {
    switch (ADR) {
        case IO_PA2: pia_data(ORA2, DDRA2, CRA2, IO_PA2, OP); break;
        case IO_PB2:
            // Bits 0-5 of the output register feed the 6-bit converter.
            if (pia_data(ORB2, DDRB2, CRB2, IO_PB2, OP)) sound_sample(SOUND_DAC | (ORB2 & 0x3F));
            break;
        // A control write switches which register the data address reads back.
        case IO_CRA2:
            set_mirrored(CRA2, IO_CRA2, pia_control(CRA2, OP));
            mirror(IO_PA2, CRA2 & PIA_OUTPUT ? ORA2 : DDRA2);
            break;
        case IO_CRB2:
            set_mirrored(CRB2, IO_CRB2, pia_control(CRB2, OP));
            mirror(IO_PB2, CRB2 & PIA_OUTPUT ? ORB2 : DDRB2);
            break;
    }
}

// ---- video gate array (0xE7DA-0xE7DD)

// Palette data: a colour is two bytes, green-red then blue; the second completes it. The
// pointer advances after each byte and the data address reads the entry it now points at.
void write_palette_data(unsigned OP) {
    const unsigned n = GE7DB;
    if (n & 1) {
        palette[n] = (OP & 0x0F) | 0xE0;
        SetColor(n / 2, palette[n] * 256 + palette[n - 1]);
    } else {
        palette[n] = OP & 0xFF;
    }
    set_mirrored(GE7DB, IO_E7DB, (n + 1) & 0x1F);
    mirror(IO_E7DA, palette[GE7DB]);
}

// Border colour and displayed RAM bank. A new displayed bank moves the video page flags of
// the banked windows and redraws the whole screen; what the windows show stays as mapped,
// by whichever banking mode mapped it.
void write_E7DD(unsigned OP) {
    if ((OP & 0x0F) != (GE7DD & 0x0F)) SetBorderColor(OP & 0x0F);
    if ((OP & 0xC0) != (GE7DD & 0xC0)) {
        GE7DD = OP;
        flag_video_pages();
        screen_refresh = -1;
    }
    set_mirrored(GE7DD, IO_E7DD, OP);
}

void gate_array(unsigned ADR, unsigned OP) {
    switch (ADR) {
        case IO_E7DA: write_palette_data(OP); break;
        case IO_E7DB:
            set_mirrored(GE7DB, IO_E7DB, OP & 0x1F);
            mirror(IO_E7DA, palette[GE7DB]);
            break;
        case IO_E7DC: SetGraphicMode(OP); break;  // stores GE7DC and its copy itself
        case IO_E7DD: write_E7DD(OP); break;
    }
}

}  // namespace

int read_mc6846(unsigned adr) {
    switch (adr & 0xFFFF) {
        case IO_PORT0:
        case IO_STATUS: return read_status(cl);
        case IO_TCR:
        case IO_TMSB:
        case IO_TLSB: return read_timer(adr & 0xFFFF, cl);
        default: return mirrored(adr & 0xFFFF);
    }
}

void hardware(unsigned ADR, unsigned OP) {
    ADR &= 0xFFFF;
    OP &= 0xFF;
    if (ADR < IO_FIRST || ADR > IO_LAST) return;  // monitor ROM
    if (ADR <= IO_MC6846_LAST) {
        mc6846(ADR, OP);
    } else if (ADR <= IO_CRB) {
        system_pia(ADR, OP);
    } else if (ADR <= IO_CRB2) {
        games_pia(ADR, OP);
    } else if (ADR >= IO_E7DA && ADR <= IO_E7DD) {
        gate_array(ADR, OP);
    } else if (ADR >= IO_E7E5 && ADR <= IO_E7E7) {
        memory_controller(ADR, OP);
    } else {
        mirror(ADR, OP);  // floppy controller 0xE7D0-0xE7D9 and the other plain registers
    }
}

}  // namespace ostra
