// The frame loop: line segments and beam bits, the cycle carry between frames, the keyboard
// and timer interrupts, CWAI's wait, and the cold reset.
//
// The program under test is one planted opcode, `spin`, that loops on itself and records the
// machine at each execution; its cost in cycles and its side effects come from the test.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/machine.h"
#include "cpu/cpu.h"
#include "hw/io.h"
#include "hw/keyboard.h"
#include "machine.h"

namespace ostra {
namespace {

constexpr unsigned SPIN = 0xC7;         // undefined on the MC6809: free for the test
constexpr unsigned PROGRAM = 0x6100;    // RAM bank 1
constexpr unsigned IRQ_HANDLER = 0x6200;

struct Event {
    uint32_t cl;
    unsigned pc, e7e7, port0;
};

std::vector<Event> trace;
std::function<uint32_t()> spin_cost;

void spin() {
    trace.push_back({cl, (PC - 1) & 0xFFFF, GE7E7, port0});
    PC--;
    cl += spin_cost();
}

class Frame : public test::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        PFONCT[SPIN] = spin;
        RAM[1][PROGRAM - 0x6000] = SPIN;
        RAM[1][IRQ_HANDLER - 0x6000] = SPIN;
        MON[0][0x1FF8] = IRQ_HANDLER >> 8;  // IRQ vector
        MON[0][0x1FF9] = IRQ_HANDLER & 0xFF;
        MON[0][0x7C7] = 0xFF;  // timer divisor 26: not due at vbl 1
        vbl = 1;
        PC = PROGRAM;
        S = 0x8000;
        setcc(0x10);  // I masked unless a test clears it
        spin_cost = [] { return 1u; };
        trace.clear();
    }
    std::vector<Event> at_pc(unsigned pc) const {
        std::vector<Event> out;
        for (const Event &e : trace)
            if (e.pc == pc) out.push_back(e);
        return out;
    }
};

TEST_F(Frame, BeamBitsFollowTheLines) {
    run_frame();
    ASSERT_EQ(trace.size(), FRAME_CYCLES);
    for (const Event &e : trace) {
        const uint32_t line = e.cl / 64, pos = e.cl % 64;
        const bool picture = e.cl < 19200 && pos >= 12 && pos < 52;
        const bool visible = line >= 50 && line < 250;
        ASSERT_EQ(bool(e.e7e7 & 0x20), picture) << "cycle " << e.cl;
        ASSERT_EQ(bool(e.e7e7 & 0x80), visible) << "cycle " << e.cl;
    }
    EXPECT_EQ(cl, 0u);
    EXPECT_EQ(MON[1][0x7E7], GE7E7) << "the beam bits are mirrored";
}

TEST_F(Frame, OvershootIsCarriedIntoTheNextFrame) {
    spin_cost = [] { return cl == FRAME_CYCLES - 1 ? 4u : 1u; };
    run_frame();
    EXPECT_EQ(cl, 3u);
    trace.clear();
    spin_cost = [] { return 1u; };
    run_frame();
    int first_segment = 0;
    while (!(trace[first_segment].e7e7 & 0x20)) first_segment++;
    EXPECT_EQ(first_segment, 9) << "the first 12-cycle segment keeps its place on the grid";
}

TEST_F(Frame, TimerInterruptIsDueWhenVblIsAMultipleOfTheDivisor) {
    struct Case {
        unsigned e7c7;
        int vbl;
        bool due;
    };
    const Case cases[] = {
        {0x00, 7, true}, {0x09, 3, true},   // divisor 1
        {0x0A, 1, false}, {0x0A, 2, true},  // divisor 2
        {0xFF, 25, false}, {0xFF, 26, true}, {0xFF, 52, true},  // divisor 26
    };
    for (const Case &c : cases) {
        SetUp();
        setcc(0);
        MON[0][0x7C7] = c.e7c7;
        vbl = c.vbl;
        run_frame();
        const auto irq = at_pc(IRQ_HANDLER);
        ASSERT_EQ(!irq.empty(), c.due) << "E7C7 " << c.e7c7 << " vbl " << c.vbl;
        if (!c.due) continue;
        EXPECT_EQ(irq.front().cl, 19200u + 19) << "taken after the bottom border";
        EXPECT_EQ(irq.front().port0 & 1, 1u);
        EXPECT_EQ(S, 0x8000u - 12);
        EXPECT_EQ(port0 & 1, 0u) << "the flag drops after the 80-cycle stretch";
    }
}

