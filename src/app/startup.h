// Start-up of the emulator, in the order main() performs it: the banner, banks and tables, the
// firmware of the run (the TO8's ROM images or the built-in one) and its hooks, the media, the
// host's devices and captures, and the cold reset; and the way out of a run.
#pragma once
#include <string>

namespace ostra {

struct Settings;

void print_banner();
// The folder of the six ROM images when no --bios is given.
constexpr const char *DEFAULT_BIOS = "bios";
// The six ROM images from a folder; prints "Manque le fichier :..." and returns false on a miss
// (the message also in *message when given).
bool load_rom_images(const std::string &folder = DEFAULT_BIOS, std::string *message = nullptr);
// The firmware of the run into the ROM and monitor banks: the --bios folder, bios/ when it
// exists, else the built-in firmware; false after a missing image (the message printed, and
// in *message when given).
bool load_firmware(const Settings &s, std::string *message = nullptr);
void start_machine();            // start-up for the settings of the run; exits on failure
void follow_speed_setting();     // exact from the settings: paced unless unpaced
[[noreturn]] void quit_program(int status);

}  // namespace ostra
