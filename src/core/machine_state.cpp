// The machine's state taken whole from the running machine and put back into it.
#include "core/machine_state.h"

#include <nettle/sha2.h>

#include <algorithm>
#include <cstring>

namespace ostra {

namespace {

// Monitor banks start at 0xE000, so this cell is address 0xE7C0.
constexpr int IO_COPY_CELL = 0x7C0;

// A register's readable copy in a state's copies of monitor bank 0.
unsigned copy_in(const MachineState &s, unsigned adr) { return s.io.copies[0][adr - IO_FIRST]; }

// Keeps only the low eight bits of each cell, so a cell put back by bytes_to_cells holds 0 to 255.
void cells_to_bytes(const cell *from, uint8_t *to, int n) {
    for (int i = 0; i < n; i++) to[i] = from[i] & 0xFF;
}

void bytes_to_cells(const uint8_t *from, cell *to, int n) { std::copy(from, from + n, to); }

}  // namespace

void rom_identity(RomIdentity &roms) {
    for (int i = 0; i < ROM_IMAGES; i++) {
        const RomImage &rom = rom_images[i];
        std::vector<uint8_t> bytes(rom.length);
        cells_to_bytes(*rom.bank, bytes.data(), rom.length);
        for (int k = 0; k < 2; k++) {
            // The zeroing touches the byte copy, not the bank, so the same ROM gives the same
            // digest whatever the machine has written there. A monitor image must be at least
            // 0x800 bytes long for the fill to stay inside the copy.
            if (*rom.bank != MON[k]) continue;
            std::fill_n(bytes.begin() + IO_COPY_CELL, IO_COPIES, 0);
            if (k == 1) bytes[KEY_CELL] = bytes[CONTROL_CELL] = 0;
        }
        sha256_ctx ctx;
        sha256_init(&ctx);
        sha256_update(&ctx, bytes.size(), bytes.data());
        sha256_digest(&ctx, SHA256_BYTES, roms.sha256[i]);
    }
}

void capture_machine(MachineState &s) {
    rom_identity(s.roms);
    s.cpu = cpu;
    s.pages = {memory_map, page_flags};
    for (int b = 0; b < 32; b++) cells_to_bytes(RAM[b], s.ram.RAM[b], BANK_CELLS);
    cells_to_bytes(EXT, s.cartridge.EXT, BANK_CELLS);
    s.cartridge.t2 = cartridge;
    s.io.registers = io;
    for (int k = 0; k < 2; k++) cells_to_bytes(MON[k] + IO_COPY_CELL, s.io.copies[k], IO_COPIES);
    s.timer = timer;
    s.video = video;
    s.keyboard = {keyboard, uint8_t(MON[1][KEY_CELL]), uint8_t(MON[1][CONTROL_CELL])};
    s.pointer = pointer;
    s.sound = sound;
    s.timebase = timebase;
    s.media = media_in_slots();
}

void apply_machine(MachineState &s, std::vector<std::string> &problems) {
    cpu = s.cpu;
    memory_map = s.pages.map;
    page_table_changed();
    page_flags = s.pages.flags;
    find_plain_pages();
    for (int b = 0; b < 32; b++) bytes_to_cells(s.ram.RAM[b], RAM[b], BANK_CELLS);
    bytes_to_cells(s.cartridge.EXT, EXT, BANK_CELLS);
    cartridge = s.cartridge.t2;
    io = s.io.registers;
    for (int k = 0; k < 2; k++) bytes_to_cells(s.io.copies[k], MON[k] + IO_COPY_CELL, IO_COPIES);
    flag_video_pages();  // as the banks and the displayed bank say (older states left out 6-9)
    timer = s.timer;
    video = s.video;
    keyboard = s.keyboard.keyboard;
    MON[1][KEY_CELL] = s.keyboard.key_cell;
    MON[1][CONTROL_CELL] = s.keyboard.control_cell;
    pointer = s.pointer;
    sound = s.sound;
    timebase = s.timebase;
    put_media_in_slots(s.media, problems);
    // A T.2's other pages are its file's: read again, or the page shown stays for good.
    if (cartridge.t2 && !s.media.m7.empty() && !reload_t2_pages(s.media.m7))
        problems.push_back("cartridge " + s.media.m7 + ": its pages cannot be read again; it keeps page " +
                           std::to_string(cartridge.page));
    // What follows from the state rather than being part of it.
    BSTORE = B1;
    timer_restored();
    pointer_restored();
    set_host_leds(kb_state);
    video_restored();
}

bool version_holds_section(uint32_t version, const char *section) {
    return version > 2 || std::memcmp(section, "TIMR", 4) != 0;
}

void complete_older_state(MachineState &s, uint32_t version) {
    if (version > 2) return;
    // The control and the latch as last written, the counter loaded from the latch at the
    // state's cycle, the flag (whatever the status copy held) cleared.
    Mc6846Timer &t = s.timer;
    t = {};
    t.control = copy_in(s, IO_TCR);
    t.latch = t.counter = copy_in(s, IO_TMSB) << 8 | copy_in(s, IO_TLSB);
    t.msb_buffer = copy_in(s, IO_TMSB);
    t.lsb_buffer = copy_in(s, IO_TLSB);
    t.at = static_cast<int>(s.cpu.cl);
    s.io.registers.port0 &= ~0x01u;
    for (auto &copies : s.io.copies) copies[IO_PORT0 - IO_FIRST] &= ~0x01u;
}

}  // namespace ostra