TEST_F(Frame, TimerInterruptFindingIMaskedIsDroppedButFlagged) {
    MON[0][0x7C7] = 0;
    run_frame();
    EXPECT_TRUE(at_pc(IRQ_HANDLER).empty());
    EXPECT_EQ(S, 0x8000u);
    for (const Event &e : trace)
        ASSERT_EQ(e.port0 & 1, unsigned(e.cl >= 19200 && e.cl < 19280)) << "cycle " << e.cl;
    setcc(0);
    vbl = 3;  // not due: the lost interrupt is not kept pending
    MON[0][0x7C7] = 0x0A;
    trace.clear();
    run_frame();
    EXPECT_TRUE(at_pc(IRQ_HANDLER).empty());
}

TEST_F(Frame, KeyInterruptWaitsForTheIMaskToClear) {
    TO_keypressed = 1;
    run_frame();
    EXPECT_EQ(TO_keypressed, 1) << "pending while I is set";
    EXPECT_TRUE(at_pc(IRQ_HANDLER).empty());
    trace.clear();
    spin_cost = [] {
        if (cl == 1000) setcc(0);
        return 1u;
    };
    run_frame();
    const auto irq = at_pc(IRQ_HANDLER);
    ASSERT_FALSE(irq.empty());
    EXPECT_EQ(irq.front().cl, 1024u + 19) << "taken at the start of the next line";
    EXPECT_EQ(TO_keypressed, 0);
}

TEST_F(Frame, CwaiStopsTheLinesButNotTheTimerAndEndStretches) {
    MON[0][0x7C7] = 0;  // timer due, I masked: only the stretch runs
    spin_cost = [] {
        if (cl == 5000) wait = -1;
        return 1u;
    };
    run_frame();
    size_t i = 0;
    while (trace[i].cl != 5000) i++;
    ASSERT_LT(i + 1, trace.size());
    EXPECT_EQ(trace[i + 1].cl, 5001u);
    EXPECT_EQ(trace[i + 1].port0 & 1, 1u) << "the next instruction runs in the timer stretch";
    EXPECT_EQ(trace.back().cl, FRAME_CYCLES - 1) << "the end stretch runs to the frame's end";
    EXPECT_EQ(cl, 0u);
    EXPECT_EQ(wait, 0);
}

TEST_F(Frame, ColdResetTakesTheVectorFromTheMappedMonitorBank) {
    MON[0][0x1FFE] = 0x12, MON[0][0x1FFF] = 0x34;
    MON[1][0x1FFE] = 0x56, MON[1][0x1FFF] = 0x78;
    map_pages(14, 2, MON[1]);
    A = 0x11, B = 0x22, X = 0x3333, Y = 0x4444, U = 0x5555, DP = 0x66;
    RAM[1][0xFF] = 0x99;
    setcc(0xFF);
    ColdReset();
    EXPECT_EQ(PC, 0x5678u);
    EXPECT_EQ(S, 0x8000u);
    EXPECT_EQ(DP, 0u);
    EXPECT_EQ(getcc(), 0);
    EXPECT_EQ(RAM[1][0xFF], 0u) << "0x60FF cleared";
    EXPECT_EQ(A, 0x11u);
    EXPECT_EQ(X, 0x3333u);
    EXPECT_EQ(U, 0x5555u);
    EXPECT_EQ(MAPPER[14], MON[1]) << "the mapping is kept";
    EXPECT_EQ(load8(0xE7C0), 0x80);
    EXPECT_EQ(load8(0xE7C3), 0xFD);
    EXPECT_EQ(load8(0xE7CE), 0xC4);
    EXPECT_EQ(MON[0][0x7CF], 0xC4u);
}

}  // namespace
}  // namespace ostra
