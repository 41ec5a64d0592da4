// Interrupts taken from the frame loop: the timer IRQ stacking the whole state with the
// vector at 0xFFF8 read from the mapped monitor bank, CWAI and SYNC waiting for it, and the
// software interrupts SWI2 and SWI3 returning through RTI.
#include "asm/assembler.h"
#include "core/machine.h"
#include "cpu/cpu.h"
#include "hw/io.h"
#include "hw/video.h"
#include "machine.h"

namespace ostra::test {
namespace {

// A small monitor image: the IRQ handler at 0xF000 and the vector at 0xFFF8.
const char MONITOR[] = R"(
        org  $F000
irq     sts  $9000          ; where the frame was stacked
        tfr  cc,a
        sta  $9002          ; the flags inside the handler
        inc  $9003          ; number of interrupts
        lda  $E7E7
        sta  $9006          ; the beam bits the handler sees
        lda  $E7C0
        sta  $9007          ; the status, the timer's flag in bit 0
        lda  $E7C6          ; the counter after it: the timer acknowledged
        lda  $E7C0
        sta  $9008          ; the status once acknowledged
        lda  $9004
        beq  stay
        rti                 ; only when the test asks for a return
stay    bra  stay
swi     inc  $900A          ; SWI2 and SWI3 handlers
        rti
        org  $FFF2
        fdb  swi,swi
        org  $FFF8
        fdb  irq
)";

struct InterruptTest : MachineTest {
    asm6809::Result program;

    void SetUp() override {
        MachineTest::SetUp();
        const auto monitor = asm6809::assemble(MONITOR, "monitor");
        ASSERT_TRUE(monitor.ok()) << monitor.errors.front().text();
        put_bytes(MON[0], 0, monitor.range(0xE000, 0x2000));
        // The MC6846's timer: its time-out at cycle 10000 of the frame (line 156).
        hardware(IO_TMSB, 9999 >> 8);
        hardware(IO_TLSB, 9999 & 0xFF);
        hardware(IO_TCR, 0x42);
    }
    void TearDown() override {
        release_graph();
        MachineTest::TearDown();
    }

    // Assembles the program at 0x8000 and runs one frame from there with I and F masked.
    void run(const char *source) {
        program = asm6809::assemble(source, "program");
        ASSERT_TRUE(program.ok()) << program.errors.front().text();
        for (auto [a, v] : program.bytes) MAPPER[a >> 12][a & 0xFFF] = v;
        PC = 0x8000;
        CC = 0x10;
        setcc(CC);
        run_frame();
    }
    unsigned symbol(const char *name) { return program.symbols.at(name); }
};

TEST_F(InterruptTest, TimerIrqStacksTheWholeStateAndKeepsF) {
    run(R"(
        org  $8000
        lds  #$7000
        lda  #$33
        tfr  a,dp
        lda  #$11
        ldb  #$22
        ldx  #$4455
        ldy  #$6677
        ldu  #$8899         ; N set
        orcc #$40           ; F set
        andcc #$EF          ; I clear: CC = $48
loop    bra  loop
)");
    EXPECT_EQ(load8(0x9003), 1) << "one interrupt taken";
    EXPECT_EQ(load16(0x9000), 0x6FF4) << "12 bytes stacked";
    const unsigned loop = symbol("loop");
    const unsigned frame[12] = {0xC8, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, loop >> 8, loop & 0xFF};
    for (int i = 0; i < 12; i++) EXPECT_EQ(load8(0x6FF4 + i), frame[i]) << "stacked byte " << i;
    EXPECT_EQ(load8(0x9002), 0xD0) << "I masked, E and F kept (N from the STS)";
}

TEST_F(InterruptTest, CwaiWaitsForTheIrqAndReturnsAfterIt) {
    run(R"(
        org  $8000
        lds  #$7000
        lda  #1
        sta  $9004          ; the handler returns
        clr  $9005
        cwai #$EF
        inc  $9005          ; reached only through the handler's RTI
loop    bra  loop
)");
    EXPECT_EQ(load8(0x9003), 1) << "one interrupt taken";
    EXPECT_EQ(load16(0x9000), 0x6FF4) << "the whole state stacked by the interrupt";
    const unsigned after = symbol("loop") - 3;  // the INC behind the CWAI
    EXPECT_EQ(load16(0x6FF4 + 10), after) << "stacked PC";
    EXPECT_EQ(load8(0x9005), 1) << "execution went on after the CWAI";
    EXPECT_EQ(PC, symbol("loop"));
    EXPECT_EQ(wait, 0) << "the interrupt ends the wait";
}

// Programs that wait for the timer interrupt of their frame or call a software interrupt.
// Each expectation is a byte (or the range it must lie in) that the program or the handler
// stored.
TEST_F(InterruptTest, WaitsAndSoftwareInterruptsInAFrame) {
    struct Expect {
        unsigned adr, low, high;
    };
    struct Case {
        const char *name;
        const char *program;  // after LDS #$7000 and "the handler returns"
        std::vector<Expect> expect;
    };
    const Case cases[] = {
        // The handler runs in the visible part of the frame and finds the timer's flag set
        // until it reads the counter.
        {"CWAI: the handler sees the timer's flag until it acknowledges it",
         "cwai #$EF\n inc $9005",
         {{0x9003, 1, 1}, {0x9005, 1, 1}, {0x9006, 0x80, 0xFF}, {0x9007, 1, 1}, {0x9008, 0, 0},
          {0x6FF4, 0x80, 0xFF}}},
        {"SYNC with I masked: the timer request resumes it, no interrupt",
         "orcc #$10\n sync\n inc $9005",
         {{0x9003, 0, 0}, {0x9005, 1, 1}}},
        {"SYNC with I clear: the interrupt is taken, then the next instruction",
         "andcc #$EF\n sync\n inc $9005",
         {{0x9003, 1, 1}, {0x9005, 1, 1}, {0x9007, 1, 1}, {0x9008, 0, 0}}},
        {"SWI2 and SWI3 come back through RTI",
         "swi2\n swi3\n inc $9005",
         {{0x900A, 2, 2}, {0x9005, 1, 1}, {0x9003, 0, 0}}},
    };
    for (const Case &c : cases) {
        SetUp();
        run((std::string(" org $8000\n lds #$7000\n lda #1\n sta $9004\n ") + c.program +
             "\nloop bra loop\n").c_str());
        for (const Expect &e : c.expect) {
            const unsigned v = load8(e.adr);
            EXPECT_TRUE(v >= e.low && v <= e.high)
                << c.name << ": [$" << std::hex << e.adr << "]=$" << v << " expected $" << e.low
                << (e.low == e.high ? "" : "..") << (e.low == e.high ? 0 : e.high);
        }
    }
}

}  // namespace
}  // namespace ostra::test
