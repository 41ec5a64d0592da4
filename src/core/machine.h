// The machine's spine: start-up, the frame loop that keeps the processor in step with the
// video beam and raises the interrupts, and the cold reset.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "cpu/cpu.h"  // the processor's wait

namespace ostra {

constexpr uint32_t FRAME_CYCLES = 19968;  // 312 lines x 64 cycles

// The machine's time base: the 50 Hz tick count, one per emulated frame, from which the frame
// loop times the MC6846's interrupt (with the divisor in 0xE7C7) and the 80-column switch-over.
struct Timebase {
    int vbl;  // 50 Hz ticks since start-up

    template <class F>
    constexpr void visit(F &&f) { f("vbl", vbl); }
};
STATE_LISTS_EVERY_MEMBER(Timebase);

extern Timebase timebase;
inline int &vbl = timebase.vbl;
extern int exact;                // non-zero: each frame waits for the host's next 50 Hz tick
extern std::atomic<int> quit_requested;  // the window's close button was pressed
extern int frames_run;           // frames made by this run (the script's and --frames' timeline)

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
