// PUTC's control and escape codes as one table: each case's bytes written on a cleared
// screen by a program, then the text the screen shows (read back through the firmware's font)
// or the video bytes, registers and variables the codes set.
#include <functional>
#include <string>
#include <vector>

#include "core/memory.h"
#include "firmware_machine.h"
#include "hw/io.h"

namespace ostra::test {
namespace {

using Rows = std::vector<std::string>;

// The point and colour bytes of text cell (row, column 0-39), top row first.
std::vector<uint8_t> points(int row, int column) {
    std::vector<uint8_t> b(8);
    for (int i = 0; i < 8; i++) b[i] = RAM[0][0x2000 + 320 * row + column + 40 * i];
    return b;
}
uint8_t colour_byte(int row, int column) { return RAM[0][320 * row + column]; }
uint8_t status() { return RAM[1][0x0019]; }

// The 16 bits of a glyph row with each bit doubled, high byte first.
unsigned widened(uint8_t b) {
    unsigned w = 0;
    for (int i = 7; i >= 0; i--) w = w << 2 | ((b >> i & 1) ? 3 : 0);
    return w;
}

struct PutcCase {
    const char *name;
    std::string bytes;
    Rows rows;                            // the screen's first rows, as text (empty: not checked)
    std::function<void()> check = nullptr;
};

const std::string ESC = "\x1B", LOC = "\x1F", ACC = "\x16";

const PutcCase CASES[] = {
    {"characters", "Bonjour", {"Bonjour"}},
    {"CR then LF: a new line", "ab\r\ncd", {"ab", "cd"}},
    {"left, over what is there", "abc\x08\x08X", {"aXc"}},
    {"down then up", "a\x0A\x0B" "b", {"ab"}},
    {"right leaves the cells", "abc\x09\x09" "d", {"abc  d"}},
    {"clear, and home", "xyz\x0C" "ab", {"ab"}},
    {"$1F, row, column", LOC + "\x45\x4A" "hello", {"", "", "", "", "", "         hello"}},
    {"erase to the end of the line", "abcdef\x08\x08\x08\x18", {"abc"}},
    {"home", "abc\x1E" "x", {"xbc"}},
    {"accented letters and extra characters", ACC + "Ae" + ACC + "Ba" + ACC + "Co" + ACC + "#" + ACC + "$", {"éàô£$"}},
    {"an accent on a letter the font has not: the letter", ACC + "Ax", {"x"}},
    {"repeat", "ab\x12\x43", {"abbbb"}},
    {"a line longer than the screen goes on below", std::string(40, 'a') + "b", {std::string(40, 'a'), "b"}},
    {"the window: cleared, written, scrolled within it",
     "top" + LOC + "\x20\x23" + LOC + "\x10\x14" + "\x0C" "x\r\ny\r\nz", {"top", "", "", "y", "z"}},
    {"the screen scrolls at its bottom",
     [] {
         std::string s;
         for (char c = 'a'; c <= 'z'; c++) s += std::string(1, c) + "\r\n";
         return s;
     }(),
     {"c", "d", "e"}},
    {"double width",
     ESC + "\x4E" "AB" + ESC + "\x4C" "C", {},
     [] {
         const std::vector<uint8_t> a = firmware_glyph('A'), b = firmware_glyph('B');
         for (int i = 0; i < 8; i++) {
             EXPECT_EQ(points(0, 0)[i] << 8 | points(0, 1)[i], widened(a[i])) << "row " << i;
             EXPECT_EQ(points(0, 2)[i] << 8 | points(0, 3)[i], widened(b[i])) << "row " << i;
         }
         EXPECT_EQ(points(0, 4), firmware_glyph('C')) << "normal size again";
     }},
    {"double height, over the row above",
     "\n" + ESC + "\x4D" "A", {},
     [] {
         const std::vector<uint8_t> a = firmware_glyph('A');
         for (int i = 0; i < 16; i++) EXPECT_EQ(points(i / 8, 0)[i % 8], a[i / 2]) << "line " << i;
     }},
    {"form and background colours, normal and pastel",
     ESC + "\x41" + ESC + "\x56" "R" + ESC + "\x71" + ESC + "\x7A" "P", {"RP"},
     [] {
         EXPECT_EQ(colour_byte(0, 0), 0xC0 | 1 << 3 | 6) << "red on cyan";
         EXPECT_EQ(colour_byte(0, 1), 1 << 3 | 2) << "pastel red (9) on light green (10)";
     }},
    {"the border", ESC + "\x62", {}, [] { EXPECT_EQ(GE7DD & 0x0F, 2u); }},
    {"the pastel border", ESC + "\x83", {}, [] { EXPECT_EQ(GE7DD & 0x0F, 11u); }},
    {"inverse video", ESC + "\x5C" "R", {}, [] { EXPECT_EQ(colour_byte(0, 0), 0xC0 | 4 << 3 | 7); }},
    {"a colour on the whole screen", "ab" + ESC + "\x23\x20\x51", {},
     [] {
         for (int p : {0, 1, 4000, 7999}) EXPECT_EQ(RAM[0][p] & 0x87, 0x81u) << "position " << p;
         EXPECT_EQ(RAM[0][0] & 0x78, 0x78u) << "the form's colour kept";
     }},
    {"writing without colour", ESC + "\x41" + ESC + "\x68" "R" + ESC + "\x69" "S", {"RS"},
     [] {
         EXPECT_EQ(colour_byte(0, 0), 0xFC) << "the cell's colour stays";
         EXPECT_EQ(colour_byte(0, 1), 0xC0 | 1 << 3 | 4);
     }},
    {"the semigraphic set: mosaics, then the letters again",
     "\x0E\x3F\x7F\x41\x0F\x3F", {},
     [] {
         const std::vector<uint8_t> b0_to_b5 = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xF0, 0xF0};
         EXPECT_EQ(points(0, 0), b0_to_b5);
         EXPECT_EQ(points(0, 1), std::vector<uint8_t>(8, 0xFF)) << "$7F: the whole cell";
         EXPECT_EQ(points(0, 2), firmware_glyph('A')) << "$40-$5F are the letters in both sets";
         EXPECT_EQ(points(0, 3), firmware_glyph('?')) << "$0F: the normal set";
     }},
    {"80 columns: the odd columns in the point bytes, the even ones in the colour bytes",
     ESC + "\x5B" "AB", {},
     [] {
         EXPECT_EQ(GE7DC, 0x2Au);
         const std::vector<uint8_t> a = firmware_glyph('A'), b = firmware_glyph('B');
         for (int i = 0; i < 8; i++) {
             EXPECT_EQ(RAM[0][0x2000 + 40 * i], a[i]);
             EXPECT_EQ(RAM[0][40 * i], b[i]);
         }
     }},
    {"the 16-colour bitmap", ESC + "\x5E", {}, [] { EXPECT_EQ(GE7DC, 0x7Bu); }},
    {"the cursor on, then off", "\x11", {}, [] { EXPECT_TRUE(status() & 0x04); }},
    {"the cursor off", "\x11\x14", {}, [] { EXPECT_FALSE(status() & 0x04); }},
    {"the beep: the buzzer up, then down", "\x07", {},
     [] {
         // (a few frames after the program's end: the tick has put the buzzer down)
         EXPECT_EQ(CRC & 0x08, 0u);
         EXPECT_EQ(RAM[1][0x00DC], 0u) << "BEEPCT run down";
     }},
};

using FirmwarePutc = FirmwareMachine;

TEST_F(FirmwarePutc, ControlAndEscapeCodes) {
    for (const PutcCase &c : CASES) {
        SCOPED_TRACE(c.name);
        power_on();
        load_program(R"(
        INCLUDE ostra.inc
        ORG     $7000
        LDB     #C_CUROFF       ; as INITC leaves it
        JSR     PUTC
        LDB     #C_CLEAR
        JSR     PUTC
        LDX     #$7200
        LDY     $70FC
loop    LDB     ,X+
        JSR     PUTC
        LEAY    -1,Y
        BNE     loop
        INC     $70FF
        BRA     *
)");
        RAM[1][0x10FC] = c.bytes.size() >> 8;
        RAM[1][0x10FD] = c.bytes.size() & 0xFF;
        for (size_t i = 0; i < c.bytes.size(); i++) RAM[1][0x1200 + i] = uint8_t(c.bytes[i]);
        start_at(0x7000);
        ASSERT_TRUE(run_until([] { return RAM[1][0x10FF] != 0; }, 100));
        frames(12);
        for (size_t r = 0; r < c.rows.size(); r++) EXPECT_EQ(row(int(r)), c.rows[r]) << "row " << r;
        if (c.check) c.check();
    }
}

}  // namespace
}  // namespace ostra::test
