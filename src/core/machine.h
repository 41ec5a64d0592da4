// The machine's spine: start-up, the frame loop that keeps the processor in step with the
// video beam and raises the interrupts, and the cold reset.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "cpu/cpu.h"  // the processor's wait

namespace ostra {

constexpr uint32_t FRAME_CYCLES = 19968;  // 312 lines x 64 cycles

extern int vbl;                  // 50 Hz ticks since start-up: one per emulated frame
extern int exact;                // non-zero: each frame waits for the host's next 50 Hz tick
extern std::atomic<int> quit_requested;  // the window's close button was pressed

// Start-up, in the order main() performs it.
void print_banner();
// The six ROM images from a folder; prints "Manque le fichier :..." and returns false on a miss.
bool load_rom_images(const std::string &folder = "bios");
void patch_rom_hooks();
void start_machine();            // start-up for the settings of the run; exits on failure

void ColdReset();
void vblupdate();                // the 50 Hz tick, at the end of every emulated frame
void run_frame();                // one 19968-cycle frame of the frame loop
[[noreturn]] void quit_program(int status);

}  // namespace ostra
