// The debugger's memory view without its dialog: the lines it shows, the cursor and the lines
// following it, going to an address, and the bytes typed over, through the processor's write
// path or into a bank.
#include <allegro.h>

#include <cstring>

#include "core/memory.h"
#include "cpu/cpu.h"
#include "frame_buffer.h"
#include "hw/io.h"
#include "hw/video.h"
#include "machine.h"
#include "ui/memory_view.h"

namespace ostra::test {
namespace {

struct MemoryViewTest : MachineTest {
    void SetUp() override {
        MachineTest::SetUp();
        v = MemoryView();
    }
    // The index in the view list of a bank of a space.
    static int space(MemorySpace kind, int bank) {
        MemoryView w;
        w.space = kind;
        w.bank = bank;
        return memory_space_index(w);
    }
    // Two hexadecimal digits typed over the cursor's byte.
    bool type(unsigned byte) { return !type_memory_digit(v, byte >> 4) && type_memory_digit(v, byte & 15); }
    MemoryView v;
};

TEST_F(MemoryViewTest, LinesShowSixteenBytesInHexadecimalAndAsCharacters) {
    put_bytes(RAM[1], 0x100, {'O', 's', 't', 'r', 'a', 0x00, 0x7F, 0x20, 0xFF});
    EXPECT_EQ(memory_line(v, 0x6100), "6100  4F 73 74 72 61 00 7F 20 FF 00 00 00 00 00 00 00  Ostra.. ........");
    EXPECT_EQ(memory_line(v, 0xE000).substr(0, 10), "E000  FF F") << "the monitor's bank through the page table";
    choose_memory_space(v, space(MemorySpace::ram, 1));
    EXPECT_EQ(memory_line(v, 0x0100), memory_line({}, 0x6100).replace(0, 4, "0100")) << "RAM 1 by its cells";
    const std::string lines = memory_lines(v);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), MEMORY_LINES);
    EXPECT_EQ(lines.substr(0, 4), "0000");
}

TEST_F(MemoryViewTest, SpacesOfTheViewList) {
    struct Case {
        int index;
        const char *name;
        MemorySpace space;
        int bank;
        unsigned size;
    };
    const Case cases[] = {
        {0, "Processeur", MemorySpace::processor, 0, 0x10000}, {1, "RAM 0", MemorySpace::ram, 0, 0x4000},
        {32, "RAM 31", MemorySpace::ram, 31, 0x4000},          {33, "ROM 0", MemorySpace::rom, 0, 0x4000},
        {36, "ROM 3", MemorySpace::rom, 3, 0x4000},            {37, "Moniteur 0", MemorySpace::monitor, 0, 0x2000},
        {38, "Moniteur 1", MemorySpace::monitor, 1, 0x2000},   {39, "Cartouche", MemorySpace::cartridge, 0, 0x4000},
    };
    for (const Case &c : cases) {
        MemoryView w;
        w.cursor = w.top = 0x1230;
        choose_memory_space(w, c.index);
        EXPECT_EQ(memory_space_name(c.index), c.name);
        EXPECT_EQ(memory_space_index(w), c.index) << c.name;
        EXPECT_EQ(w.space, c.space) << c.name;
        EXPECT_EQ(w.bank, c.bank) << c.name;
        EXPECT_EQ(memory_size(w.space), c.size) << c.name;
        EXPECT_EQ(w.cursor, c.index ? 0u : 0x1230u) << c.name << ": a new space starts at its first byte";
    }
    EXPECT_EQ(MEMORY_SPACES, 40);
}

TEST_F(MemoryViewTest, CursorMovesAndTheLinesFollowIt) {
    struct Case {
        unsigned cursor, top;
        int delta;
        unsigned cursor_after, top_after;
    };
    const Case cases[] = {
        {0x6100, 0x6100, 16, 0x6110, 0x6100},   // Down within the page
        {0x61F5, 0x6100, 16, 0x6205, 0x6110},   // Down past the last line: one line on
        {0x6105, 0x6100, -16, 0x60F5, 0x60F0},  // Up past the first line
        {0x6100, 0x6100, 256, 0x6200, 0x6110},  // Page Down
        {0x0005, 0x0000, -256, 0x0000, 0x0000}, // Page Up at the start stops at 0
        {0xFFF0, 0xFF00, 256, 0xFFFF, 0xFF00},  // Page Down at the end stops at FFFF
        {0x6100, 0x6100, -1, 0x60FF, 0x60F0},   // Left
    };
    for (const Case &c : cases) {
        v.cursor = c.cursor, v.top = c.top, v.high = 3;
        move_memory_cursor(v, c.delta);
        EXPECT_EQ(v.cursor, c.cursor_after) << std::hex << c.cursor << " by " << std::dec << c.delta;
        EXPECT_EQ(v.top, c.top_after) << std::hex << c.cursor << " by " << std::dec << c.delta;
        EXPECT_EQ(v.high, -1) << "a digit typed before is forgotten";
    }
}

