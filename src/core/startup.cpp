// Start-up of the emulator: banner, banks and tables, the six ROM images and their hook
// patches, the host devices, and the cold reset of the TO8.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/host_file.h"
#include "core/machine.h"
#include "core/rom_images.h"
#include "cpu/cpu.h"
#include "hw/io.h"
#include "hw/keyboard.h"
#include "hw/pointer.h"
#include "hw/sound.h"
#include "hw/video.h"
#include "ui/disassembler.h"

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

constexpr int TIMER_PERIOD = 23863;  // ticks of the 1193181 Hz clock: 50 Hz

}  // namespace

void print_banner() {
    std::printf("Ostra - Version alpha 0.7 Nov 1998\n\n");
    std::printf("Aide rapide: [ESC] Appel du menu / Activate menu\n");
    std::printf("             [F9] Menu des Options / Option Menu\n");
    std::printf("             [F10] Debogueur / Debugger\n\n");
    std::printf("Appuyez sur une touche / Hit any key!\n");
}

bool load_rom_images() {
    for (const RomImage &rom : rom_images) {
        const std::string name = std::string("bios/") + rom.file;
        FILE *f = open_for_reading(name.c_str());
        if (!f) {
            std::fprintf(stderr, "Manque le fichier :%s", name.c_str());
            return false;
        }
        std::vector<uint8_t> bytes(rom.length);
        const size_t count = std::fread(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        store_rom_image(rom, bytes.data(), count);
    }
    return true;
}

void patch_rom_hooks() {
    for (const HookPatch &p : hook_patches) {
        (*p.bank)[p.offset] = 0x02;
        if (p.rts) (*p.bank)[p.offset + 1] = 0x39;
    }
}

void start_timer() {
    install_timer();
    install_int_ex(vblupdate, TIMER_PERIOD);
}

namespace {

[[noreturn]] void no_display() {
    const char *why = allegro_error[0] ? allegro_error : "aucun affichage disponible";
    std::fprintf(stderr, "Impossible d'ouvrir la fenêtre 640x400 : %s\n", why);
    quit_program(1);
}

}  // namespace

void start_machine() {
    // Without a display the library can make no bitmap and start no timer or keyboard: the
    // program stops with a message, after the ROM images are known to be there.
    const bool host_ok = allegro_init() == 0;
    print_banner();
    std::fflush(stdout);
    setup_mem();
    setup_6809();
    setup_index();
    setup_desass();
    std::fflush(stdout);
    if (!load_rom_images()) std::exit(1);
    if (!host_ok) no_display();
    SetupGraph();
    InitPointer();
    InitKeyboard();
    patch_rom_hooks();
    cl = 0;
    vbl = 0;
    exact = -1;
    start_timer();
    install_keyboard();
    InstallKeyboard();
    init_thom_sound();
    SetGraphicMode(MODE_REOPEN);
    if (!display_is_open()) no_display();
    ColdReset();
    command = 0;
}

void ColdReset() {
    MAPPER[6][0x0FF] = 0;  // 0x60FF
    set_mirrored(port0, IO_PORT0, 0x80);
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
}

void quit_program(int status) {
    std::fflush(stdout);
    // Allegro shuts down at exit: no bitmap may outlive it.
    release_pen_pointer();
    release_graph();
    std::exit(status);
}

}  // namespace ostra
