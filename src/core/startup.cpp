// Start-up of the emulator: banner, banks and tables, the six ROM images and their hook
// patches, the media, the host's devices and captures, and the cold reset of the TO8.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/builtin_firmware.h"
#include "core/captures.h"
#include "core/host.h"
#include "core/host_file.h"
#include "core/machine.h"
#include "core/media.h"
#include "core/rom_images.h"
#include "core/savestate.h"
#include "core/settings.h"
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

}  // namespace

void print_banner() {
    std::printf("Ostra - Version alpha 0.7 Nov 1998\n\n");
    std::printf("Aide rapide: [ESC] Appel du menu / Activate menu\n");
    std::printf("             [F9] Menu des Options / Option Menu\n");
    std::printf("             [F10] Debogueur / Debugger\n\n");
    std::printf("Appuyez sur une touche / Hit any key!\n");
}

bool load_rom_images(const std::string &folder) {
    for (const RomImage &rom : rom_images) {
        const std::string name = folder + "/" + rom.file;
        FileRefusal why;
        FILE *f = open_for_reading(name.c_str(), &why);
        if (!f) {
            // A folder or a pipe in place of an image is named as missing, with what it is.
            std::fprintf(stderr, "Manque le fichier :%s", name.c_str());
            if (why != FileRefusal::cannot_open) std::fprintf(stderr, " (%s)", refusal_text(why));
            std::fputc('\n', stderr);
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

// Where the machine's firmware comes from: the built-in one when asked for; else the six ROM
// images of the --bios folder, or of bios/ when that folder is there; else the built-in one,
// with a line that says so and where the TO8's own images would go.
bool load_firmware(const Settings &s) {
    std::error_code no_throw;
    const bool builtin = s.builtin_firmware ||
                         (s.bios.empty() && !std::filesystem::is_directory(DEFAULT_BIOS, no_throw));
    if (!builtin) return load_rom_images(s.bios.empty() ? DEFAULT_BIOS : s.bios);
    if (!s.builtin_firmware)
        std::printf("No bios/ folder: starting Ostra's built-in firmware (put the six TO8 ROM images in bios/ "
                    "to run TO8 software)\n");
    std::fflush(stdout);
    load_builtin_firmware();
    return true;
}

void start_machine() {
    Host &h = host();
    h.init_library();
    print_banner();
    std::fflush(stdout);
    setup_mem();
    setup_6809();
    setup_index();
    setup_desass();
    std::fflush(stdout);
    if (!load_firmware(settings)) std::exit(1);
    // Without a display the window's library can make no bitmap and start no timer or
    // keyboard: the program stops with a message, after the ROM images are known to be there.
    if (!h.start_devices()) std::exit(1);
    SetupGraph();
    InitPointer();
    InitKeyboard();
    patch_rom_hooks();
    insert_media(settings);
    cl = 0;
    vbl = 0;
    follow_speed_setting();
    InstallKeyboard();
    SetGraphicMode(MODE_REOPEN);
    if (!h.screen_ready()) quit_program(1);
    ColdReset();
    screen_refresh = -1;  // the first frame shows the whole of video memory, as the gate array
    command = 0;
    // A state refused is told before any capture is made: the run writes nothing.
    if (!settings.load_state.empty() && !load_state_and_tell(settings.load_state)) quit_program(1);
    if (!start_captures(settings)) quit_program(1);
    catch_quit_signals();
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
    wait = 0;  // a reset ends CWAI's and SYNC's waits
}

void quit_program(int status) {
    status = finish_captures(status);
    std::fflush(stdout);
    // Allegro shuts down at exit: no bitmap may outlive it.
    release_pen_pointer();
    release_graph();
    std::exit(status);
}

}  // namespace ostra
