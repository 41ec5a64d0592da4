// The MC6846's programmable timer. Its clock is E (or the CTC input, which nothing drives on
// the TO8), divided by 8 when the prescaler is on. From an initialisation (a latch write, or
// the control's preset bit let go) the counter holds the latch and steps down once a clock;
// the clock after the one at which it reads 0 is its time-out: the counter takes the latch
// again, so that a period is latch + 1 clocks, and the flag (composite status bit 0) is set.
// In the continuous modes every time-out sets the flag, in the single-shot modes the first one
// after an initialisation only; the comparison modes, which measure the CTG input, leave the
// counter standing. The flag stays until a latch write, a preset or the datasheet's
// sequence clears it: the composite status read while the flag is set, then the counter.
#include "hw/timer.h"

#include <algorithm>

#include "cpu/cpu.h"
#include "hw/io.h"

namespace ostra {

Mc6846Timer timer;
uint32_t timer_irq_cycle = NO_TIMER_IRQ;

namespace {

unsigned mode() { return (timer.control & TCR_MODE) >> 3; }
bool single_shot() { return (mode() & 3) == 1; }
bool comparing() { return mode() & 2; }
bool counting() { return !(timer.control & TCR_PRESET) && (timer.control & TCR_E_CLOCK) && !comparing(); }
unsigned divider() { return timer.control & TCR_DIV8 ? 8 : 1; }
bool flag() { return port0 & 0x01; }

// The debugger and the other readers of the copies see the counter as it last stood.
void mirror_counter() {
    mirror(IO_TMSB, timer.counter >> 8);
    mirror(IO_TLSB, timer.counter & 0xFF);
}

void set_flag(bool on) {
    if (on != flag()) set_mirrored(port0, IO_PORT0, on ? port0 | 0x01 : port0 & ~0x01u);
    timer.status_read = 0;
}

// The cycle at which IRQ next rises, and the end of the running stretch, which was planned
// before the timer changed.
void reschedule() {
    if (!counting() || !(timer.control & TCR_IRQ) || flag() || (single_shot() && timer.timed_out)) {
        timer_irq_cycle = NO_TIMER_IRQ;
    } else {
        const int64_t due = int64_t(timer.at) + int64_t(timer.counter + 1) * divider() - timer.prescaler;
        timer_irq_cycle = uint32_t(std::clamp<int64_t>(due, 0, NO_TIMER_IRQ));
    }
    end_stretch();
}

// Counter initialisation: the latch into the counter, the prescaler from its first clock,
// the flag cleared.
void initialise() {
    timer.counter = timer.latch;
    timer.prescaler = 0;
    timer.timed_out = 0;
    set_flag(false);
    mirror_counter();
}

void time_out() {
    const bool first = !timer.timed_out;
    timer.timed_out = 1;
    if ((first || !single_shot()) && !flag()) set_flag(true);
}

}  // namespace

void catch_up_timer(uint32_t now) {
    const int t = static_cast<int>(now);
    if (t <= timer.at) return;
    const uint64_t elapsed = uint64_t(t - timer.at);
    timer.at = t;
    if (!counting()) return;
    const uint64_t clocks = timer.prescaler + elapsed, steps = clocks / divider();
    timer.prescaler = clocks % divider();
    if (steps <= timer.counter) {
        timer.counter -= unsigned(steps);
    } else {
        const uint64_t after = steps - timer.counter - 1;  // the steps after the first time-out
        timer.counter = timer.latch - unsigned(after % (timer.latch + 1));
        time_out();
        reschedule();
    }
    mirror_counter();
}

void reset_timer() {
    timer = {};
    timer.control = TCR_PRESET;
    timer.latch = timer.counter = 0xFFFF;
    timer.msb_buffer = timer.lsb_buffer = 0xFF;
    timer.at = static_cast<int>(cl);
    mirror(IO_TCR, timer.control);
    initialise();
    reschedule();
}

unsigned read_status(uint32_t now) {
    catch_up_timer(now);
    if (flag()) timer.status_read = 1;
    return port0 & 0xFF;
}

unsigned read_timer(unsigned adr, uint32_t now) {
    switch (adr) {
        case IO_TMSB: {
            catch_up_timer(now);
            timer.lsb_buffer = timer.counter & 0xFF;
            if (timer.status_read && flag()) {
                set_flag(false);
                reschedule();
            }
            timer.status_read = 0;
            return timer.counter >> 8;
        }
        case IO_TLSB: return timer.lsb_buffer;
        default: return timer.control & 0xFF;
    }
}

void write_timer(unsigned adr, unsigned v, uint32_t now) {
    catch_up_timer(now);
    switch (adr) {
        case IO_TCR: {
            const bool was_preset = timer.control & TCR_PRESET;
            timer.control = v & 0xFF;
            timer.prescaler %= divider();  // the prescaler's count under the divider now chosen
            mirror(IO_TCR, timer.control);
            // Held preset the counter keeps the latch; let go, it counts from this cycle.
            if ((v & TCR_PRESET) || was_preset) initialise();
            break;
        }
        case IO_TMSB: timer.msb_buffer = v & 0xFF; return;
        default:
            timer.latch = timer.msb_buffer << 8 | (v & 0xFF);
            initialise();
            break;
    }
    reschedule();
}

void timer_frame_ended(uint32_t frame_cycles) {
    catch_up_timer(frame_cycles);
    timer.at -= static_cast<int>(frame_cycles);
    reschedule();
}

void timer_restored() { reschedule(); }

}  // namespace ostra
