// The machine's spine: start-up, the frame loop that keeps the processor in step with the
// video beam and raises the interrupts, and the cold reset.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace ostra {

constexpr uint32_t FRAME_CYCLES = 19968;  // 312 lines x 64 cycles

// The processor's waits: while `wait` is non-zero no instruction runs, but the frame loop
// keeps its lines, beam bits and timer stretch, so time passes. CWAI has stacked the whole
// state and waits for an interrupt it accepts; SYNC waits for any interrupt request, masked
// or not. The wait lasts across frames until an interrupt ends it (or a reset).
constexpr int WAIT_CWAI = -1;
constexpr int WAIT_SYNC = 1;
extern int wait;
extern int vbl;                  // 50 Hz ticks since start-up: one per emulated frame
extern int exact;                // non-zero: each frame waits for the host's next 50 Hz tick
extern std::atomic<int> quit_requested;  // the window's close button was pressed

// Start-up, in the order main() performs it.
void print_banner();
// The folder of the six ROM images when no --bios is given.
constexpr const char *DEFAULT_BIOS = "bios";
// The six ROM images from a folder; prints "Manque le fichier :..." and returns false on a miss.
bool load_rom_images(const std::string &folder = DEFAULT_BIOS);
struct Settings;
// The firmware of the run into the ROM and monitor banks: the --bios folder, bios/ when it
// exists, else the built-in firmware; false after a missing image (the message printed).
bool load_firmware(const Settings &s);
void patch_rom_hooks();
void start_machine();            // start-up for the settings of the run; exits on failure

void ColdReset();
void vblupdate();                // the 50 Hz tick, at the end of every emulated frame
void follow_speed_setting();     // exact from the settings: paced unless unpaced
void run_frame();                // one 19968-cycle frame of the frame loop
[[noreturn]] void quit_program(int status);

}  // namespace ostra
