// Save states in the test process: a state restored gives back every byte of the machine, the
// page pointers, the picture and the media; a file that is refused, whatever is wrong with it,
// says why and leaves the machine exactly as it was.
#include <allegro.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "app/media.h"
#include "app/savestate.h"
#include "core/machine.h"
#include "cpu/cpu.h"
#include "frame_buffer.h"
#include "hw/cartridge.h"
#include "hw/cassette.h"
#include "hw/disk.h"
#include "hw/io.h"
#include "hw/keyboard.h"
#include "hw/sound.h"
#include "hw/video.h"
#include "machine.h"
#include "sap_image.h"

namespace ostra::test {
namespace {

using Bytes = std::vector<uint8_t>;

void put_le32(Bytes &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// Where a section's bytes start (after its name and length); fails the test when absent.
size_t section(const Bytes &state, const char *name) {
    for (size_t p = 16; p + 8 <= state.size() - 4;) {
        const uint32_t n = state[p + 4] | state[p + 5] << 8 | state[p + 6] << 16 | uint32_t(state[p + 7]) << 24;
        if (std::memcmp(&state[p], name, 4) == 0) return p + 8;
        p += 8 + n;
    }
    ADD_FAILURE() << "no section " << name;
    return 16;
}

// A crafted file: the header's length and the checksum made right again.
Bytes resealed(Bytes b) {
    put_le32(b, 12, static_cast<uint32_t>(b.size()));
    put_le32(b, b.size() - 4, static_cast<uint32_t>(crc32(0, b.data(), static_cast<uInt>(b.size() - 4))));
    return b;
}

// A machine with something in every part: banked pages, video memory on screen, colours,
// registers, the timer counting, a pending interrupt, a waiting processor, sound events.
void busy_machine() {
    for (int b = 0; b < 32; b++)
        for (int i = 0; i < BANK_CELLS; i += 97) RAM[b][i] = (b * 13 + i) & 0xFF;
    hardware(0xE7C3, 0x05);   // point half at 0x4000, internal ROM
    hardware(0xE7E5, 0x02);   // RAM bank 2 at 0xA000
    hardware(0xE7E6, 0x69);   // RAM bank 9 in the cartridge space, writable
    hardware(0xE7DD, 0x8A);   // display RAM bank 2 (the pages at 0xA000 flagged), border colour 10
    baROM = 3;
    hardware(0xE7DC, MODE_BITMAP16);
    hardware(0xE7DB, 0x06);
    hardware(0xE7DA, 0x5A);
    hardware(0xE7DA, 0x03);
    hardware(IO_TMSB, 0x12);  // the timer: latch 0x1234, divided by 8, 100 cycles counted
    hardware(IO_TLSB, 0x34);
    hardware(IO_TCR, 0x46);
    catch_up_timer(100);
    PC = 0x1234, A = 0x56, X = 0xBEEF, S = 0x8F00;
    setcc(0xA5);
    cl = 123;
    wait = WAIT_CWAI;
    vbl = 777;
    TO_keypressed = 1;
    kb_state = 0x601;
    MON[1][KEY_CELL] = 0x2A;
    BSTORE[17] = SOUND_DAC | 9;
}

struct SaveStateTest : MachineTest {
    void SetUp() override {
        MachineTest::SetUp();
        reset_palettes();
        busy_machine();
    }
};

TEST_F(SaveStateTest, RestoreGivesBackTheWholeMachineAndRebuildsWhatFollowsFromIt) {
    const Bytes saved = encode_state();
    cell *const pages[16] = {MAPPER[0], MAPPER[1], MAPPER[2], MAPPER[3], MAPPER[4], MAPPER[5], MAPPER[6], MAPPER[7],
                             MAPPER[8], MAPPER[9], MAPPER[10], MAPPER[11], MAPPER[12], MAPPER[13], MAPPER[14], MAPPER[15]};
    BITMAP *picture = clear_frame_buffer(0);
    for (unsigned p = 0; p < 8000; p++) fdraw(0x4000 + p, FDRAW_REDRAW);
    const Bytes pixels(picture->line[0], picture->line[0] + 640 * 400);
    const RGB colour = pc_color(4);  // TO8 colour 3

    reset_machine();
    reset_palettes();
    clear_frame_buffer(0);
    std::string why;
    std::vector<std::string> problems;
    ASSERT_TRUE(restore_state(saved, why, problems)) << why;
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0]);
    EXPECT_TRUE(encode_state() == saved) << "the machine saves to the same bytes";
    for (int p = 0; p < 16; p++) EXPECT_EQ(MAPPER[p], pages[p]) << "page " << p;
    EXPECT_TRUE(Bytes(picture->line[0], picture->line[0] + 640 * 400) == pixels) << "the frame buffer redrawn";
    EXPECT_TRUE(pc_color(4).r == colour.r && pc_color(4).g == colour.g && pc_color(4).b == colour.b);
    EXPECT_NE(colour.r + colour.g + colour.b, 0) << "the colour set by the palette registers";
    EXPECT_EQ(PC, 0x1234u);
    EXPECT_EQ(getcc(), 0xA5);
    EXPECT_EQ(wait, WAIT_CWAI);
}

TEST_F(SaveStateTest, RefusedFilesSayWhyAndLeaveTheMachineAsItWas) {
    const Bytes good = encode_state();
    const size_t n = good.size();
    struct Case {
        const char *name;
        std::function<Bytes(Bytes)> spoil;
        std::string why;
        std::function<void()> machine = [] {};
    };
    const Case cases[] = {
        {"empty", [](Bytes) { return Bytes(); }, "truncated: 0 bytes"},
        {"cut in the magic", [](Bytes b) { return Bytes(b.begin(), b.begin() + 5); }, "truncated: 5 bytes"},
        {"cut in the header", [](Bytes b) { return Bytes(b.begin(), b.begin() + 12); }, "truncated: 12 bytes"},
        {"cut in the RAM", [](Bytes b) { return Bytes(b.begin(), b.begin() + 100000); },
         "truncated: 100000 of " + std::to_string(n) + " bytes"},
        {"the checksum cut", [](Bytes b) { return Bytes(b.begin(), b.end() - 1); },
         "truncated: " + std::to_string(n - 1) + " of " + std::to_string(n) + " bytes"},
        {"a byte of RAM flipped",
         [](Bytes b) {
             b[section(b, "RAM ") + 40000] ^= 0x10;
             return b;
         },
         "corrupt: the checksum does not match"},
        {"a byte of the magic flipped",
         [](Bytes b) {
             b[3] ^= 0x01;
             return b;
         },
         "not an Ostra state file"},
        {"a future version",
         [](Bytes b) {
             put_le32(b, 8, STATE_FORMAT_VERSION + 1);
             return b;
         },
         "format version 4, this Ostra reads versions 2 and 3"},
        {"bytes after its end", [](Bytes b) { b.push_back(0); return b; },
         "corrupt: " + std::to_string(n + 1) + " bytes where its header says " + std::to_string(n)},
        {"a section this version does not know",
         [](Bytes b) {
             std::memcpy(&b[section(b, "TIME") - 8], "TIMX", 4);
             return resealed(b);
         },
         "unknown section 'TIMX'"},
        {"a timer counter past 16 bits",
         [](Bytes b) {
             put_le32(b, section(b, "TIMR") + 16, 0x10000);
             return resealed(b);
         },
         "timer.counter is out of range (65536)"},
        {"a bank number no machine has",
         [](Bytes b) {
             put_le32(b, section(b, "PAGE") + 64 + 64, 9);  // baROM
             return resealed(b);
         },
         "baROM is out of range (9)"},
        {"made with other ROM images", [](Bytes b) { return b; }, "made with other ROM images (basic1.rom differs)",
         [] { ROM[2][0x100] ^= 0xFF; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.machine();
        PC = 0x4321, RAM[3][5] ^= 1, vbl++;  // the machine has moved on from the state saved
        const Bytes before = encode_state();
        std::string why;
        std::vector<std::string> problems;
        EXPECT_FALSE(restore_state(c.spoil(good), why, problems));
        EXPECT_EQ(why, c.why);
        EXPECT_TRUE(encode_state() == before) << "the machine is unchanged";
    }
}

// A state is anyone's file: every member that holds what no machine holds is refused before
// the machine changes, and every medium it names must pass the command line's checks for its
// slot, or the slot stays empty and the file is never touched (a text file named as the disk
// in drive 0 was overwritten by the next sector write).
TEST_F(SaveStateTest, InconsistentMachinesAndMediaThatFailTheirChecksAreRefused) {
    const std::string dir = temp_dir();
    const std::string text = dir + "/notes.txt", empty = dir + "/empty.sap", folder = dir + "/folder.sap",
                      fifo = dir + "/pipe.sap", tape = dir + "/t.k7", cart = dir + "/c.m7";
    for (const std::string &p : {text, empty, folder, fifo}) SapImage(1).write(p);
    write_file(tape, {1, 2, 3});
    write_file(cart, {0x7E, 0x10, 0x00});
    ASSERT_TRUE(LoadSAP(text.c_str(), 0) && LoadSAP(empty.c_str(), 1) && LoadSAP(folder.c_str(), 2) &&
                LoadSAP(fifo.c_str(), 3) && k7_insert(tape.c_str()));
    set_memo7_name(cart);
    const Bytes good = encode_state();
    // Then each file becomes what no slot takes.
    const Bytes notes(680, 'n');
    write_file(text, notes);
    write_file(empty, {});
    std::remove(folder.c_str());
    std::filesystem::create_directory(folder);
    std::remove(fifo.c_str());
    make_fifo(fifo);
    write_file(tape, {});
    std::remove(cart.c_str());

    struct Case {
        const char *name;
        const char *section;
        size_t at;      // the member's offset in its section
        uint32_t value;
        const char *why;
    };
    const uint32_t rom0 = 0, monitor0 = 3;  // page-table entries: ROM bank 0, monitor bank 0, quarter 0
    const Case fields[] = {
        {"A wider than a byte", "CPU ", 0, 0x100, "A is out of range (256)"},
        {"X wider than a word", "CPU ", 12, 0x10000, "X is out of range (65536)"},
        {"the flags' rest holding C", "CPU ", 76, 0x01, "ccrest is out of range (1)"},
        {"cl past the frame", "CPU ", 80, 19968, "cl is out of range (19968)"},
        {"a wait of no kind", "CPU ", 84, 3, "wait is out of range (3)"},
        {"system RAM on ROM bank 0", "PAGE", 4 * 6, rom0 | 2 << 16, "MAPPER is out of range (pages 6-9)"},
        {"the cartridge space on a monitor bank", "PAGE", 0, monitor0, "MAPPER is out of range (pages 0-3)"},
        {"0xA000 on ROM", "PAGE", 4 * 10, rom0, "MAPPER is out of range (pages 10-13)"},
        {"0x4000 on another RAM bank", "PAGE", 4 * 4, 1 | 3 << 8, "MAPPER is out of range (pages 4-5)"},
        {"a monitor page flagged as video", "PAGE", 64 + 4 * 14, 0xFFFFFFFF, "IS_VRAM is out of range (page 14)"},
        {"a register wider than a byte", "IO  ", 76, 0x120, "GE7E5 is out of range (288)"},
        {"the palette pointer past the palette", "IO  ", 64, 0x20, "GE7DB is out of range (32)"},
        {"a display-mode request no register holds", "IO  ", 68, 0x20000, "GE7DC is out of range (131072)"},
        {"a colour's second byte without its 0xE", "IO  ", 88 + 4, 0x12, "palette is out of range (18)"},
        {"border_color past the 16 colours", "VIDE", 8, 0x10000000, "border_color is out of range (268435456)"},
        {"a PC colour past 6 bits", "VIDE", 12, 64, "pc_palette is out of range (64)"},
        {"the 80-column switch-over far ahead", "VIDE", 4, 5000, "mode80_vbl is out of range (5000)"},
        {"a key code past the keyboard", "KEYB", 16, 300, "held_key is out of range (300)"},
        {"the pen's cross off the picture", "PNTR", 4, 640, "crayx is out of range (640)"},
        {"a sound block past the eight", "SOUN", 3000, 8, "buf is out of range (8)"},
        {"a buzzer level that sums past int", "SOUN", 3040, 1u << 30, "V1B is out of range (1073741824)"},
        {"a tick count that overflows", "TIME", 0, 0x7FFFFFFF, "vbl is out of range (2147483647)"},
    };
    for (const Case &c : fields) {
        SCOPED_TRACE(c.name);
        PC = 0x4321, RAM[3][5] ^= 1;  // the machine has moved on from the state saved
        const Bytes before = encode_state();
        Bytes spoiled = good;
        put_le32(spoiled, section(spoiled, c.section) + c.at, c.value);
        std::string why;
        std::vector<std::string> problems;
        EXPECT_FALSE(restore_state(resealed(spoiled), why, problems));
        EXPECT_EQ(why, c.why);
        EXPECT_TRUE(encode_state() == before) << "the machine is unchanged";
    }

    // The media: each slot left empty with the command line's reason, the rest restored.
    std::string why;
    std::vector<std::string> problems;
    ASSERT_TRUE(restore_state(good, why, problems)) << why;
    std::vector<std::string> told;  // the command line's own words for each file
    auto refused = [&told](MediumKind kind, const std::string &path, const std::string &slot) {
        std::string error;
        EXPECT_FALSE(check_medium(path, kind, error)) << path;
        told.push_back(slot + error);
    };
    refused(MediumKind::disk, text, "drive 0 left empty: ");
    refused(MediumKind::disk, empty, "drive 1 left empty: ");
    refused(MediumKind::disk, folder, "drive 2 left empty: ");
    refused(MediumKind::disk, fifo, "drive 3 left empty: ");
    refused(MediumKind::cassette, tape, "cassette reader left empty: ");
    refused(MediumKind::cartridge, cart, "cartridge restored from the state alone: ");
    EXPECT_EQ(told[2], "drive 2 left empty: " + folder + ": is a folder");
    EXPECT_EQ(told[3], "drive 3 left empty: " + fifo + ": is not a regular file");
    EXPECT_EQ(problems, told);
    EXPECT_TRUE(!SAPfile[0] && !SAPfile[1] && !SAPfile[2] && !SAPfile[3]);
    EXPECT_EQ(k7_name(), "");
    EXPECT_EQ(memo7_name(), "");
    EXPECT_EQ(restored_media(), "no media");
    EXPECT_EQ(PC, 0x1234u) << "the rest restored";
    // A sector written to drive 0 finds no disk, and the text file is as it was.
    store8(0x6049, 0), store8(0x604B, 0), store8(0x604C, 1), store16(0x604F, 0x8000);
    WriteSector();
    EXPECT_EQ(load8(0x604E), 0x04) << "no disk in drive 0";
    EXPECT_TRUE(read_file(text) == notes) << "the text file named by the state is untouched";
}

// The media go back into their slots; one that can no longer be opened leaves its slot empty
// and is told, the rest restored.
TEST_F(SaveStateTest, MediaGoBackAndAMissingOneLeavesItsSlotEmpty) {
    const std::string dir = temp_dir();
    const std::string disk = dir + "/a.sap", gone = dir + "/gone.sap", tape = dir + "/t.k7";
    SapImage(1).write(disk);
    SapImage(1).write(gone);
    write_file(tape, {10, 11, 12, 13, 14, 15, 16, 17});
    ASSERT_TRUE(LoadSAP(disk.c_str(), 0) && LoadSAP(gone.c_str(), 2) && k7_insert(tape.c_str()));
    for (int i = 0; i < 3; i++) k7_read_byte();
    const Bytes saved = encode_state();
    std::remove(gone.c_str());
    k7_eject();
    LoadSAP(disk.c_str(), 3);

    std::string why;
    std::vector<std::string> problems;
    ASSERT_TRUE(restore_state(saved, why, problems)) << why;
    EXPECT_EQ(problems, std::vector<std::string>{"drive 2 left empty: " + gone + ": No such file or directory"});
    EXPECT_EQ(SAPfname[0], disk);
    EXPECT_TRUE(SAPfile[0] && !SAPfile[1] && !SAPfile[2] && !SAPfile[3]);
    EXPECT_EQ(k7_read_byte(), 13) << "the tape wound to where it was";
    EXPECT_EQ(PC, 0x1234u) << "the rest restored";
}

// A state of format version 2 had no timer section and kept only the bytes written to the
// timer's registers: it is read, with the timer programmed as those bytes say and counting
// from the saved cycle.
TEST_F(SaveStateTest, AVersion2StateGetsItsTimerFromTheRegistersWritten) {
    Bytes b = encode_state();
    const size_t timer_section = section(b, "TIMR") - 8;
    b.erase(b.begin() + timer_section, b.begin() + section(b, "VIDE") - 8);
    put_le32(b, 8, 2);
    const size_t copies = section(b, "IO  ") + 54 * 4;  // after the registers and the palette
    for (size_t bank : {0, 64}) {
        b[copies + bank + 5] = 0x42;                     // 0xE7C5
        b[copies + bank + 6] = 0x4D;                     // 0xE7C6
        b[copies + bank + 7] = 0xFF;                     // 0xE7C7
    }
    reset_machine();
    std::string why;
    std::vector<std::string> problems;
    ASSERT_TRUE(restore_state(resealed(b), why, problems)) << why;
    EXPECT_EQ(timer.control, 0x42u);
    EXPECT_EQ(timer.latch, 0x4DFFu);
    EXPECT_EQ(timer.counter, 0x4DFFu);
    EXPECT_EQ(timer_irq_cycle, 123u + 0x4E00) << "the time-out one period after the saved cycle";
    EXPECT_EQ(PC, 0x1234u) << "the rest restored";

    std::memcpy(&b[section(b, "TIME") - 8], "TIMR", 4);
    EXPECT_FALSE(restore_state(resealed(b), why, problems));
    EXPECT_EQ(why, "unknown section 'TIMR'") << "version 2 had no timer section";
}

// A state saved while RAM bank 1 was displayed by an Ostra that did not flag pages 6-9: the
// flags are made again from the banks and the displayed bank, so that what the program writes
// there after the restore shows, as the redrawn picture does.
TEST_F(SaveStateTest, RestoredPageFlagsFollowTheDisplayedBank) {
    hardware(IO_E7DD, 0x40);
    Bytes b = encode_state();
    for (int p = 6; p <= 9; p++) put_le32(b, section(b, "PAGE") + 64 + 4 * p, 0);
    reset_machine();
    std::string why;
    std::vector<std::string> problems;
    ASSERT_TRUE(restore_state(resealed(b), why, problems)) << why;
    for (int p = 6; p <= 9; p++) EXPECT_EQ(IS_VRAM[p], -1) << "page " << p;
    BITMAP *picture = clear_frame_buffer(0);
    store8(0x6005, 0xFF);
    EXPECT_NE(picture->line[0][5 * 16 + 8], 0) << "the write drawn";
}

// A two-face FD in drives 0 and 1, and its face 0 alone in drive 3: each drive gets its face of
// the image back, its format known again from the name.
TEST_F(SaveStateTest, EachDriveGetsItsFaceBack) {
    const std::string fd = temp_dir() + "/two.fd";
    write_file(fd, std::vector<uint8_t>(655360, 0xE5));
    ASSERT_TRUE(LoadSAP(fd, 0) && LoadSAP(fd, 3));
    const Bytes saved = encode_state();
    for (int d = 0; d < 4; d++) eject_disk(d);
    std::string why;
    std::vector<std::string> problems;
    ASSERT_TRUE(restore_state(saved, why, problems)) << why;
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(SAPfile[0] && SAPfile[1] && !SAPfile[2] && SAPfile[3]);
    EXPECT_EQ(SAPfname[1], fd);
    EXPECT_EQ(disk_face[0], 0);
    EXPECT_EQ(disk_face[1], 1);
    EXPECT_EQ(disk_face[3], 0);
    EXPECT_EQ(&drive_format(1), &fd_format());
}

}  // namespace
}  // namespace ostra::test
