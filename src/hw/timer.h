// The MC6846's programmable timer: a 16-bit counter that counts E cycles (or E / 8) down from
// a latch, sets the timer flag of the composite status register (0xE7C0 bit 0) when it passes
// zero and then asserts IRQ while its interrupt is enabled. The counter is not stepped cycle
// by cycle: it keeps the value it had at a known cycle and is brought up to date whenever the
// processor reads or writes the timer and at the end of each frame, and it tells the frame
// loop the cycle at which it next raises IRQ, so that the loop runs straight up to it.
#pragma once
#include <cstdint>

#include "base/state_fields.h"

namespace ostra {

constexpr unsigned IO_TCR = 0xE7C5;   // MC6846: timer control
constexpr unsigned IO_TMSB = 0xE7C6;  // MC6846: timer latch (write), counter (read), high byte
constexpr unsigned IO_TLSB = 0xE7C7;  // MC6846: timer latch (write), counter (read), low byte

// Timer control register bits.
constexpr unsigned TCR_PRESET = 0x01;   // the counter held at the latch, the flag cleared
constexpr unsigned TCR_E_CLOCK = 0x02;  // counts E (else the CTC input, which nothing drives)
constexpr unsigned TCR_DIV8 = 0x04;     // one decrement every 8 clocks
constexpr unsigned TCR_MODE = 0x38;     // operating mode
constexpr unsigned TCR_IRQ = 0x40;      // the flag asserts IRQ

// The timer's state; its flag is bit 0 of the composite status register (io.port0).
struct Mc6846Timer {
    unsigned control;     // the timer control register as written
    unsigned latch;       // loaded into the counter at each initialisation and time-out
    unsigned msb_buffer;  // the byte written to 0xE7C6, latched with the next 0xE7C7 write
    unsigned lsb_buffer;  // the counter's low byte, held when its high byte is read
    unsigned counter;     // the counter at cycle `at`
    unsigned prescaler;   // clocks counted towards the next decrement at cycle `at` (0-7)
    int timed_out;        // the count has passed zero since its initialisation
    int status_read;      // the status was read with the flag set: a counter read clears it
    int at;               // the cycle of the current frame at which counter and prescaler hold

    template <class F>
    constexpr void visit(F &&f) {
        f("control", control), f("latch", latch), f("msb_buffer", msb_buffer);
        f("lsb_buffer", lsb_buffer), f("counter", counter), f("prescaler", prescaler);
        f("timed_out", timed_out), f("status_read", status_read), f("at", at);
    }
};
STATE_LISTS_EVERY_MEMBER(Mc6846Timer);

extern Mc6846Timer timer;

// The cycle of the current frame at which the counter next passes zero with the flag clear and
// its interrupt enabled, so that IRQ rises there; NO_TIMER_IRQ when it will not. Derived from
// the timer's state (never saved): every change of it reckons the cycle again.
constexpr uint32_t NO_TIMER_IRQ = UINT32_MAX;
extern uint32_t timer_irq_cycle;

// The chip's RESET: preset, latch and counter 0xFFFF, the flag cleared.
void reset_timer();
// The processor's accesses to 0xE7C5-0xE7C7 at cycle `now`, and its read of the composite
// status (0xE7C0 or 0xE7C4), which the flag's clearing sequence begins with.
unsigned read_timer(unsigned adr, uint32_t now);
void write_timer(unsigned adr, unsigned v, uint32_t now);
unsigned read_status(uint32_t now);
// Brings the counter up to cycle `now`, setting the flag at a time-out.
void catch_up_timer(uint32_t now);
// The time-outs due by cycle `now` act: the frame loop calls it before each stretch.
inline void timer_reached(uint32_t now) {
    if (now >= timer_irq_cycle) catch_up_timer(now);
}
// The end of a frame: the counter brought up to it, then its cycle counted from the next one.
void timer_frame_ended(uint32_t frame_cycles);
// After the timer's state was replaced whole (a state restored).
void timer_restored();

}  // namespace ostra
