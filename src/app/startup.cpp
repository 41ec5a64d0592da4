// Start-up of the emulator: banner, banks and tables, the six ROM images and their hook
// patches, the media, the host's devices and captures, then the machine's cold reset.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/builtin_firmware.h"
#include "app/captures.h"
#include "app/front_ends.h"
#include "app/media.h"
#include "app/savestate.h"
#include "app/settings.h"
#include "app/start_refusal.h"
#include "app/startup.h"
#include "base/host_file.h"
#include "core/hooks.h"
#include "core/host.h"
#include "core/machine.h"
#include "core/rom_images.h"
#include "cpu/cpu.h"
#include "hw/io.h"
#include "hw/keyboard.h"
#include "hw/pointer.h"
#include "hw/sound.h"
#include "hw/video.h"
#include "ui/disassembler.h"
#include "ui/window_texts.h"

namespace ostra {

void print_banner() {
    std::printf("Ostra - Version alpha 0.7 Nov 1998\n\n");
    std::printf("Aide rapide: [ESC] Appel du menu / Activate menu\n");
    std::printf("             [F9] Menu des Options / Option Menu\n");
    std::printf("             [F10] Debogueur / Debugger\n\n");
    std::printf("Appuyez sur une touche / Hit any key!\n");
    std::printf("ostra: version %s\n", OSTRA_VERSION);
}

bool load_rom_images(const std::string &folder, std::string *message) {
    for (const RomImage &rom : rom_images) {
        const std::string name = folder + "/" + rom.file;
        FileRefusal why;
        FILE *f = open_for_reading(name.c_str(), &why);
        if (!f) {
            // A folder or a pipe in place of an image is named as missing, with what it is.
            std::string missing = "Manque le fichier :" + name;
            if (why != FileRefusal::cannot_open) missing += std::string(" (") + refusal_text(why) + ")";
            std::fprintf(stderr, "%s\n", missing.c_str());
            if (message) *message = missing;
            return false;
        }
        std::vector<uint8_t> bytes(rom.length);
        const size_t count = std::fread(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        store_rom_image(rom, bytes.data(), count);
    }
    return true;
}

// Where the machine's firmware comes from: the built-in one when asked for; else the six ROM
// images of the --bios folder, or of bios/ when that folder is there; else the built-in one,
// with a line that says so and where the TO8's own images would go.
bool load_firmware(const Settings &s, std::string *message) {
    std::error_code no_throw;
    const bool builtin = s.builtin_firmware ||
                         (s.bios.empty() && !std::filesystem::is_directory(DEFAULT_BIOS, no_throw));
    if (!builtin) return load_rom_images(s.bios.empty() ? DEFAULT_BIOS : s.bios, message);
    if (!s.builtin_firmware)
        std::printf("ostra: no bios/ folder: starting Ostra's built-in firmware (put the six TO8 ROM images in bios/ "
                    "to run TO8 software)\n");
    std::fflush(stdout);
    load_builtin_firmware();
    return true;
}

void start_machine() {
    Host &h = host();
    h.init_library();
    // Headless runs are read by scripts: there standard output carries only what the run
    // reports, unless --verbose asks for the start-up lines of a window run.
    const bool tell = !settings.headless || settings.verbose;
    if (tell) print_banner();
    std::fflush(stdout);
    setup_mem(tell);
    setup_6809();
    setup_index();
    setup_desass();
    std::fflush(stdout);
    std::string missing;
    if (!load_firmware(settings, &missing)) {
        show_start_refusal(french::in_french(missing));
        std::exit(1);
    }
    // Without a display the window's library can make no bitmap and start no timer or
    // keyboard: the program stops with a message, after the ROM images are known to be there.
    if (!h.start_devices()) {
        show_start_refusal(french::NO_WINDOW);
        std::exit(1);
    }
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
    if (!h.screen_ready()) {
        show_start_refusal(french::NO_WINDOW);
        quit_program(1);
    }
    ColdReset();
    screen_refresh = -1;  // the first frame shows the whole of video memory, as the gate array
    command = 0;
    // A state refused is told before any capture is made: the run writes nothing.
    if (!settings.load_state.empty() && !load_state_and_tell(settings.load_state)) quit_program(1);
    if (!start_captures(settings)) quit_program(1);
    catch_quit_signals();
}

void follow_speed_setting() { exact = settings.unpaced ? 0 : -1; }

void quit_program(int status) {
    status = finish_captures(status);
    std::fflush(stdout);
    // Allegro shuts down at exit: no bitmap may outlive it.
    release_pen_pointer();
    release_graph();
    std::exit(status);
}

}  // namespace ostra
