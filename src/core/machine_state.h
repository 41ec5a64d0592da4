// The emulated system as one struct of its chips' state structs, in the order of a state file's
// sections: what a save state holds, listed once. Taken from the running machine and put back
// into it whole; everything derived from it (the page pointers, the host palette, the frame
// buffer, the pointer's device) is rebuilt on the way in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/machine.h"
#include "core/media_slots.h"
#include "core/memory.h"
#include "core/rom_images.h"
#include "cpu/cpu.h"
#include "hw/cartridge.h"
#include "hw/io.h"
#include "hw/keyboard.h"
#include "hw/pointer.h"
#include "hw/sound.h"
#include "hw/timer.h"
#include "hw/video.h"

namespace ostra {

constexpr int SHA256_BYTES = 32;
constexpr int IO_COPIES = 0x40;  // cells 0x7C0-0x7FF of each monitor bank

// The six ROM images by their SHA-256, as they sit in their banks (hook patches included),
// leaving out the monitor cells that the machine itself writes: the I/O copies and the key cells.
struct RomIdentity {
    uint8_t sha256[ROM_IMAGES][SHA256_BYTES];
    template <class F>
    void visit(F &&f) { f("sha256", sha256); }
};

struct Pages {
    PageTable map;
    PageFlags flags;
    template <class F>
    void visit(F &&f) { f("map", map), f("flags", flags); }
};

struct RamBanks {
    uint8_t RAM[32][BANK_CELLS];
    template <class F>
    void visit(F &&f) { f("RAM", RAM); }
};

// The cartridge bank as the processor sees it (a T.2's page shown), and the T.2's state.
struct CartridgeBank {
    uint8_t EXT[BANK_CELLS];
    Cartridge t2;
    template <class F>
    void visit(F &&f) { f("EXT", EXT), f("t2", t2); }
};

// The I/O registers and their readable copies in both monitor banks.
struct IoPage {
    IoRegisters registers;
    uint8_t copies[2][IO_COPIES];
    template <class F>
    void visit(F &&f) { f("registers", registers), f("copies", copies); }
};

// The keyboard and the two operand cells of the patched monitor routine (monitor bank 1).
struct KeyboardInput {
    Keyboard keyboard;
    uint8_t key_cell, control_cell;
    template <class F>
    void visit(F &&f) { f("keyboard", keyboard), f("key_cell", key_cell), f("control_cell", control_cell); }
};

struct MachineState {
    RomIdentity roms;
    Cpu cpu;
    Pages pages;
    RamBanks ram;
    CartridgeBank cartridge;
    IoPage io;
    Mc6846Timer timer;
    Video video;
    KeyboardInput keyboard;
    Pointer pointer;
    Sound sound;
    Timebase timebase;
    MediaSlots media;
};

// The sections of a state file, each a name of four characters and the part it holds.
template <class S, class F>
void visit_sections(S &s, F &&f) {
    f("ROMS", s.roms);
    f("CPU ", s.cpu);
    f("PAGE", s.pages);
    f("RAM ", s.ram);
    f("CART", s.cartridge);
    f("IO  ", s.io);
    f("TIMR", s.timer);
    f("VIDE", s.video);
    f("KEYB", s.keyboard);
    f("PNTR", s.pointer);
    f("SOUN", s.sound);
    f("TIME", s.timebase);
    f("MEDI", s.media);
}

// The oldest format version a state file may have. Version 2 had no timer section: the
// MC6846's timer was not emulated, its registers only kept the bytes written to them.
constexpr uint32_t OLDEST_STATE_VERSION = 2;
// Whether a state of format `version` holds the section named `section`.
bool version_holds_section(uint32_t version, const char *section);
// The parts of a state of an older format version that it does not hold, made from the parts
// it does: version 2's timer from the copies of its registers, counting from the saved cycle.
void complete_older_state(MachineState &s, uint32_t version);

// The identity of the ROM images in the banks now.
void rom_identity(RomIdentity &roms);
// The running machine into s, and s into the running machine; media that cannot be opened are
// told in `problems`.
void capture_machine(MachineState &s);
void apply_machine(MachineState &s, std::vector<std::string> &problems);
// Every member holds a value that the machine itself can hold: registers of their width,
// indexes and colours in range, and each page showing a bank that its window can show (the
// cartridge space ROM, RAM or the cartridge, 0x4000 a half of RAM bank 0, 0x6000 RAM bank 1,
// 0xA000 a RAM bank, 0xE000 a monitor bank), flagged as video memory only where it shows RAM.
// False with "MEMBER is out of range (VALUE)".
bool machine_state_in_range(const MachineState &s, std::string &why);

}  // namespace ostra
