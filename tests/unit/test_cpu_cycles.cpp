// Cycle counts of every opcode of the three pages and every indexed postbyte, against the
// MC6809 datasheet's tables (and, for the opcodes it leaves undefined, what the processor
// takes for them). Each opcode runs once with operand bytes $84 $90 $00: a ,X postbyte for
// the indexed forms, for the others an immediate value, a direct or extended address in RAM or
// an offset. Register-list postbytes are $00 on page 0; behind a prefix they are $84 (PC, B).
#include "core/step.h"
#include "cpu/cpu.h"
#include "machine.h"

namespace ostra::test {
namespace {

constexpr int HC = 1;  // a halt: the opcode's fetch, then no cycle of its own
constexpr int PF = -1; // a page prefix, checked through its own table

// clang-format off
const int PAGE0[256] = {
  /*       x0  x1  x2  x3  x4  x5  x6  x7  x8  x9  xA  xB  xC  xD  xE  xF */
  /* 0x */  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  3,  6,
  /* 1x */ PF, PF,  2,  4, HC, HC,  5,  9,  3,  2,  3,  2,  3,  2,  8,  6,
  /* 2x */  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
  /* 3x */  4,  4,  4,  4,  5,  5,  5,  5,  4,  5,  3,  6, 20, 11, 19, 19,
  /* 4x */  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,
  /* 5x */  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,
  /* 6x */  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  3,  6,
  /* 7x */  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  4,  7,
  /* 8x */  2,  2,  2,  4,  2,  2,  2,  2,  2,  2,  2,  2,  4,  7,  3,  3,
  /* 9x */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  6,  7,  5,  5,
  /* Ax */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  6,  7,  5,  5,
  /* Bx */  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  7,  8,  6,  6,
  /* Cx */  2,  2,  2,  4,  2,  2,  2,  2,  2,  2,  2,  2,  3, HC,  3,  3,
  /* Dx */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
  /* Ex */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
  /* Fx */  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  6,  6,  6,  6,
};

// With CC = 0 the long branches whose condition holds then cost 6, the others 5. An opcode the
// page does not define mostly costs page 0's and one cycle for the prefix.
const int PAGE2[256] = {
  /*       x0  x1  x2  x3  x4  x5  x6  x7  x8  x9  xA  xB  xC  xD  xE  xF */
  /* 0x */  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  4,  7,
  /* 1x */  4,  4,  3,  5,  2,  2,  6, 10,  4,  3,  4,  3,  4,  3,  9,  7,
  /* 2x */  6,  5,  6,  5,  6,  5,  6,  5,  6,  5,  6,  5,  6,  5,  6,  5,
  /* 3x */  5,  5,  5,  5,  9,  9,  9,  9,  5,  6,  4,  7, 21, 12, 20, 20,
  /* 4x */  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
  /* 5x */  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
  /* 6x */  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  4,  7,
  /* 7x */  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  5,  8,
  /* 8x */  3,  3,  3,  5,  3,  3,  3,  3,  3,  3,  3,  3,  5,  6,  4,  4,
  /* 9x */  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  7,  8,  6,  6,
  /* Ax */  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  7,  8,  6,  6,
  /* Bx */  6,  6,  6,  8,  6,  6,  6,  6,  6,  6,  6,  6,  8,  9,  7,  7,
  /* Cx */  3,  3,  3,  5,  3,  3,  3,  3,  3,  3,  3,  3,  3,  2,  4,  4,
  /* Dx */  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  3,  3,  6,  6,
  /* Ex */  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  3,  3,  6,  6,
  /* Fx */  6,  6,  6,  8,  6,  6,  6,  6,  6,  6,  6,  6,  3,  3,  7,  7,
};

const int PAGE3[256] = {
  /*       x0  x1  x2  x3  x4  x5  x6  x7  x8  x9  xA  xB  xC  xD  xE  xF */
  /* 0x */  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  4,  7,
  /* 1x */  4,  4,  3,  5,  2,  2,  6, 10,  4,  3,  4,  3,  4,  3,  9,  7,
  /* 2x */  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
  /* 3x */  3,  3,  3,  3,  9,  9,  9,  9,  5,  6,  4,  7, 21, 12, 20, 20,
  /* 4x */  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
  /* 5x */  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
  /* 6x */  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  4,  7,
  /* 7x */  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  5,  8,
  /* 8x */  3,  3,  3,  5,  3,  3,  3,  3,  3,  3,  3,  3,  5,  6,  3,  4,
  /* 9x */  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  7,  8,  3,  3,
  /* Ax */  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  7,  8,  3,  3,
  /* Bx */  6,  6,  6,  8,  6,  6,  6,  6,  6,  6,  6,  6,  8,  9,  3,  3,
  /* Cx */  3,  3,  3,  5,  3,  3,  3,  3,  3,  3,  3,  3,  3,  2,  3,  4,
  /* Dx */  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  3,  3,  3,  3,
  /* Ex */  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  3,  3,  3,  3,
  /* Fx */  6,  6,  6,  8,  6,  6,  6,  6,  6,  6,  6,  6,  3,  3,  3,  3,
};

// Indexed postbytes 0x80-0xFF by their low five bits: extra cycles and offset bytes
// (postbytes 0x00-0x7F: 1 cycle, no byte). Undefined forms cost nothing.
const int EXTRA[32] = {2, 3, 2, 3, 0, 1, 1, 0, 1, 4, 0, 4, 1, 5, 0, 0,
                       0, 6, 0, 6, 3, 4, 4, 0, 4, 7, 0, 7, 4, 8, 0, 5};
const int OFFSET_BYTES[32] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 1, 2, 0, 0,
                              0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 1, 2, 0, 2};
// clang-format on

struct CycleTest : MachineTest {
    // Runs the instruction at 0x8000 once and returns its cycles.
    unsigned run(std::initializer_list<unsigned> bytes) {
        reset_machine();
        unsigned a = 0x8000;
        for (unsigned b : bytes) {
            MAPPER[a >> 12][a & 0xFFF] = b;
            a++;
        }
        PC = 0x8000;
        X = Y = U = 0x9000;
        S = 0x7000;
        DP = 0x90;
        setcc(0);
        cl = 0;
        instruction_step();
        return cl;
    }
};

TEST_F(CycleTest, EveryOpcodeOfTheThreePages) {
    for (unsigned op = 0; op < 256; op++) {
        if (PAGE0[op] == PF) continue;
        const bool list = op >= 0x34 && op <= 0x37;
        const unsigned cycles = list ? run({op, 0x00}) : run({op, 0x84, 0x90, 0x00});
        EXPECT_EQ(cycles, unsigned(PAGE0[op])) << "opcode $" << std::hex << op;
    }
    for (unsigned op = 0; op < 256; op++) {
        EXPECT_EQ(run({0x10, op, 0x84, 0x90, 0x00}), unsigned(PAGE2[op])) << "opcode $10 $" << std::hex << op;
        EXPECT_EQ(run({0x11, op, 0x84, 0x90, 0x00}), unsigned(PAGE3[op])) << "opcode $11 $" << std::hex << op;
    }
}

TEST_F(CycleTest, EveryIndexedPostbyte) {
    for (unsigned pb = 0; pb < 256; pb++) {
        const int extra = pb < 0x80 ? 1 : EXTRA[pb & 0x1F];
        const int bytes = pb < 0x80 ? 0 : OFFSET_BYTES[pb & 0x1F];
        EXPECT_EQ(run({0xA6, pb, 0x00, 0x00}), unsigned(4 + extra)) << "postbyte $" << std::hex << pb;
        EXPECT_EQ(PC, 0x8002u + bytes) << "postbyte $" << std::hex << pb;
    }
}

}  // namespace
}  // namespace ostra::test
