// The machine under either front end: the 50 Hz tick counts emulated frames whether the
// window paces them or not, and the run-time instruction trace.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "app/front_ends.h"
#include "app/trace.h"
#include "core/host.h"
#include "core/machine.h"
#include "cpu/cpu.h"
#include "hw/io.h"
#include "machine.h"

namespace ostra::test {
namespace {

constexpr unsigned PROGRAM = 0x6200;  // BRA *
// The handler adds one to COUNT at each interrupt, so the byte there is the number of timer
// interrupts taken.
constexpr unsigned HANDLER = 0x6300;  // INC COUNT, RTI
constexpr unsigned COUNT = 0x6100;

struct FrontEndTest : MachineTest {
    void SetUp() override {
        MachineTest::SetUp();
        put_bytes(RAM[1], PROGRAM - 0x6000, {0x20, 0xFE});
        // TST $E7C0, TST $E7C6 (the timer acknowledged), INC COUNT, RTI
        put_bytes(RAM[1], HANDLER - 0x6000,
                  {0x7D, 0xE7, 0xC0, 0x7D, 0xE7, 0xC6, 0x7C, COUNT >> 8, COUNT & 0xFF, 0x3B});
        MON[0][0x1FF8] = HANDLER >> 8;  // IRQ vector
        MON[0][0x1FF9] = HANDLER & 0xFF;
        // The MC6846's timer every second frame, its first time-out half-way through frame 0.
        hardware(IO_TMSB, (2 * FRAME_CYCLES - 1) >> 8);
        hardware(IO_TLSB, (2 * FRAME_CYCLES - 1) & 0xFF);
        hardware(IO_TCR, 0x42);
        timer.counter = FRAME_CYCLES / 2 - 1;
        timer_restored();
        PC = PROGRAM;
        S = 0x8000;
        setcc(0);
    }
    void TearDown() override {
        use_host(window_host());
        MachineTest::TearDown();
    }
};

TEST_F(FrontEndTest, TimerInterruptsCountEmulatedFramesPacedOrNot) {
    using Clock = std::chrono::steady_clock;
    struct Case {
        const char *what;
        Host &host;
        // Paces the window host when not 0. The headless case sets it too, to show that the count
        // does not depend on it.
        int exact;
    };
    const Case cases[] = {
        {"window, paced to real time", window_host(), -1},
        {"window, unpaced", window_host(), 0},
        {"headless", headless_host({}), -1},
    };
    for (const Case &c : cases) {
        // Starts each case from a fresh machine, as the totals below are counted from zero.
        SetUp();
        use_host(c.host);
        exact = c.exact;
        const Clock::time_point start = Clock::now();
        for (int f = 0; f < 50; f++) run_frame();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // With divisor 2 the interrupt is due when vbl is even: 2, 4, up to 50, which makes 25.
        EXPECT_EQ(load8(COUNT), 25) << c.what;
        EXPECT_EQ(vbl, 50) << c.what;
        // Only the paced window has a duration to keep. 50 frames take 1 second, and 0.95 leaves a
        // margin of 5%; there is no upper limit, since a busy computer may run slower.
        if (c.exact && &c.host == &window_host()) {
            EXPECT_GE(seconds, 0.95) << c.what << ": 50 frames at 50 a second";
        }
    }
}

TEST_F(FrontEndTest, TraceWritesALinePerInstructionWhileOn) {
    setcc(0x10);  // no interrupt: only BRA *, 3 cycles
    // Kept to compare with later, because tracing replaces the entries of the opcode table while
    // it is on.
    const handler plain = PFONCT[0x20];
    const std::string path = temp_dir() + "/trace.txt";
    ASSERT_TRUE(start_trace(path.c_str()));
    run_frame();
    ASSERT_TRUE(stop_trace());
    EXPECT_EQ(PFONCT[0x20], plain) << "the plain step is back";
    // Had the trace stayed on, this frame would double the number of lines counted below.
    run_frame();  // not traced

    std::ifstream f(path);
    std::string line, first;
    int lines = 0;
    while (std::getline(f, line)) {
        if (!lines) first = line;
        lines++;
    }
    // A frame of 19968 cycles holds 6656 BRA instructions of 3 cycles, with nothing left over.
    EXPECT_EQ(lines, int(FRAME_CYCLES / 3));
    EXPECT_EQ(first.rfind("20 FE", 0), 0u) << first;
    EXPECT_NE(first.find("6200 20    BRA  >6200"), std::string::npos) << first;
    EXPECT_NE(first.find("S=8000"), std::string::npos) << first;

    // The directory does not exist, so the file cannot be opened.
    EXPECT_FALSE(start_trace((temp_dir() + "/missing/trace.txt").c_str()));
    EXPECT_EQ(PFONCT[0x20], plain) << "a trace that cannot start leaves the step alone";
    EXPECT_FALSE(tracing());
}

}  // namespace
}  // namespace ostra::test
