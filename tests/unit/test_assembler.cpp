// The MC6809 assembler: sources in, bytes and symbols out.
#include <gtest/gtest.h>

#include "asm/assembler.h"
#include "machine.h"

namespace ostra::asm6809 {
namespace {

std::vector<uint8_t> bytes_of(const std::string &source) {
    const Result r = assemble(source);
    for (const Error &e : r.errors) ADD_FAILURE() << e.text();
    return r.image();
}

TEST(Assembler, LinesAssembleToTheirBytes) {
    struct Case { const char *source; std::vector<uint8_t> bytes; };
    const Case cases[] = {
        {" ORG $E000\n LDA #$41", {0x86, 0x41}},
        {" LDX #$1234", {0x8E, 0x12, 0x34}},
        {" LDY #$1234", {0x10, 0x8E, 0x12, 0x34}},
        {" STA <$10\n STA $10\n STA >$10", {0x97, 0x10, 0x97, 0x10, 0xB7, 0x00, 0x10}},
        {" SETDP $20\n LDA $2010\n LDA $10", {0x96, 0x10, 0xB6, 0x00, 0x10}},
        {" NOP\n RTS\n CLRA", {0x12, 0x39, 0x4F}},
        {"loop BRA loop", {0x20, 0xFE}},
        {" FCB 1,-1,'A\n FDB $1234", {0x01, 0xFF, 0x41, 0x12, 0x34}},
        {"N EQU 3\n LDB #N*2+1", {0xC6, 0x07}},
        {" LDA 5,X\n LDA ,Y\n LDA -16,U\n LDA 16,S", {0xA6, 0x05, 0xA6, 0xA4, 0xA6, 0x50, 0xA6, 0xE8, 0x10}},
        {" JMP fwd\nfwd NOP", {0x7E, 0x00, 0x03, 0x12}},
    };
    for (const Case &c : cases) EXPECT_EQ(bytes_of(c.source), c.bytes) << c.source;
}

TEST(Assembler, RangeFillsUnusedBytes) {
    const Result r = assemble(" ORG $FFFE\n FDB $E000");
    ASSERT_TRUE(r.ok());
    const std::vector<uint8_t> rom = r.range(0xE000, 8192);
    ASSERT_EQ(rom.size(), 8192u);
    EXPECT_EQ(rom[0], 0xFF);
    EXPECT_EQ(rom[8190], 0xE0);
    EXPECT_EQ(rom[8191], 0x00);
}

// Built from tests/roms/sample_loop.asm at build time: a monitor image whose reset vector
// points at a BRA * loop at its first byte.
TEST(TestRoms, SampleLoopIsAnEightKilobyteMonitorImage) {
    const std::vector<uint8_t> rom = test::read_file(test::rom_path("sample_loop.rom"));
    ASSERT_EQ(rom.size(), 8192u);
    EXPECT_EQ(rom[0], 0x20);
    EXPECT_EQ(rom[1], 0xFE);
    EXPECT_EQ(rom[2], 0xFF);
    EXPECT_EQ(rom[0x1FFE], 0xE0);
    EXPECT_EQ(rom[0x1FFF], 0x00);
}

}  // namespace
}  // namespace ostra::asm6809
