// Drawing of one screen position per display mode, into the frame buffer alone (no window).
#include <allegro.h>

#include <string>

#include "cpu/cpu.h"
#include "frame_buffer.h"
#include "hw/io.h"
#include "hw/video.h"
#include "machine.h"

namespace ostra::test {
namespace {

constexpr int UNTOUCHED = 255;

// The 16 entries of a position's line as one character each: 0-9, then A = 10 ... M = 22.
std::string line_of(int x0, int y) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s;
    for (int x = x0; x < x0 + 16; x++) {
        const int e = scr_buffer->line[y][x];
        s += e < 36 ? digits[e] : '?';
    }
    return s;
}

struct FdrawTest : MachineTest {
    void SetUp() override {
        MachineTest::SetUp();
        clear_frame_buffer(UNTOUCHED);
    }
};

TEST_F(FdrawTest, EveryModeDrawsItsEntries) {
    struct Case {
        unsigned mode;
        unsigned p;  // screen position
        unsigned col, pt;
        const char *entries;  // both lines of the position, left to right
    };
    const Case cases[] = {
        {0x21, 0, 0xF0, 0xCC, "4444222233331111"},     // 1 + 2 x point bit + colour bit
        {0x24, 41, 0xFF, 0xA5, "2211221111221122"},    // point page only
        {0x25, 39, 0x81, 0xFF, "3311111111111133"},    // colour page only
        {0x26, 7999, 0x60, 0xC0, "2222331111111111"},  // point over colour
        {0x2A, 1234, 0x7E, 0x81, "2111111212222221"},  // 80 columns: point then colour
        {0x3F, 40, 0x42, 0x81, "2222444455553333"},    // four pages, first set bit wins
        {0x41, 3000, 0xE4, 0x1B, "1122334444332211"},  // two bits a pixel, point then colour
        {0x7B, 7960, 0xF0, 0x3C, "4444DDDDGGGG1111"},  // four nibbles: pt high/low, col high/low
        {0x00, 100, 0x00, 0x5A, "9999999999999999"},   // attribute 0x00: colours 8 on 8
        {0x00, 101, 0xC7, 0xF0, "1111111188888888"},   // attribute 0xC7: colour 0 on 7
        {0x00, 102, 0x38, 0x0F, "99999999GGGGGGGG"},   // attribute 0x38: colour 15 on 8
        {0x00, 104, 0x8A, 0xF0, "AAAAAAAA33333333"},   // attribute 0x8A: colour 9 on 2
        {0x55, 103, 0xC7, 0x0F, "8888888811111111"},   // unknown codes show attributes
        {0x10000, 0, 0x30, 0xF0, "LLLLLLLLMMMMMMMM"},  // recoloured, foreground 14: blue on grey
        {0x10000, 6679, 0x00, 0xF0, "MMMMMMMMLLLLLLLL"},  // any other foreground: grey on blue
        {0x10000, 6680, 0x30, 0xF0, "FFFFFFFF99999999"},  // past TO8 line 166: attributes
    };
    for (const Case &c : cases) {
        reset_machine();
        clear_frame_buffer(UNTOUCHED);
        GE7DC = c.mode;
        RAM[0][c.p] = c.col;
        RAM[0][c.p + 0x2000] = c.pt;
        fdraw(0x4000 + c.p, FDRAW_REDRAW);
        const int x0 = 16 * (c.p % 40), y0 = 2 * (c.p / 40);
        const std::string where = "mode " + std::to_string(c.mode) + " p " + std::to_string(c.p);
        EXPECT_EQ(line_of(x0, y0), c.entries) << where;
        EXPECT_EQ(line_of(x0, y0 + 1), c.entries) << where;
        // Nothing around the position is touched.
        auto at = [](int x, int y) { return x < 0 || x > 639 || y < 0 || y > 399
                                                 ? UNTOUCHED : scr_buffer->line[y][x]; };
        EXPECT_EQ(at(x0 - 1, y0), UNTOUCHED) << where;
        EXPECT_EQ(at(x0 + 16, y0 + 1), UNTOUCHED) << where;
        EXPECT_EQ(at(x0, y0 - 1), UNTOUCHED) << where;
        EXPECT_EQ(at(x0 + 15, y0 + 2), UNTOUCHED) << where;
    }
}

TEST_F(FdrawTest, StoresThroughThePageTableThenDrawsTheDisplayedBank) {
    GE7DC = MODE_BITMAP16;
    fdraw(0x4005, 0x12);  // colour byte of position 5
    EXPECT_EQ(RAM[0][5], 0x12u);
    EXPECT_EQ(line_of(80, 0), "1111111122223333");

    fdraw(0x4005, FDRAW_REDRAW);  // redraw only: memory unchanged
    EXPECT_EQ(RAM[0][5], 0x12u);

    // Bank 1 displayed: the write lands in bank 0 and redraws position 5 of bank 1.
    GE7DD = 0x40;
    RAM[1][5] = 0xFF;
    fdraw(0x4005, 0x34);
    EXPECT_EQ(RAM[0][5], 0x34u);
    EXPECT_EQ(line_of(80, 1), "11111111GGGGGGGG");
}

// Processor writes through 0x4000-0x5FFF reach RAM bank 0, which is on the screen only
// while it is the displayed bank: then they redraw, otherwise they store and the picture
// (another bank) stays as it was. Writes into a window that shows the displayed bank redraw
// too: RAM bank 1 at 0x6000-0x9FFF, the bank at 0xA000, and writable RAM in the cartridge
// space (its two halves swapped: 0x0000 shows the point bytes).
TEST_F(FdrawTest, ProcessorWritesRedrawOnlyTheBankOnTheScreen) {
    struct Case {
        unsigned e7dd;  // displayed bank in bits 6-7
        unsigned e7e6;  // what the cartridge space shows
        unsigned adr;
        cell *bank;     // where the byte lands
        unsigned cell_at;
        const char *entries;  // position 5 afterwards
    };
    const Case cases[] = {
        {0x00, 0x00, 0x4005, RAM[0], 0x0005, "1111111122223333"},  // bank 0 displayed
        {0x40, 0x00, 0x4005, RAM[0], 0x0005, "????????????????"},  // bank 1 displayed: no redraw
        {0xC0, 0x00, 0x4005, RAM[0], 0x0005, "????????????????"},
        {0x40, 0x00, 0x6005, RAM[1], 0x0005, "1111111122223333"},  // bank 1 displayed, at 0x6000
        {0x40, 0x00, 0x8005, RAM[1], 0x2005, "2222333311111111"},
        {0x80, 0x00, 0x6005, RAM[1], 0x0005, "????????????????"},  // bank 1 there, not shown
        {0x40, 0x00, 0xA005, RAM[2], 0x0005, "????????????????"},  // bank 2 at 0xA000, not shown
        {0x80, 0x00, 0xA005, RAM[2], 0x0005, "1111111122223333"},  // bank 2 at 0xA000, shown
        {0x80, 0x62, 0x0005, RAM[2], 0x2005, "2222333311111111"},  // bank 2 in the cartridge space
        {0x80, 0x62, 0x2005, RAM[2], 0x0005, "1111111122223333"},
        {0x40, 0x62, 0x0005, RAM[2], 0x2005, "????????????????"},  // there, not shown
    };
    for (const Case &c : cases) {
        reset_machine();
        clear_frame_buffer(UNTOUCHED);
        if (c.e7e6) hardware(IO_E7E6, c.e7e6);
        hardware(IO_E7DD, c.e7dd);
        GE7DC = MODE_BITMAP16;
        store8(c.adr, 0x12);
        EXPECT_EQ(c.bank[c.cell_at], 0x12u) << std::hex << c.e7dd << " " << c.adr;
        EXPECT_EQ(line_of(80, 0), c.entries) << std::hex << c.e7dd << " " << c.adr;
    }
}

// A word written by the processor into video memory draws both of its bytes in one go: in
// every mode, at the end of a TO8 line, across the last position and across a page end, the
// memory and the picture are what two byte writes make.
TEST_F(FdrawTest, WordWritesDrawAsTwoByteWrites) {
    const unsigned modes[] = {0x00, 0x21, 0x24, 0x25, 0x26, 0x2A, 0x3F, 0x41, 0x7B, 0x10000};
    const unsigned addresses[] = {0x4000, 0x4027, 0x4C30, 0x4FFF, 0x5F3F, 0x5F3E, 0x5FFF, 0x4A16};
    auto picture_after = [](unsigned mode, unsigned adr, bool word) {
        reset_machine();
        clear_frame_buffer(UNTOUCHED);
        GE7DC = mode;
        for (unsigned p = 0; p < 0x2000; p++) RAM[0][p + 0x2000] = (p * 37) & 0xFF;  // point bytes
        if (word) {
            store16(adr, 0xA55A);
        } else {
            store8(adr, 0xA5);
            store8(adr + 1, 0x5A);
        }
        std::string pixels(scr_buffer->line[0], scr_buffer->line[0] + 640 * 400);
        for (unsigned p = 0; p < 0x4000; p++) pixels += char(RAM[0][p]);
        return pixels;
    };
    for (unsigned mode : modes)
        for (unsigned adr : addresses)
            EXPECT_TRUE(picture_after(mode, adr, true) == picture_after(mode, adr, false))
                << "mode " << std::hex << mode << " at " << adr;
}

TEST_F(FdrawTest, PositionsPast7999AreStoredNotDrawn) {
    GE7DC = MODE_BITMAP16;
    BITMAP *before = create_bitmap_ex(8, 640, 400);
    blit(scr_buffer, before, 0, 0, 0, 0, 640, 400);
    for (unsigned p : {8000u, 8100u, 8191u}) {
        fdraw(0x4000 + p, 0xAB);
        EXPECT_EQ(RAM[0][p], 0xABu) << p;
    }
    // The point half through the upper video window: cells 0x3F40 and up.
    MAPPER[4] = RAM[0] + 0x2000;
    MAPPER[5] = RAM[0] + 0x3000;
    fdraw(0x5F40, 0xCD);
    EXPECT_EQ(RAM[0][0x3F40], 0xCDu);
    int changed = 0;
    for (int y = 0; y < 400; y++)
        for (int x = 0; x < 640; x++) changed += scr_buffer->line[y][x] != before->line[y][x];
    EXPECT_EQ(changed, 0);
    destroy_bitmap(before);
}

}  // namespace
}  // namespace ostra::test
