// The cartridge port with a T.2 image: its page select decoded from writes into the cartridge
// space, step by step, the page past the image, the cold reset and the save state; an M7 and a
// plain ROM still loading as before; and the cartridge space never written while it shows the
// cartridge or a ROM, whatever order the registers were set in.
#include <memory>

#include "core/machine.h"
#include "core/machine_state.h"
#include "hw/cartridge.h"
#include "hw/io.h"
#include "machine.h"

namespace ostra::test {
namespace {

constexpr int PAGES = 5;

// Byte i of T.2 page p: the page number first, then a pattern of the page.
uint8_t t2_byte(int p, int i) { return i == 0 ? p : static_cast<uint8_t>(p * 37 + i * 5 + (i >> 9)); }

struct T2Test : MachineTest {
    std::string path;
    void SetUp() override {
        MachineTest::SetUp();
        std::vector<uint8_t> image(PAGES * 16384);
        for (int p = 0; p < PAGES; p++)
            for (int i = 0; i < 16384; i++) image[p * 16384 + i] = t2_byte(p, i);
        path = temp_dir() + "/game.rom";
        write_file(path, image);
        ASSERT_TRUE(load_cartridge(path.c_str()));
        store8(0xE7C3, 0x00);  // port C bit 2 clear: the cartridge in 0x0000-0x3FFF
        ASSERT_TRUE(shows_cartridge(0));
    }
    // The page the cartridge space shows: -1 when it is no page of the image (all 0xFF).
    int shown() {
        bool blank = true;
        for (int i = 0; i < 16384; i++) blank = blank && load8(i) == 0xFF;
        if (blank) return -1;
        const int p = load8(0);
        for (int i = 0; i < 16384; i += 97)
            if (load8(i) != t2_byte(p, i)) return -2;
        return p;
    }
};

struct Write {
    unsigned adr, value;
};

TEST_F(T2Test, PageSelectSequence) {
    const struct {
        const char *name;
        std::vector<Write> writes;
        int page;  // shown afterwards (-1: blank flash)
        int step;
    } cases[] = {
        {"page 0 at the start", {}, 0, 0},
        {"first step", {{0x0555, 0xAA}}, 0, 1},
        {"second step", {{0x0555, 0xAA}, {0x02AA, 0x55}}, 0, 2},
        {"third step", {{0x0555, 0xAA}, {0x02AA, 0x55}, {0x0555, 0xC0}}, 0, 3},
        {"page 3 selected", {{0x0555, 0xAA}, {0x02AA, 0x55}, {0x0555, 0xC0}, {0x0555, 3}}, 3, 0},
        {"F0 first, as programs send it, then page 4", {{0x0555, 0xF0}, {0x0555, 0xAA}, {0x02AA, 0x55}, {0x0555, 0xC0},
                                                          {0x0555, 4}}, 4, 0},
        {"a wrong second step (55 to 0x0555)", {{0x0555, 0xAA}, {0x0555, 0x55}, {0x0555, 0xC0}, {0x0555, 3}}, 0, 0},
        {"a wrong third step (C0 to 0x02AA)", {{0x0555, 0xAA}, {0x02AA, 0x55}, {0x02AA, 0xC0}, {0x0555, 3}}, 0, 0},
        {"F0 breaks a sequence", {{0x0555, 0xAA}, {0x02AA, 0x55}, {0x0555, 0xF0}, {0x0555, 3}}, 0, 0},
        {"another command (B0, mode) selects nothing", {{0x0555, 0xAA}, {0x02AA, 0x55}, {0x0555, 0xB0}, {0x0556, 2}},
         0, 0},
        {"a page with bit 7 set selects nothing", {{0x0555, 0xAA}, {0x02AA, 0x55}, {0x0555, 0xC0}, {0x0555, 0x83}}, 0, 0},
        {"a page past the image shows blank flash", {{0x0555, 0xAA}, {0x02AA, 0x55}, {0x0555, 0xC0}, {0x0555, 100}},
         -1, 0},
        {"a sequence restarted after a stray write", {{0x0555, 0xAA}, {0x1000, 0x12}, {0x0555, 0xAA}, {0x02AA, 0x55},
                                                        {0x0555, 0xC0}, {0x0555, 2}}, 2, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load_cartridge(path.c_str()));
        for (const Write &w : c.writes) store8(w.adr, w.value);
        EXPECT_EQ(shown(), c.page);
        EXPECT_EQ(cartridge.page, c.page < 0 ? 100 : c.page);
        EXPECT_EQ(cartridge.step, c.step);
    }
}

void select_page(int p) {
    for (Write w : {Write{0x0555, 0xAA}, {0x02AA, 0x55}, {0x0555, 0xC0}, {0x0555, unsigned(p)}}) store8(w.adr, w.value);
}

TEST_F(T2Test, ColdResetShowsPage0) {
    select_page(4);
    store8(0x0555, 0xAA);  // a sequence under way
    ColdReset();
    store8(0xE7C3, 0x00);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(cartridge.step, 0);
}

// The page is the machine's: a state saved on page 2 and restored on page 4 shows page 2 and
// selects the others again from the file.
TEST_F(T2Test, SaveStateKeepsThePage) {
    select_page(2);
    store8(0x0555, 0xAA);
    auto state = std::make_unique<MachineState>();
    capture_machine(*state);
    select_page(4);
    std::vector<std::string> problems;
    apply_machine(*state, problems);
    EXPECT_TRUE(problems.empty()) << problems[0];
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(cartridge.step, 1);
    store8(0x02AA, 0x55), store8(0x0555, 0xC0), store8(0x0555, 3);
    EXPECT_EQ(shown(), 3);
    // The file gone: the page shown stays, and the restore says so.
    std::remove(path.c_str());
    apply_machine(*state, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("its pages cannot be read again; it keeps page 2"), std::string::npos) << problems[0];
    select_page(1);
    EXPECT_EQ(shown(), 2);
}

// What each kind of image loads: an .m7 its first 8192 bytes as before, a .rom of 16 KiB or
// less whole, as a plain cartridge whose writes select nothing.
TEST_F(T2Test, PlainCartridgesLoadAsBefore) {
    const struct {
        const char *file;
        size_t size;
        size_t loaded;  // the rest 0xFF (an .m7 leaves the bank's upper half as it was)
    } cases[] = {
        {"a.m7", 10000, 8192},
        {"b.M7", 100, 100},
        {"c.rom", 100, 100},
        {"d.rom", 16384, 16384},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<uint8_t> image(c.size);
        for (size_t i = 0; i < c.size; i++) image[i] = static_cast<uint8_t>(i * 3 + 1);
        const std::string file = temp_dir() + "/" + c.file;
        write_file(file, image);
        std::fill(EXT, EXT + BANK_CELLS, 0x11);
        ASSERT_TRUE(load_cartridge(file.c_str()));
        EXPECT_EQ(cartridge.t2, 0);
        select_page(1);
        for (size_t i = 0; i < BANK_CELLS; i++) {
            const bool m7 = std::string(c.file).find(".rom") == std::string::npos;
            const unsigned expected = i < c.loaded ? image[i] : !m7 || i < 8192 ? 0xFF : 0x11;
            ASSERT_EQ(EXT[i], expected) << i;
        }
    }
}

// RAM mapped in the cartridge space and write-enabled (0xE7E6 = $60), then the cartridge
// mapped over it by port C bit 2; or write-enabled with the internal ROM there: a write changes
// nothing.
TEST_F(T2Test, TheCartridgeSpaceShowingROMIsNeverWritten) {
    const struct {
        const char *name;
        std::vector<Write> registers;
        cell *shows;
    } cases[] = {
        {"E7E6 = $60, then port C bit 2 cleared", {{0xE7C3, 0x04}, {0xE7E6, 0x60}, {0xE7C3, 0x00}}, EXT},
        {"E7E6 = $40: write-enabled, RAM off, the internal ROM", {{0xE7C3, 0x04}, {0xE7E6, 0x40}}, ROM[0]},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset_machine();
        ASSERT_TRUE(load_cartridge(path.c_str()));
        for (const Write &w : c.registers) store8(w.adr, w.value);
        ASSERT_EQ(MAPPER[1], c.shows + 0x1000);
        const cell before = MAPPER[1][0];
        store8(0x1000, 0xAA);
        EXPECT_EQ(MAPPER[1][0], before);
        for (int b = 0; b < 32; b++) EXPECT_NE(RAM[b][0x3000], 0xAAu) << "RAM bank " << b;
    }
    // And RAM that is shown there takes the write.
    store8(0xE7C3, 0x04);
    store8(0xE7E6, 0x60);
    store8(0x1000, 0xAA);
    EXPECT_EQ(load8(0x1000), 0xAA);
}

}  // namespace
}  // namespace ostra::test
