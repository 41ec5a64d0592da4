// The page table: reads, the ROM bank select, the write guards and cartridge-space RAM.
#include <gtest/gtest.h>

#include "core/memory.h"
#include "cpu/cpu.h"
#include "hw/io.h"
#include "machine.h"

namespace ostra {
namespace {

using test::MachineTest;

class Memory : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        for (int b = 0; b < 4; b++)
            for (int i = 0; i < BANK_CELLS; i++) ROM[b][i] = (b << 6) ^ (i & 0x3F);
        for (int i = 0; i < MON_CELLS; i++) MON[0][i] = (i * 7) & 0xFF;
    }
};

TEST_F(Memory, PowerOnReadsComeFromTheFirstRomAndMonitorBanks) {
    EXPECT_EQ(load8(0x0000), int(ROM[0][0]));
    EXPECT_EQ(load8(0x3FFF), int(ROM[0][0x3FFF]));
    EXPECT_EQ(load8(0xFFFE), int(MON[0][0x1FFE]));
    EXPECT_EQ(load8(0x1FFFE), int(MON[0][0x1FFE])) << "addresses are taken modulo 0x10000";
    RAM[1][0x0123] = 0x1A5;  // readers take the low 8 bits of a cell
    EXPECT_EQ(load8(0x6123), 0xA5);
    EXPECT_EQ(IS_VRAM[4], -1);
    EXPECT_EQ(IS_VRAM[5], -1);
    for (int p : {0, 3, 6, 10, 13, 14, 15}) EXPECT_EQ(IS_VRAM[p], 0) << "page " << p;
}

TEST_F(Memory, WritesFollowTheGuards) {
    struct Case {
        const char *what;
        unsigned prc, e7e6, adr;
        int expect_rom_bank;     // bank shown at 0x0000 afterwards, -1: not ROM
        int expect_baROM;
    };
    const Case cases[] = {
        {"0x0002 selects ROM bank 2", 0x04, 0x00, 0x0002, 2, 2},
        {"0x0006 acts like 0x0002", 0x04, 0x00, 0x0006, 2, 2},
        {"0x0008 is no bank select", 0x04, 0x00, 0x0008, 0, 0},
        {"ROM disabled: the number is only remembered", 0x00, 0x00, 0x0001, 0, 1},
        {"RAM in the cartridge space: no bank select", 0x04, 0x20, 0x0003, 0, 0},
    };
    for (const Case &c : cases) {
        reset_page_table();
        PRC = c.prc;
        GE7E6 = c.e7e6;
        const int before = load8(c.adr);
        map8(c.adr, 0x5A);
        EXPECT_EQ(baROM, c.expect_baROM) << c.what;
        EXPECT_EQ(MAPPER[0], ROM[c.expect_rom_bank]) << c.what;
        EXPECT_EQ(MAPPER[3], ROM[c.expect_rom_bank] + 0x3000) << c.what;
        EXPECT_EQ(ROM[0][c.adr], unsigned(before)) << c.what << ": ROM is never written";
    }
}

TEST_F(Memory, RememberedBankShowsWhenRomComesBack) {
    PRC = 0x00;
    map8(0x0001, 0);
    EXPECT_EQ(MAPPER[0], ROM[0]);
    map8(0xE7C3, 0x04);  // port C: internal ROM enabled
    EXPECT_EQ(MAPPER[0], ROM[1]);
}

TEST_F(Memory, RomMonitorAndProtectedCartridgeRamAreNotWritten) {
    const int rom = load8(0x1234), mon = load8(0xF000);
    map8(0x1234, rom ^ 0xFF);
    map8(0xF000, mon ^ 0xFF);
    EXPECT_EQ(load8(0x1234), rom);
    EXPECT_EQ(load8(0xF000), mon);

    // RAM bank 5 in the cartridge space, second half first.
    map_pages(0, 2, RAM[5], 0x2000);
    map_pages(2, 2, RAM[5], 0x0000);
    GE7E6 = 0x25;  // RAM there, write-protected
    map8(0x0010, 0x77);
    EXPECT_EQ(RAM[5][0x2010], 0u);
    GE7E6 = 0x65;  // and writable
    map8(0x0010, 0x77);
    EXPECT_EQ(RAM[5][0x2010], 0x77u);
}

TEST_F(Memory, WindowsFrom0x4000To0xDFFFAreAlwaysWritable) {
    for (unsigned adr : {0x4000u, 0x5FFFu, 0x6000u, 0x9FFFu, 0xA000u, 0xDFFFu}) {
        map8(adr, 0x1C3);  // the value is stored as a byte
        EXPECT_EQ(load8(adr), 0xC3) << std::hex << adr;
    }
    EXPECT_EQ(RAM[0][0x1FFF], 0xC3u);
    EXPECT_EQ(RAM[2][0x3FFF], 0xC3u);
}

TEST_F(Memory, ProcessorWritesToVideoPagesGoToTheRedrawOthersToTheGuardedWrite) {
    // Page 4 is flagged: the byte is stored by the redraw path without the guards.
    store8(0x4010, 0x42);
    EXPECT_EQ(RAM[0][0x0010], 0x42u);
    // A flagged cartridge-space page stores only while its RAM is write-enabled.
    map_pages(0, 4, RAM[0]);
    IS_VRAM[1] = -1;
    GE7E6 = 0x20;
    store8(0x1004, 0x99);
    EXPECT_EQ(RAM[0][0x1004], 0u) << "write-protected";
    GE7E6 = 0x60;
    store8(0x1004, 0x99);
    EXPECT_EQ(RAM[0][0x1004], 0x99u);
    store8(0x2004, 0x99);  // page 2 unflagged: the guarded write, which stores it too
    EXPECT_EQ(RAM[0][0x2004], 0x99u);
}

TEST_F(Memory, SixteenBitAccessesWrapAt0xFFFF) {
    map_pages(14, 2, RAM[3]);  // RAM under the top pages so that both ends are writable
    map_pages(0, 4, RAM[4]);
    GE7E6 = 0x60;
    MAPPER[15][0xFFF] = 0x12;
    MAPPER[0][0] = 0x34;
    EXPECT_EQ(load16(0xFFFF), 0x1234);
    // The top page is not the I/O page, so map8 leaves it alone: check the low byte's wrap.
    store16(0xFFFF, 0xABCD);
    EXPECT_EQ(load8(0x0000), 0xCD);
}

TEST_F(Memory, IoPageWritesGoToTheRegisters) {
    map8(0xE7C5, 0x55);
    EXPECT_EQ(load8(0xE7C5), 0x55);
    EXPECT_EQ(MON[1][0x7C5], 0x55u);
}

}  // namespace
}  // namespace ostra
