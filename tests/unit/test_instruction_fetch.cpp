// Instruction fetch across a page end: an instruction that starts in the last bytes of a 4 KB
// page, where the next page shows another bank (or where 0xFFFF wraps to 0x0000), runs as it
// does in the middle of a page: same registers, flags, cycles, memory and length. The fetch
// reads those bytes from a copy instead of the page itself, so both ways are compared here.
#include <cstdint>
#include <vector>

#include "core/step.h"
#include "cpu/cpu.h"
#include "machine.h"

namespace ostra::test {
namespace {

struct Fetch {
    const char *name;
    std::vector<uint8_t> bytes;
    bool m_in_instruction;  // M is the address of an immediate operand
};

// Every length from one to five bytes, both prefixes, the postbyte and its offsets, 8- and
// 16-bit immediates, relative branches and a store.
const Fetch FETCHES[] = {
    {"NOP", {0x12}, false},
    {"LDA #$5A", {0x86, 0x5A}, true},
    {"BRA *+$12", {0x20, 0x10}, false},
    {"LDX #$1234", {0x8E, 0x12, 0x34}, true},
    {"LDA $6123", {0xB6, 0x61, 0x23}, false},
    {"LBRA *+$103", {0x16, 0x01, 0x00}, false},
    {"STD $6200", {0xFD, 0x62, 0x00}, false},
    {"LDA $20,X", {0xA6, 0x88, 0x20}, false},
    {"LDY #$ABCD", {0x10, 0x8E, 0xAB, 0xCD}, true},
    {"CMPU #$6800", {0x11, 0x83, 0x68, 0x00}, true},
    {"LBNE *+$204", {0x10, 0x26, 0x02, 0x00}, false},
    {"LDA [$6124]", {0xA6, 0x9F, 0x61, 0x24}, false},
    {"LDY $1234,X", {0x10, 0xAE, 0x89, 0x12, 0x34}, false},
    {"LDS [$6124]", {0x10, 0xEE, 0x9F, 0x61, 0x24}, false},
};

struct After {
    unsigned a, b, d, x, y, u, s, dp, cc, m, M, length;
    uint32_t cl;
    unsigned stored[2];
    bool operator==(const After &o) const {
        return a == o.a && b == o.b && d == o.d && x == o.x && y == o.y && u == o.u && s == o.s &&
               dp == o.dp && cc == o.cc && m == o.m && M == o.M && length == o.length && cl == o.cl &&
               stored[0] == o.stored[0] && stored[1] == o.stored[1];
    }
};

// One instruction step of f placed at `at`, on a fresh machine.
After run_at(const Fetch &f, unsigned at) {
    reset_machine();
    for (size_t i = 0; i < f.bytes.size(); i++) {
        const unsigned a = (at + i) & 0xFFFF;
        MAPPER[a >> 12][a & 0xFFF] = f.bytes[i];
    }
    RAM[1][0x123] = 0x77;  // [$6123]
    RAM[1][0x124] = 0x61;  // [$6124] = $6130
    RAM[1][0x125] = 0x30;
    RAM[1][0x130] = 0x9C;
    RAM[1][0x131] = 0x3E;
    PC = at;
    A = 0x11, B = 0x22, X = 0x6100, Y = 0, U = 0x6800, S = 0x7000, DP = 0;
    setcc(0);
    cl = 0;
    instruction_step();
    After r{A, B, D, X, Y, U, S, DP, unsigned(getcc()), m, M, (PC - at) & 0xFFFF, cl, {0, 0}};
    if (f.m_in_instruction) r.M = (M - at) & 0xFFFF;
    r.stored[0] = RAM[1][0x200];
    r.stored[1] = RAM[1][0x201];
    return r;
}

TEST_F(MachineTest, InstructionsAcrossAPageEndRunAsInsideAPage) {
    // 0x9000-0x9FFF shows RAM bank 1, 0xA000 RAM bank 2; 0xF000 the monitor, 0x0000 ROM.
    for (const Fetch &f : FETCHES) {
        const After inside = run_at(f, 0x8800);
        for (unsigned page_end : {0xA000u, 0x10000u}) {
            for (unsigned back = 1; back <= LONGEST_INSTRUCTION; back++) {
                const unsigned at = page_end - back;
                EXPECT_TRUE(run_at(f, at) == inside) << f.name << " at " << std::hex << at;
            }
        }
    }
}

// The page table changed by the instruction before: the next one is fetched from what the
// page shows now, not from the page it showed when the last instruction was fetched there.
TEST_F(MachineTest, FetchFollowsThePageTable) {
    RAM[2][0x100] = 0x86;  // LDA #$02 in RAM bank 2
    RAM[2][0x101] = 0x02;
    RAM[3][0x100] = 0x86;  // LDA #$03 in RAM bank 3
    RAM[3][0x101] = 0x03;
    PC = 0xA100;
    instruction_step();
    EXPECT_EQ(A, 0x02u);
    map_pages(10, 4, RAM[3]);
    PC = 0xA100;
    instruction_step();
    EXPECT_EQ(A, 0x03u);
}

// The instruction loop runs straight stretches without looking at PC, on the rule that PC
// + (straight_until - cl) never grows: an instruction takes at least a cycle per byte, a
// forward jump inside the page shortens the stretch by the bytes it skips, and anything else
// ends it. Every opcode of the three pages, with every value of the byte after it (postbyte,
// offset or address), keeps the rule.
TEST_F(MachineTest, EveryInstructionKeepsTheStraightStretch) {
    constexpr unsigned AT = 0x6100;
    constexpr int64_t STRETCH = 1000;
    int broken = 0;
    for (unsigned prefix : {0x00u, 0x10u, 0x11u}) {
        for (unsigned op = 0; op < 256; op++) {
            if (!prefix && (op == 0x10 || op == 0x11)) continue;  // the prefixes: pages 2 and 3
            reset_machine();
            for (unsigned next = 0; next < 256; next++) {
                reset_page_table();
                const std::vector<uint8_t> bytes =
                    prefix ? std::vector<uint8_t>{uint8_t(prefix), uint8_t(op), uint8_t(next), 0, 0}
                           : std::vector<uint8_t>{uint8_t(op), uint8_t(next), 0, 0, 0};
                put_bytes(RAM[1], AT - 0x6000, bytes);  // 0x6000 shows RAM bank 1
                PC = AT, A = 0x12, B = 0x34, X = 0x6400, Y = 0x6480, U = 0x6A00, S = 0x6800, DP = 0x61;
                setcc(0);
                wait = 0;
                cl = 100;
                look_up_fetch_page(PC);
                fetch_page.straight_until = cl + STRETCH;
                const int64_t before = int64_t(PC) + STRETCH;
                PFONCT[fetch_opcode_in_page(fetch_page)]();
                const int64_t after = int64_t(PC) + int64_t(fetch_page.straight_until) - int64_t(cl);
                if (fetch_page.straight_until > cl && after > before && ++broken <= 10)
                    ADD_FAILURE() << std::hex << "prefix " << prefix << " opcode " << op << " then " << next
                                  << ": PC " << PC << ", " << std::dec << cl - 100 << " cycles";
            }
        }
    }
    EXPECT_EQ(broken, 0);
}

}  // namespace
}  // namespace ostra::test