TEST_F(MemoryViewTest, GoingToAnAddressPutsItsLineAtTheTop) {
    EXPECT_TRUE(go_to_memory(v, 0xE806));
    EXPECT_EQ(v.cursor, 0xE806u);
    EXPECT_EQ(v.top, 0xE800u);
    EXPECT_TRUE(go_to_memory(v, 0xFFF8));
    EXPECT_EQ(v.top, 0xFF00u) << "the last page stays whole";
    choose_memory_space(v, space(MemorySpace::monitor, 1));
    EXPECT_FALSE(go_to_memory(v, 0x2000));
    EXPECT_EQ(v.note, "2000 : hors de Moniteur 1 (0 à 1FFF)");
    EXPECT_EQ(v.cursor, 0u);
}

TEST_F(MemoryViewTest, BytesTypedOverGoWhereTheProcessorWouldWriteThem) {
    // The processor's space: RAM takes the byte, the cursor moves on; ROM keeps its own.
    go_to_memory(v, 0x6180);
    EXPECT_FALSE(type_memory_digit(v, 0x5)) << "one digit writes nothing";
    EXPECT_EQ(v.high, 5);
    EXPECT_EQ(load8(0x6180), 0);
    EXPECT_TRUE(type_memory_digit(v, 0xA));
    EXPECT_EQ(load8(0x6180), 0x5A);
    EXPECT_EQ(v.cursor, 0x6181u);
    go_to_memory(v, 0x0010);
    EXPECT_FALSE(type(0x12));
    EXPECT_EQ(load8(0x0010), 0xFF);
    EXPECT_EQ(v.note, "0010 : l'octet lu n'a pas changé");
    // The I/O page: the byte is a register write (the gate array's border colour here).
    go_to_memory(v, 0xE7DD);
    type(0x0C);
    EXPECT_EQ(GE7DD & 0x0F, 0x0Cu);

    // RAM bank 1, shown at 0x6000-0x9FFF: through that address; RAM bank 9, shown nowhere:
    // into its cell. ROM and the monitor banks are read-only here.
    choose_memory_space(v, space(MemorySpace::ram, 1));
    go_to_memory(v, 0x0181);
    EXPECT_TRUE(type(0x77));
    EXPECT_EQ(load8(0x6181), 0x77);
    choose_memory_space(v, space(MemorySpace::ram, 9));
    go_to_memory(v, 0x3FFF);
    EXPECT_TRUE(type(0x42));
    EXPECT_EQ(RAM[9][0x3FFF], 0x42u);
    EXPECT_EQ(v.cursor, 0x3FFFu) << "the last byte keeps the cursor";
    choose_memory_space(v, space(MemorySpace::rom, 2));
    EXPECT_FALSE(type(0x42));
    EXPECT_EQ(ROM[2][0], 0xFFu);
    EXPECT_EQ(v.note, "ROM 2 ne s'écrit pas");
}

// The displayed bank, shown at no address, is redrawn when one of its bytes is typed over.
TEST_F(MemoryViewTest, AByteOfTheDisplayedBankShowsOnTheScreen) {
    BITMAP *fb = clear_frame_buffer(200);
    set_mirrored(GE7DD, 0xE7DD, 0xC0);  // RAM bank 3 displayed, mapped nowhere at power-on
    choose_memory_space(v, space(MemorySpace::ram, 3));
    go_to_memory(v, 0x2000);  // position 0's point byte
    type(0xFF);
    int changed = 0;
    for (int x = 0; x < 16; x++) changed += getpixel(fb, x, 0) != 200;
    EXPECT_EQ(changed, 16) << "position 0 drawn again";
    EXPECT_EQ(getpixel(fb, 16, 0), 200) << "and it alone";
}

}  // namespace
}  // namespace ostra::test
