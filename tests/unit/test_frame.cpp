// The frame loop: line segments and beam bits, the cycle carry between frames, the keyboard
// and timer interrupts, the processor's waits (CWAI, SYNC), undefined opcodes in a frame, and
// the cold reset.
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
        dispatch_table_swapped = true;  // the frame loop calls the planted entry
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
    void TearDown() override {
        dispatch_table_swapped = false;
        MachineTest::TearDown();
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

// The processor's waits. The program starts waiting at cycle 5000 (line 78); no instruction
// runs while it waits, but the lines, the beam bits and the timer stretch go on. The wait ends
// at the first interrupt the loop raises: a pending key at a line start (the next is line 79,
// cycle 5056), or the timer after the bottom border (cycle 19200). CWAI has stacked the state
// already, so its interrupt only takes the vector (7 cycles); a masked request wakes SYNC at
// the next instruction, and not CWAI.
TEST_F(Frame, WaitsEndAtTheFirstInterruptTheLoopRaises) {
    struct Case {
        const char *name;
        int kind;
        bool masked, key, timer;
        unsigned pc;   // where the first instruction after the wait runs (0: none in the frame)
        uint32_t at;   // and when
        unsigned s;    // S afterwards
    };
    const Case cases[] = {
        {"CWAI, key", WAIT_CWAI, false, true, false, IRQ_HANDLER, 5056 + 7, 0x8000},
        {"CWAI, timer", WAIT_CWAI, false, false, true, IRQ_HANDLER, 19200 + 7, 0x8000},
        {"CWAI masked: nothing wakes it", WAIT_CWAI, true, true, true, 0, 0, 0x8000},
        {"SYNC, key", WAIT_SYNC, false, true, false, IRQ_HANDLER, 5056 + 19, 0x8000 - 12},
        {"SYNC masked, key: the next instruction", WAIT_SYNC, true, true, false, PROGRAM, 5056, 0x8000},
        {"SYNC masked, timer", WAIT_SYNC, true, false, true, PROGRAM, 19200, 0x8000},
    };
    for (const Case &c : cases) {
        SetUp();
        setcc(c.masked ? 0x10 : 0x00);
        MON[0][0x7C7] = c.timer ? 0x00 : 0xFF;
        const int kind = c.kind;
        const bool key = c.key;
        spin_cost = [kind, key] {
            if (cl == 5000) {
                start_waiting(kind);
                TO_keypressed = key;
            }
            return 1u;
        };
        run_frame();
        size_t i = 0;
        while (trace[i].cl != 5000) i++;
        EXPECT_EQ(cl, 0u) << c.name << ": the frame ends on time";
        EXPECT_EQ(S, c.s) << c.name;
        if (!c.pc) {
            EXPECT_EQ(trace.size(), i + 1) << c.name << ": no instruction after the CWAI";
            EXPECT_EQ(wait, WAIT_CWAI) << c.name << ": the wait goes on into the next frame";
            continue;
        }
        ASSERT_LT(i + 1, trace.size()) << c.name;
        const Event &e = trace[i + 1];
        EXPECT_EQ(e.pc, c.pc) << c.name;
        EXPECT_EQ(e.cl, c.at) << c.name;
        EXPECT_EQ(wait, 0) << c.name;
        if (c.at >= 19200) {
            EXPECT_EQ(e.port0 & 1, 1u) << c.name << ": inside the timer stretch";
        }
    }
}

// A wait lasts across frames, with the beam bits moving all the while.
TEST_F(Frame, WaitGoesOnAcrossFrames) {
    setcc(0x00);
    spin_cost = [] {
        if (cl == 100) start_waiting(WAIT_CWAI);
        return 1u;
    };
    run_frame();
    trace.clear();
    spin_cost = [] { return 1u; };
    MON[0][0x7C7] = 0x00;  // the timer of the second frame ends it
    run_frame();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front().pc, IRQ_HANDLER);
    EXPECT_EQ(trace.front().cl, 19200u + 7);
    EXPECT_EQ(trace.front().e7e7 & 0xA0, 0u) << "bottom border, side of the line";
}

TEST_F(Frame, ResetsEndAWait) {
    wait = WAIT_CWAI;
    ColdReset();
    EXPECT_EQ(wait, 0);
}

// An undefined opcode costs 2 cycles: a program run into data lets its frame end on time.
TEST_F(Frame, UndefinedOpcodesFinishTheirFrame) {
    struct Case {
        std::vector<uint8_t> op;  // one undefined opcode, two bytes behind a prefix
    };
    const Case cases[] = {{{0x05}}, {{0x87}}, {{0x10, 0x3E}}, {{0x11, 0x00}}};
    constexpr unsigned OPS = 2000;  // then JMP $8000: a lap is 2000 x 2 + 4 = 4004 cycles
    for (const Case &c : cases) {
        SetUp();
        std::vector<uint8_t> lap;
        for (unsigned i = 0; i < OPS; i++) lap.insert(lap.end(), c.op.begin(), c.op.end());
        lap.insert(lap.end(), {0x7E, 0x80, 0x00});
        test::put_bytes(RAM[1], 0x2000, lap);
        PC = 0x8000;
        run_frame();
        // 19968 = 4 laps + 3952 cycles, 1976 opcodes into the fifth.
        EXPECT_EQ(PC, 0x8000 + 1976 * c.op.size()) << std::hex << int(c.op.back());
        EXPECT_EQ(cl, 0u);
    }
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
