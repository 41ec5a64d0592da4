// The frame loop: line segments and beam bits, the cycle carry between frames, the IRQ line
// of the keyboard and the MC6846's timer, the processor's waits (CWAI, SYNC, the halt), and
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
#include "cpu_cases.h"
#include "machine.h"

namespace ostra {
namespace {

constexpr unsigned SPIN = 0xC7;         // an undefined opcode: the test's own handler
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
    // The MC6846's timer counting from this cycle, its interrupt enabled.
    static void start_timer(unsigned latch, unsigned control = 0x42) {
        hardware(IO_TMSB, latch >> 8);
        hardware(IO_TLSB, latch & 0xFF);
        hardware(IO_TCR, control);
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

// The timer's interrupt is taken at the first instruction boundary at or after its time-out,
// latch + 1 clocks (of 1 or 8 cycles) after the count began, on whatever line that falls.
TEST_F(Frame, TimerInterruptIsTakenAtTheBoundaryAfterItsTimeOut) {
    struct Case {
        unsigned latch, control, cost;
        uint32_t at;  // the first cycle of the handler
    };
    const Case cases[] = {
        {9999, 0x42, 1, 10000 + 19},      // line 156, in the picture
        {9999, 0x42, 3, 10002 + 19},      // inside an instruction of 3 cycles: after it
        {1249, 0x46, 1, 10000 + 19},      // prescaled: 1250 x 8
        {19199, 0x42, 1, 19200 + 19},     // the bottom border's first cycle
        {100, 0x42, 7, 105 + 19},         // the top border
    };
    for (const Case &c : cases) {
        SetUp();
        setcc(0);
        const unsigned cost = c.cost;
        spin_cost = [cost] { return cost; };
        start_timer(c.latch, c.control);
        run_frame();
        const auto irq = at_pc(IRQ_HANDLER);
        ASSERT_FALSE(irq.empty()) << c.latch;
        EXPECT_EQ(irq.front().cl, c.at) << c.latch;
        EXPECT_EQ(irq.front().port0 & 1, 1u) << "the flag stays: " << c.latch;
        EXPECT_EQ(S, 0x8000u - 12);
    }
}

// With I set the flag is set at the time-out and the line stays asserted: the interrupt is
// taken right after the instruction that clears I, many lines later, and none is lost.
TEST_F(Frame, MaskedTimerInterruptIsTakenWhenIClears) {
    start_timer(4999);
    spin_cost = [] {
        if (cl == 12000) setcc(0);
        return 1u;
    };
    run_frame();
    for (const Event &e : trace) {
        if (e.pc != PROGRAM) continue;
        ASSERT_EQ(e.port0 & 1, unsigned(e.cl >= 5000)) << "cycle " << e.cl;
    }
    const auto irq = at_pc(IRQ_HANDLER);
    ASSERT_FALSE(irq.empty());
    EXPECT_EQ(irq.front().cl, 12001u + 19);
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
    EXPECT_EQ(irq.front().cl, 1001u + 19) << "taken after the instruction that cleared I";
    EXPECT_EQ(TO_keypressed, 0);
}

// The processor's waits. The program starts waiting at cycle 5000 (line 78); no instruction
// runs while it waits, but the lines and the beam bits go on. The wait ends at the first
// interrupt request the loop finds: a key that came meanwhile at the next stretch (the beam
// enters the picture at cycle 5004), or the timer at its time-out (cycle 9000). CWAI has
// stacked the state already, so its interrupt only takes the vector (7 cycles); a masked
// request wakes SYNC at the next instruction, and not CWAI.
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
        {"CWAI, key", WAIT_CWAI, false, true, false, IRQ_HANDLER, 5004 + 7, 0x8000},
        {"CWAI, timer", WAIT_CWAI, false, false, true, IRQ_HANDLER, 9000 + 7, 0x8000},
        {"CWAI masked: nothing wakes it", WAIT_CWAI, true, true, true, 0, 0, 0x8000},
        {"SYNC, key", WAIT_SYNC, false, true, false, IRQ_HANDLER, 5004 + 19, 0x8000 - 12},
        {"SYNC masked, key: the next instruction", WAIT_SYNC, true, true, false, PROGRAM, 5004, 0x8000},
        {"SYNC masked, timer", WAIT_SYNC, true, false, true, PROGRAM, 9000, 0x8000},
    };
    for (const Case &c : cases) {
        SetUp();
        setcc(c.masked ? 0x10 : 0x00);
        if (c.timer) start_timer(8999);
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
        EXPECT_EQ(e.port0 & 1, unsigned(c.timer)) << c.name << ": the timer's flag";
    }
}

// A wait lasts across frames, with the beam bits moving all the while.
TEST_F(Frame, WaitGoesOnAcrossFrames) {
    setcc(0x00);
    spin_cost = [] {
        if (cl == 100) start_waiting(WAIT_CWAI);
        return 1u;
    };
    start_timer(FRAME_CYCLES + 19200 - 1);  // the timer ends it in the second frame
    run_frame();
    trace.clear();
    spin_cost = [] { return 1u; };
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

// A halt (HCF, an undefined opcode) lets its frame end on time, and neither a key nor the
// timer ends it across frames: a reset does.
TEST_F(Frame, AHaltLastsUntilAReset) {
    test::put_bytes(RAM[1], 0x2000, {0x14});  // HCF at 0x8000
    PC = 0x8000;
    setcc(0);
    start_timer(999);
    run_frame();
    TO_keypressed = 1;
    run_frame();
    EXPECT_EQ(cl, 0u);
    EXPECT_EQ(PC, 0x8001u);
    EXPECT_EQ(S, 0x8000u) << "no interrupt taken";
    EXPECT_EQ(wait, WAIT_HALT);
    ColdReset();
    EXPECT_EQ(wait, 0);
}

// 0x3E, an undefined opcode, runs as a reset through the vector at 0xFFFE (the registers
// stacked on the way): a program that ends with it starts again from its reset routine.
TEST_F(Frame, Opcode3EStartsTheProgramAgainThroughTheResetVector) {
    const auto program = test::load_program(R"(
        org  $E800
reset   lds  #$7F00
        inc  $6180          ; the starts
        lda  $6180
        cmpa #3
        bhs  done
        fcb  $3E
done    bra  done
        org  $FFFE
        fdb  reset
)");
    ColdReset();
    run_frame();
    EXPECT_EQ(load8(0x6180), 3);
    EXPECT_EQ(PC, program.symbols.at("done"));
    EXPECT_EQ(load16(0x7F00 - 2), program.symbols.at("done")) << "the PC stacked by the last 0x3E";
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
