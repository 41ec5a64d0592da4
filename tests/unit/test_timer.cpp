// The MC6846's timer as programs drive it: a program in RAM programs the latch (0xE7C6-0xE7C7)
// and the control (0xE7C5), reads the counter and the composite status (0xE7C0), and counts
// the interrupts that a handler of its own takes and acknowledges, over whole frames.
#include "core/machine.h"
#include "cpu/cpu.h"
#include "cpu_cases.h"
#include "hw/io.h"
#include "machine.h"

namespace ostra::test {
namespace {

// The handler counts into COUNT and acknowledges: the status read, then the counter.
// Each case's program starts with I and F masked, at 0x6200 on cycle 0 of frame 0, and ends
// looping on itself. 15 cycles in (LDS, LDD, STD, LDA) a program's STA 0xE7C5 starts the count;
// the counter steps once a cycle (or every 8) from the cycle that instruction starts.
const char HANDLER[] = R"(
COUNT   EQU  $9000
        org  $6100
irq     ldd  COUNT
        addd #1
        std  COUNT
        tst  $E7C0
        tst  $E7C6
        rti
)";

struct Expect {
    unsigned adr, value;  // a word the program or the handler stored (a byte when `bytes` is 1)
    int bytes = 2;
};
struct TimerCase {
    const char *name;
    const char *program;
    int frames;
    std::vector<Expect> expect;
};

// A delay loop of 3 + 8 x N cycles, and the label it starts with.
#define DELAY(label, n) #label " ldx #" #n "\n" #label "@ leax -1,x\nbne " #label "@\n"
#define START(latch, control) "lds #$7F00\nldd #" #latch "\nstd $E7C6\nlda #" #control "\nsta $E7C5\n"

TEST_F(MachineTest, TimerCases) {
    const TimerCase cases[] = {
        // Continuous: latch + 1 clocks a period. Time-outs at 15 + k x period, each taken.
        {"one interrupt a frame: 50 in 51 frames", START(19967, $42) "andcc #$EF", 51, {{0x9000, 50}}},
        {"every 1000 cycles: 199 in 10 frames", START(999, $42) "andcc #$EF", 10, {{0x9000, 199}}},
        {"prescaled, 2496 x 8 cycles: 50 in 51 frames", START(2495, $46) "andcc #$EF", 51, {{0x9000, 50}}},
        {"prescaled, 100 x 8 cycles: 124 in 5 frames", START(99, $46) "andcc #$EF", 5, {{0x9000, 124}}},
        // The counter read back as it counts: at cycle 20, then at 835 (6 + 6 + 3 + 800 later).
        {"the counter counts E cycles",
         START(19967, $02) "ldd $E7C6\nstd $9004\n" DELAY(d1, 100) "ldd $E7C6\nstd $9006", 1,
         {{0x9004, 19967 - 5}, {0x9006, 19967 - 820}, {0x9000, 0}}},
        {"the counter counts E / 8",
         START(2495, $06) "ldd $E7C6\nstd $9004\n" DELAY(d1, 100) "ldd $E7C6\nstd $9006", 1,
         {{0x9004, 2495}, {0x9006, 2495 - 820 / 8}}},
        {"the counter goes on from the latch after a time-out",
         START(999, $02) DELAY(d1, 1000) "ldd $E7C6\nstd $9004", 1, {{0x9004, 999 - (8023 - 15) % 1000}}},
        {"a low byte read alone gives the one held by the last high byte read",
         START(19967, $02) "lda $E7C6\n" DELAY(d1, 10) "ldb $E7C7\nstd $9004", 1, {{0x9004, 19967 - 5}}},
        // Single shot: the first time-out after an initialisation interrupts, no other.
        {"single shot: one interrupt", START(999, $4A) "andcc #$EF", 10, {{0x9000, 1}}},
        {"single shot: one more after a latch write",
         START(999, $4A) "andcc #$EF\nw@ ldd COUNT\nbeq w@\n" DELAY(d1, 500) "ldd #999\nstd $E7C6", 10, {{0x9000, 2}}},
        // No count, no interrupt: preset held, or the clock from the CTC input.
        {"held preset, the counter keeps the latch",
         START(1234, $43) "andcc #$EF\n" DELAY(d1, 200) "ldd $E7C6\nstd $9004", 2, {{0x9004, 1234}, {0x9000, 0}}},
        {"the CTC clock, which nothing drives", START(99, $40) "andcc #$EF", 2, {{0x9000, 0}}},
        // The flag: set at the time-out whether the interrupt is enabled or not, cleared by a
        // status read with the flag set followed by a counter read, and not by either alone.
        {"the flag with the interrupt off, cleared by the status then the counter",
         START(999, $02) DELAY(d1, 130) "ldd $E7C6\n"  // the counter alone, at 1063
         "ldb $E7C0\nstb $9002\n"                   // the flag stays; the status read ...
         "ldb $E7C0\nstb $9003\n"                   // ... alone does not clear it
         "ldd $E7C6\nldb $E7C0\nstb $9004\n"        // the counter after it does
         "andcc #$EF\n" DELAY(d2, 10),
         1, {{0x9002, 0x01, 1}, {0x9003, 0x01, 1}, {0x9004, 0x00, 1}, {0x9000, 0}}},
        // Masked, the time-outs leave the flag set and IRQ asserted: the interrupt is taken
        // right after ANDCC, once for all of them.
        {"taken late, once, when I clears",
         START(999, $42) DELAY(d1, 700) "andcc #$EF\nldd COUNT\nstd $9004\norcc #$10", 1,
         {{0x9004, 1}, {0x9000, 1}}},
        // A latch write during a count starts it again from the new latch, at 826.
        {"a latch write during a count",
         START(19967, $42) DELAY(d1, 100) "ldd #999\nstd $E7C6\nldd $E7C6\nstd $9004\nandcc #$EF", 1,
         {{0x9004, 999 - 6}, {0x9000, 19}}},
    };
    for (const TimerCase &c : cases) {
        SCOPED_TRACE(c.name);
        reset_machine();
        load_program(HANDLER);
        load_program(std::string("COUNT EQU $9000\n org $6200\n") + c.program + "\nloop@ bra loop@\n");
        for (cell *mon : MON) mon[0x1FF8] = 0x61, mon[0x1FF9] = 0x00;
        PC = 0x6200;
        setcc(0x50);
        for (int f = 0; f < c.frames; f++) run_frame();
        for (const Expect &e : c.expect) {
            const unsigned got = e.bytes == 1 ? load8(e.adr) : load16(e.adr);
            EXPECT_EQ(got, e.value) << "at $" << std::hex << e.adr;
        }
    }
}

#undef DELAY
#undef START

}  // namespace
}  // namespace ostra::test
