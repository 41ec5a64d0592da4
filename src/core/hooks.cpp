// The ROM hooks: start-up plants the opcode 0x02 over ROM routines that the emulator serves on
// the host (disks, cassette, pointer, two display switches); TRAP lands here with PC one past
// the 0x02. Where the 0x02 replaced an instruction's opcode rather than a whole routine, the
// hook ends by executing that instruction, so the routine goes on behind it.
#include "core/hooks.h"

#include "core/memory.h"
#include "cpu/cpu.h"
#include "cpu/handlers.h"
#include "hw/cassette.h"
#include "hw/disk.h"
#include "hw/io.h"
#include "hw/pointer.h"
#include "hw/video.h"

namespace ostra {

namespace {

// The ROM routines that the emulator serves itself: 0x02 (the hook opcode) over their first
// byte, followed by RTS where the hook does the whole routine.
struct HookPatch {
    cell **bank;
    int offset;
    bool rts;
};

const HookPatch hook_patches[] = {
    {&MON[0], 0x0FE, true},    // 0xE0FE disk controller initialisation
    {&MON[0], 0x177, true},    // 0xE177 sector write
    {&MON[0], 0x3A7, true},    // 0xE3A7 sector read
    {&MON[0], 0x1A59, true},   // 0xFA59 cassette operation
    {&MON[0], 0x1CF4, false},  // 0xFCF4 palette pointer advance (over ANDB direct)
    {&MON[1], 0x1429, true},   // 0xF429 pointer position to the monitor
    {&ROM[3], 0x3159, false},  // 0x3159 pointer selection (over LDX immediate)
    {&ROM[3], 0x337D, true},   // 0x337D pointer position to registers
    {&ROM[3], 0x3579, false},  // 0x3579 recoloured 40 columns off (over TST extended)
    {&ROM[3], 0x3685, false},  // 0x3685 recoloured 40 columns on (over LDA immediate)
    {&ROM[3], 0x3F96, true},   // 0x3F96 pointer position to registers
};

// Monitor variables in system RAM (0x6000-0x9FFF is always RAM bank 1).
constexpr unsigned K7_OPCODE = 0x6029;       // cassette operation asked for
constexpr unsigned K7_STATUS = 0x602A;       // cassette status answered
constexpr unsigned POINTER_CHOICE = 0x6074;  // bit 7: mouse, clear: light pen
constexpr unsigned POINTER_Y = 0x60D6;       // pointer position, Y then X, high bytes first
constexpr unsigned POINTER_X = 0x60D8;

cell &system_ram(unsigned adr) { return MAPPER[adr >> 12][adr & 0xFFF]; }

void put_word(unsigned adr, int v) {
    system_ram(adr) = (v / 256) & 0xFF;
    system_ram(adr + 1) = (v % 256) & 0xFF;
}

// Success to the ROM: the carry alone is cleared, Z (the low byte of res) stays.
void clear_carry() { res &= ~0x100; }
void set_carry() { res |= 0x100; }

// The cassette operation at K7_OPCODE: 1 asks for the reader (status 1), 2 reads the next byte
// into B, 8 writes B onto the recording cassette (status 0, or carry set with the reason).
void cassette() {
    switch (system_ram(K7_OPCODE) & 0xFF) {
        case 1: system_ram(K7_STATUS) = 1; break;
        case 2: {
            const int c = k7_read_byte();
            if (c >= 0) B = c;  // an empty reader leaves B as it was
            break;
        }
        case 8: {
            const int status = k7_write_byte(B);
            system_ram(K7_STATUS) = status;
            if (status != K7_WRITTEN) return set_carry();
            break;
        }
        default: system_ram(K7_STATUS) = 0x10; break;
    }
    clear_carry();
}

// The host pointer as the ROM counts it in the current mode: 80 columns (640 pixels wide)
// halves Y, the two 160-pixel-wide modes halve X.
struct Position {
    int x, y;
};
Position pointer_position() {
    Position p{pointer_x(), pointer_y()};
    if (GE7DC == MODE_80COL) p.y /= 2;
    if (GE7DC == MODE_OVERLAY4 || GE7DC == MODE_BITMAP16) p.x /= 2;
    return p;
}

void position_to_monitor() {
    const Position p = pointer_position();
    put_word(POINTER_Y, p.y);
    put_word(POINTER_X, p.x);
    set_mirrored(port0, IO_PORT0, port0 | 0x80);  // a position is ready
}

void position_to_registers() {
    const Position p = pointer_position();
    X = p.x;
    Y = p.y;
    clear_carry();
}

void pointer_selection() {
    InstallPointer((system_ram(POINTER_CHOICE) & 0x80) ? 1 : 2);
    LDXi();
}

// The monitor's palette loop writes 0xE7DA to step the palette pointer: writing back the
// visible byte keeps the colour and moves the pointer on.
void palette_advance() {
    ANDBd();
    hardware(IO_E7DA, MON[0][IO_E7DA - 0xE000] & 0xFF);
}

// The recoloured 40-column mode has a code that no write of 0xE7DC gives, so the next write of
// the mode register always switches the display.
void recoloured_off() {
    GE7DC = MODE_ATTRIBUTE;
    TSTe();
}
void recoloured_on() {
    GE7DC = MODE_RECOLOURED40;
    LDAi();
}

}  // namespace

void patch_rom_hooks() {
    for (const HookPatch &p : hook_patches) {
        (*p.bank)[p.offset] = 0x02;
        if (p.rts) (*p.bank)[p.offset + 1] = 0x39;
    }
}

bool hook_site(unsigned adr) {
    const cell *c = &MAPPER[(adr >> 12) & 0xF][adr & 0xFFF];
    for (const HookPatch &p : hook_patches)
        if (c == *p.bank + p.offset) return true;
    return false;
}

void perif() {
    switch (PC & 0xFFFF) {
        case 0xE0FF: InitDiskCtrl(); break;
        case 0xE178: WriteSector(); break;
        case 0xE3A8: ReadSector(); break;
        case 0xFA5A: cassette(); break;
        case 0xFCF5: palette_advance(); break;
        case 0xF42A: position_to_monitor(); break;
        case 0x315A: pointer_selection(); break;
        case 0x337E:
        case 0x3F97: position_to_registers(); break;
        case 0x357A: recoloured_off(); break;
        case 0x3686: recoloured_on(); break;
        default: break;  // no hook here: the next byte runs as an opcode
    }
}

}  // namespace ostra
