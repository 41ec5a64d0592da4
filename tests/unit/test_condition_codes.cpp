// The deferred condition codes, the prefix pages and undefined opcodes.
#include <gtest/gtest.h>

#include "core/step.h"
#include "cpu/cpu.h"
#include "machine.h"

namespace ostra {
namespace {

using test::MachineTest;

// Runs all 256 byte values through the deferred form and back, so no bit of the register may be
// lost or merged with another.
TEST_F(MachineTest, SetccThenGetccGivesBackEveryByteAndLeavesCcAlone) {
    EXPECT_EQ(getcc(), 0x04) << "after setup_6809";
    for (int x = 0; x < 256; x++) {
        // A marker value: if it survives setcc, the flags went only into the deferred variables,
        // and CC is stale until getcc rebuilds it.
        CC = 0x5A;
        setcc(x);
        EXPECT_EQ(CC, 0x5Au) << "setcc never writes CC";
        EXPECT_EQ(getcc(), x);
        EXPECT_EQ(CC, unsigned(x)) << "getcc stores what it returns";
    }
}

TEST_F(MachineTest, GetccReadsEachFlagFromItsDeferredForm) {
    struct Case {
        const char *what;
        int res, sign, m1, m2, ovfl, h1, h2;
        int expect;  // E F H I N Z V C
    };
    // Rows that test neither Z nor C use a res whose low byte is nonzero and whose bit 8 is clear.
    // A subtraction passes its operand complemented in m2: for 0x00 - 0x80, m1 and ~0x80 both have
    // bit 7 clear while ovfl has it set, which gives V.
    const Case cases[] = {
        {"C and Z from res 0x100", 0x100, 0, 0, 0, 0, 0, 0, 0x05},
        {"C without Z from res 0x1FF", 0x1FF, 0, 0, 0, 0, 0, 0, 0x01},
        {"bits of res above 8 ignored", 0x201, 0, 0, 0, 0, 0, 0, 0x00},
        {"N from bit 7 of sign", 1, 0x80, 0, 0, 0, 0, 0, 0x08},
        {"H from 0xF + 0x1", 1, 0, 0, 0, 0, 0x0F, 0x01, 0x20},
        {"no H from 0xE + 0x1", 1, 0, 0, 0, 0, 0x0E, 0x01, 0x00},
        {"H ignores bits above 3", 1, 0, 0, 0, 0, 0xF0, 0xFF, 0x00},
        {"V: 0x7F + 0x01 = 0x80", 1, 0, 0x7F, 0x01, 0x80, 0, 0, 0x02},
        {"V: 0x00 - 0x80", 1, 0, 0x00, ~0x80, -0x80, 0, 0, 0x02},
        {"no V: 0x80 - 0x80", 1, 0, 0x80, ~0x80, 0, 0, 0, 0x00},
    };
    for (const Case &c : cases) {
        // Clears E, F and I, which the seven assignments below do not reach.
        setcc(0);
        res = c.res, sign = c.sign, m1 = c.m1, m2 = c.m2, ovfl = c.ovfl, h1 = c.h1, h2 = c.h2;
        EXPECT_EQ(getcc(), c.expect) << c.what;
    }
    setcc(0xD0);
    EXPECT_EQ(getcc() & 0xD0, 0xD0) << "E, F and I are held literally";
}

// The undefined opcodes that the reference vectors leave out, since they stop the processor:
// HCF (0x14, 0x15, 0xCD, behind a prefix too) halts it, nothing but a reset starts it again;
// SYNC and CWAI behind a prefix wait as without it, one cycle later.
TEST_F(MachineTest, UndefinedOpcodesThatStopTheProcessor) {
    struct Case {
        std::vector<uint8_t> bytes;
        int wait;
        uint32_t cycles;
        unsigned s;
    };
    const Case cases[] = {
        {{0x14}, WAIT_HALT, 1, 0x8000},       {{0x15}, WAIT_HALT, 1, 0x8000},
        {{0xCD}, WAIT_HALT, 1, 0x8000},       {{0x10, 0xCD}, WAIT_HALT, 2, 0x8000},
        {{0x11, 0x14}, WAIT_HALT, 2, 0x8000}, {{0x10, 0x13}, WAIT_SYNC, 5, 0x8000},
        {{0x11, 0x13}, WAIT_SYNC, 5, 0x8000}, {{0x10, 0x3C, 0xEF}, WAIT_CWAI, 21, 0x8000 - 12},
        {{0x11, 0x3C, 0xEF}, WAIT_CWAI, 21, 0x8000 - 12},
    };
    for (const Case &c : cases) {
        test::reset_machine();
        test::put_bytes(RAM[1], 0x100, c.bytes);
        PC = 0x6100;
        S = 0x8000;
        instruction_step();
        EXPECT_EQ(wait, c.wait) << std::hex << int(c.bytes[0]) << " " << int(c.bytes.back());
        EXPECT_EQ(cl, c.cycles) << std::hex << int(c.bytes[0]) << " " << int(c.bytes.back());
        EXPECT_EQ(PC, 0x6100u + unsigned(c.bytes.size()));
        EXPECT_EQ(S, c.s);
    }
}

// Prefixes after a prefix are ignored, one cycle each, the first one deciding the page; a
// run of them reads on across a page end; one that goes all round the address space halts.
TEST_F(MachineTest, RunsOfPrefixes) {
    test::put_bytes(RAM[1], 0xFFC, {0x10, 0x11, 0x10, 0x11, 0x10, 0x86, 0x55});  // at 0x6FFC
    PC = 0x6FFC;
    instruction_step();
    EXPECT_EQ(A, 0x55u) << "LDA #$55";
    EXPECT_EQ(PC, 0x7003u);
    EXPECT_EQ(cl, 2u + 1 + 4u);
    EXPECT_EQ(wait, 0);

    test::reset_machine();
    for (unsigned a = 0; a < 0x10000; a++) MAPPER[a >> 12][a & 0xFFF] = 0x11;
    PC = 0x1234;
    instruction_step();
    EXPECT_EQ(wait, WAIT_HALT);
}

}  // namespace
}  // namespace ostra
