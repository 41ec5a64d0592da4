// The machine's spine: the frame loop that keeps the processor in step with the video beam and
// raises the interrupts, and the cold reset.
#pragma once
#include <atomic>
#include <cstdint>

#include "cpu/cpu.h"  // the processor's wait

namespace ostra {

constexpr uint32_t FRAME_CYCLES = 19968;  // 312 lines x 64 cycles

// The machine's time base: the 50 Hz tick count, one per emulated frame, by which the
// 80-column switch-over is timed. (The MC6846's timer counts cycles of its own.)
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

void ColdReset();
void vblupdate();                // the 50 Hz tick, at the end of every emulated frame
void run_frame();                // one 19968-cycle frame of the frame loop
// What `command` asks for (a menu, the debugger, the quick slot's save or load), between two
// frames: the frame loop calls it, and so does a pause, which holds the frames.
void open_command();

}  // namespace ostra
