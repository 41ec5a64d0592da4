// The frame loop: 312 lines of 64 cycles, the beam bits of 0xE7E7, the IRQ line, the
// end-of-frame sound and pacing, and the menus and debugger between frames. The processor
// runs in straight stretches up to the next event: the cycle at which the MC6846's timer
// raises IRQ, the frame's own steps (the picture's first and last line, the end of the frame);
// the line bit's changes in between are made by the instruction loops themselves (beam_at). Time is the frame count: the
// 50 Hz tick vbl advances once per emulated frame, and the host only paces frames to real
// time (when real-time speed is on). The host's own timeline (its script, --frames) counts
// the frames this run has made, whatever vbl a restored state brought.
#include "core/breakpoint.h"
#include "core/host.h"
#include "core/machine.h"
#include "core/step.h"
#include "cpu/cpu.h"
#include "hw/io.h"
#include "hw/keyboard.h"
#include "hw/pointer.h"
#include "hw/sound.h"
#include "hw/video.h"

namespace ostra {

Timebase timebase;
int exact = -1;
std::atomic<int> quit_requested;

int frames_run;
int bkpt_pc = -1;

namespace {

// Lines are 12 cycles of left border, 40 of picture (beam bit 5 set) and 12 of right border.
constexpr uint32_t LINE_SIDE = 12;
constexpr uint32_t LINE_PICTURE = 40;
constexpr uint32_t LINE_CYCLES = LINE_SIDE + LINE_PICTURE + LINE_SIDE;
constexpr uint32_t NO_BEAM_CHANGE = UINT32_MAX;

void set_beam(unsigned bits) { set_mirrored(GE7E7, IO_E7E7, GE7E7 | bits); }
void clear_beam(unsigned bits) { set_mirrored(GE7E7, IO_E7E7, GE7E7 & ~bits); }

// The span of lines being run: its end, and whether the line bit's next change sets it (the
// picture's part of a line starts) or clears it.
uint32_t lines_end;
bool picture_next;

}  // namespace

uint32_t beam_at = NO_BEAM_CHANGE;

// Every change of the line bit due by `now`, in turn; past the span's last line, none.
void beam_reached(uint32_t now) {
    do {
        if (picture_next) {
            set_beam(0x20);
            beam_at += LINE_PICTURE;
        } else {
            clear_beam(0x20);
            beam_at += LINE_SIDE + LINE_SIDE;
            if (beam_at >= lines_end) beam_at = NO_BEAM_CHANGE;
        }
        picture_next = !picture_next;
    } while (now >= beam_at);
}

namespace {

// The IRQ line, looked at between two stretches whenever something may have changed it or
// the I mask: a time-out, a timer access, a new wait, I cleared, a key or pointer event.
// Asserted, it interrupts the processor when the I mask is clear: the entry acknowledges a
// key's or the pointer's request, while the timer's flag stays until the program clears it
// (its interrupt is taken again after RTI otherwise). With I set the request waits for an
// instruction that clears I; a SYNC wait ends either way. A halted processor hears nothing
// but a reset.
void interrupt_check() {
    if (!irq_asserted() || wait == WAIT_HALT) return;
    getcc();
    if (!(CC & 0x10)) {
        TO_keypressed = 0;
        IRQ();
    } else if (wait == WAIT_SYNC) {
        wait = 0;
    }
}

// Whether this frame's loops check the breakpoint before each instruction: chosen at the
// start of the frame, after the debugger that F10 opened there, so that a breakpoint set in
// it stops the machine in this very frame. The debugger that a breakpoint opens runs inside a
// frame that checks, so a breakpoint set there stops the machine at once too.
bool watch_breakpoint;

// The events due before a stretch: the timer's time-outs by now, then the IRQ line; the next
// attention at the timer's next IRQ cycle (always past the cycle its time-outs were brought
// up to), unless taking an interrupt asked for it sooner.
[[gnu::noinline]] void attend_events() {
    timer_reached(cl);
    attend_at = timer_irq_cycle;
    interrupt_check();
}

// Runs the processor up to `target` in stretches, each up to the next event: the target, or
// the cycle at which the timer raises IRQ. A stretch that an instruction ended early comes
// back here at once. Its instruction loops start at the same place of a cache line whatever
// the code before them: where they fell otherwise, the same host instructions ran up to 13%
// slower (measured on the headless benchmark).
[[gnu::aligned(64)]] void run_to(uint32_t target) {
    for (;;) {
        if (__builtin_expect(cl >= beam_at, 0)) beam_reached(cl);
        if (__builtin_expect(cl >= attend_at, 0)) attend_events();
        const uint32_t stop = attend_at < target ? attend_at : target;
        if (watch_breakpoint)
            run_instructions<true>(stop);
        else
            run_instructions<false>(stop);
        // cl read afresh below, so that the stretch's loop keeps no copy of it for this test
        // (a copy cost a host instruction per emulated one).
        asm volatile("" ::: "memory");
        if (__builtin_expect(cl >= target, 1)) {
            if (cl >= beam_at) beam_reached(cl);
            return;
        }
    }
}

void run_cycles(uint32_t n, uint32_t *exact_cl) {
    *exact_cl += n;
    run_to(*exact_cl);
}

// Lines in one stretch but for the timer's events: the line bit is set 12 cycles into each
// line and cleared 40 cycles later, at the first instruction boundary at or past each of those
// cycles, as if the processor ran up to each one in turn (the instruction loops make the
// change, beam_reached).
void Run6809AndSyncOnVideo(int number_of_lines, uint32_t *exact_cl) {
    const uint32_t start = *exact_cl;
    lines_end = start + number_of_lines * LINE_CYCLES;
    picture_next = true;
    beam_at = start + LINE_SIDE;
    run_cycles(lines_end - start, exact_cl);
    beam_at = NO_BEAM_CHANGE;
}

// The visible area while a full redraw is due: each line redraws 40 bytes of the screen,
// two per 2-cycle slice, in step with the beam.
void RedrawVisibleArea(uint32_t *exact_cl) {
    unsigned vram_addr = 0x4000;
    for (int line = 0; line < 200; line++) {
        run_cycles(LINE_SIDE, exact_cl);
        set_beam(0x20);
        for (int i = 0; i < 20; i++) {
            fdraw(vram_addr++, FDRAW_REDRAW);
            fdraw(vram_addr++, FDRAW_REDRAW);
            run_cycles(2, exact_cl);
        }
        clear_beam(0x20);
        run_cycles(LINE_SIDE, exact_cl);
    }
}

// What is typed and clicked in a menu or the debugger is the dialog's, not the TO8's (the
// Escape that closes the debugger would otherwise reach the machine and open the main menu):
// the keyboard and pointer are taken first, before the pause, which drops what was typed for
// the dialog and not yet delivered. The sound is silent rather than the last 80 ms looping
// while the dialog is open. Between two frames the keyboard and pointer are then installed
// afresh, as the monitor expects after a menu.
void hand_host_to(Dialog dialog) {
    ShutDownKeyboard();
    ShutDownPointer();
    CLEAR_SOUND();
    host().run_dialog(dialog);
    InstallPointer(3);
    InstallKeyboard();
}

bool host_holds_key(int allegro_key) { return host().holds_key(allegro_key); }

}  // namespace

void open_command() {
    switch (command) {
        case 2: hand_host_to(Dialog::options_menu); break;
        case 3:
            hand_host_to(Dialog::debugger);
            resume_past_breakpoint();
            break;
        case 4:
        case 5: {
            // F5 and F6 save and load between two frames, the keys kept from the TO8; a dialog
            // opens only to tell what went wrong.
            const bool save = command == 4;
            command = 0;
            if (!host().quick_state(save)) hand_host_to(Dialog::state_problem);
            break;
        }
        default: hand_host_to(Dialog::main_menu); break;
    }
}

// A breakpoint stops the machine in the middle of a frame, inside an instruction loop. The
// debugger takes the keyboard and pointer as between frames, and gives them back with every
// register and cell as the breakpoint found them: nothing is reinstalled, and the frame's
// sound events so far stay in the ring. What the host let go of meanwhile is let go for the
// TO8 by events of the frames that follow.
void breakpoint_reached() {
    catch_up_timer(cl);  // the copies of its counter, which the debugger shows, as they stand
    ShutDownKeyboard();
    ShutDownPointer();
    silence_sound();
    host().run_dialog(Dialog::debugger);
    Host &h = host();
    ResumePointer(h.held_buttons(), h.pointer_x(), h.pointer_y());
    ResumeKeyboard(host_holds_key);
}

void vblupdate() { vbl++; }

void run_frame() {
    host().poll_input(frames_run);
    const int status = pending_quit();
    if (status >= 0) host().end_run(status);
    pollKeyEvent();
    if (command) open_command();
    watch_breakpoint = bkpt_pc >= 0;
    attend_at = 0;  // a key, a restored state, the debugger: the frame looks afresh

    uint32_t exact_cl = 0;
    Run6809AndSyncOnVideo(50, &exact_cl);  // top border
    set_beam(0x80);
    if (screen_refresh) {
        screen_refresh = 0;
        RedrawVisibleArea(&exact_cl);
    } else {
        Run6809AndSyncOnVideo(200, &exact_cl);
    }
    host().present_frame();
    // The pointer's events right after the copy to the screen, so that the light-pen cross
    // drawn for them shows until the next copy instead of being overwritten at once.
    pollPointerEvent();
    attend_at = 0;
    clear_beam(0x80);
    Run6809AndSyncOnVideo(50, &exact_cl);  // bottom border
    // 0: none pending.
    if (mode80_vbl && vbl - mode80_vbl >= 0) SetGraphicMode(MODE_SWITCH80);

    run_to(FRAME_CYCLES);
    cl -= FRAME_CYCLES;
    timer_frame_ended(FRAME_CYCLES);

    CALC_SOUND();
    if (exact) host().pace();
    vblupdate();
    frames_run++;
    host().hand_sound_block();
}

}  // namespace ostra
