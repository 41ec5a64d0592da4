// The monitor's interrupts as programs use them: the user timer routine of TIMEPT called on
// every tick of the MC6846 timer (100 ms) while STATUS b5 is set, with DP = $E7, A = STATUS
// and the interrupt's whole frame on the stack, ending through KBIN with the program's
// registers whole; an IRQ routine of the program's own in IRQPT; SWI through SWI1 (by default a
// return at once), SWI2 and SWI3 into RAM at $6800 and $7000; GETC taking a key while the
// interrupt is masked.
#include <allegro.h>

#include "core/memory.h"
#include "firmware_machine.h"

namespace ostra::test {
namespace {

using FirmwareInterrupts = FirmwareMachine;

unsigned byte(unsigned adr) { return RAM[1][adr - 0x6000]; }
unsigned word(unsigned adr) { return byte(adr) << 8 | byte(adr + 1); }

// A program whose registers must come back whole from every interrupt: it counts its loops
// at $71FE and sets $71FD when a register has changed.
const char *STEADY = R"(
steady  LDA     #$11
        LDB     #$22
        LDX     #$3344
        LDY     #$5566
        LDU     #$7788
loop    INC     $71FE
        CMPA    #$11
        BNE     bad
        CMPB    #$22
        BNE     bad
        CMPX    #$3344
        BNE     bad
        CMPY    #$5566
        BNE     bad
        CMPU    #$7788
        BEQ     loop
bad     INC     $71FD
        BRA     steady
)";

TEST_F(FirmwareInterrupts, TimerRoutineEveryTickWithDpE7ThroughKbin) {
    load_program(std::string(R"(
        INCLUDE ostra.inc
        ORG     $7000
        ORCC    #$10
        LDS     #$60CC
        LDX     #tick
        STX     TIMEPT
        LDA     STATUS
        ORA     #ST.TIMER
        STA     STATUS
        ANDCC   #$EF
        JMP     steady
tick    TFR     DP,B
        STB     >$7080          ; DP
        STA     >$7081          ; A: STATUS
        STS     >$7082          ; S: the frame
        LDB     ,S
        STB     >$7084          ; the stacked CC
        INC     >$7085          ; the calls
        LDD     #$AAAA          ; registers the exit puts back
        LDX     #0
        JMP     KBIN
)") + STEADY);
    start_at(0x7000);
    frames(101);
    EXPECT_EQ(byte(0x7080), 0xE7u) << "DP";
    EXPECT_TRUE(byte(0x7081) & 0x20) << "A holds STATUS";
    EXPECT_EQ(word(0x7082), 0x60CCu - 12) << "the whole frame on the system stack";
    EXPECT_TRUE(byte(0x7084) & 0x80) << "the entire state stacked (E)";
    EXPECT_NEAR(int(byte(0x7085)), 20, 1) << "ten ticks a second for 2 s";
    EXPECT_EQ(byte(0x71FD), 0u) << "the program's registers whole";
    EXPECT_NE(byte(0x71FE), 0u) << "the program ran";
}

// STATUS b5 clear: TIMEPT is not called, the firmware's tick goes on.
TEST_F(FirmwareInterrupts, TimerRoutineOnlyWhileStatusSaysSo) {
    load_program(R"(
        INCLUDE ostra.inc
        ORG     $7000
        LDX     #tick
        STX     TIMEPT
        BRA     *
tick    INC     >$7085
        JMP     KBIN
)");
    const unsigned ticks = byte(0x606C);
    start_at(0x7000);
    frames(50);
    EXPECT_EQ(byte(0x7085), 0u);
    EXPECT_NEAR(int((byte(0x606C) - ticks) & 0xFF), 10, 1) << "the monitor's own tick, 100 ms";
}

// IRQPT replaced: the program's routine takes every interrupt (here the timer's, which it
// acknowledges by reading the status, then the counter).
TEST_F(FirmwareInterrupts, IrqptTakesTheInterrupts) {
    load_program(std::string(R"(
        INCLUDE ostra.inc
        ORG     $7000
        ORCC    #$10
        LDX     #irq
        STX     IRQPT
        ANDCC   #$EF
        JMP     steady
irq     LDA     $E7C0
        LDA     $E7C6
        INC     $7085
        RTI
)") + STEADY);
    start_at(0x7000);
    frames(51);
    EXPECT_NEAR(int(byte(0x7085)), 10, 1);
    EXPECT_EQ(byte(0x71FD), 0u);
}

// SWI: a return at once after reset (a program that ends with an SWI goes on behind it), then
// through SWI1 once a program sets it; SWI2 and SWI3 go to RAM at $6800 and $7000.
TEST_F(FirmwareInterrupts, SoftwareInterrupts) {
    load_program(R"(
        INCLUDE ostra.inc
        ORG     $7000
        INC     $7082           ; SWI3
        RTI
        ORG     $6800
        INC     $7081           ; SWI2
        RTI
        ORG     $7100
        SWI
        LDA     #1
        STA     $7080           ; on behind the SWI
        LDX     #swi
        STX     SWI1
        SWI
        SWI2
        SWI3
        LDA     #$AA
        STA     $70FF
        BRA     *
swi     INC     $7083
        RTI
)");
    start_at(0x7100);
    ASSERT_TRUE(run_until([] { return byte(0x70FF) == 0xAA; }, 10));
    EXPECT_EQ(byte(0x7080), 1u);
    EXPECT_EQ(byte(0x7081), 1u) << "SWI2";
    EXPECT_EQ(byte(0x7082), 1u) << "SWI3";
    EXPECT_EQ(byte(0x7083), 1u) << "SWI1";
}

// With the interrupt masked, GETC takes a waiting key event itself.
TEST_F(FirmwareInterrupts, GetcTakesAKeyWithTheInterruptMasked) {
    load_program(R"(
        INCLUDE ostra.inc
        ORG     $7000
        ORCC    #$50
loop    JSR     GETC
        BCC     loop
        STB     $7080
        BRA     loop
)");
    start_at(0x7000);
    frames(2);
    press(KEY_K);
    frames(2);
    EXPECT_EQ(byte(0x7080), unsigned('k'));
}

}  // namespace
}  // namespace ostra::test
