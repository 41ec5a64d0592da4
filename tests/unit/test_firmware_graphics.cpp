// PLOT, DRAW, GETP and CHPL in the display modes, as one table: each case's program puts the
// mode (through PUTC's escape codes), plots and draws in FORME, reads points back with GETP
// (at $7080 on), and the test looks at the video bytes the points are in. Then GETS on the
// characters CHDRAW draws.
#include <cstdio>
#include <functional>
#include <string>

#include "core/memory.h"
#include "firmware_machine.h"

namespace ostra::test {
namespace {

// A video byte: the point bytes (`point`) or the colour bytes of line y, byte column c.
unsigned vbyte(bool point, int y, int c) { return RAM[0][(point ? 0x2000 : 0) + 40 * y + c]; }
unsigned getp(int i) { return RAM[1][0x1080 + i]; }
// Whether point x of line y is set in the 320-point modes' point bytes.
bool set320(int x, int y) { return vbyte(true, y, x / 8) & (0x80 >> (x % 8)); }
// The 8 point bytes of text cell (row, column 0-39), top row first.
std::vector<uint8_t> cell_points(int row, int column) {
    std::vector<uint8_t> b(8);
    for (int i = 0; i < 8; i++) b[i] = vbyte(true, 8 * row + i, column);
    return b;
}

struct GraphicsCase {
    const char *name;
    const char *mode;    // PUTC's escape code of the mode ("" for 40 columns)
    const char *body;    // the program's plots, draws and GETPs
    std::function<void()> check;
};

const GraphicsCase CASES[] = {
    {"40 columns: a point in a form colour, its colour byte, GETP", "", R"(
        LDA     #3
        STA     FORME
        LDX     #0
        LDY     #0
        JSR     PLOT
        JSR     GETP
        STB     $7080
        LDX     #1
        JSR     GETP
        STB     $7081
)", [] {
         EXPECT_TRUE(set320(0, 0));
         EXPECT_FALSE(set320(1, 0));
         EXPECT_EQ(vbyte(false, 0, 0), 0xC0u | 3 << 3 | 4) << "yellow on blue";
         EXPECT_EQ(getp(0), 3u);
         EXPECT_EQ(getp(1), uint8_t(-5)) << "the background, blue: -(4 + 1)";
     }},
    {"40 columns: a background colour clears the point", "", R"(
        LDA     #3
        STA     FORME
        LDX     #8
        LDY     #2
        JSR     PLOT
        LDA     #-1             ; black as the background
        STA     FORME
        JSR     PLOT
        JSR     GETP
        STB     $7080
)", [] {
         EXPECT_FALSE(set320(8, 2));
         EXPECT_EQ(vbyte(false, 2, 1) & 0x87, 0x80u);
         EXPECT_EQ(getp(0), uint8_t(-1));
     }},
    {"40 columns: STATUS b4, the point alone", "", R"(
        LDA     STATUS
        ORA     #ST.FORM
        STA     STATUS
        LDA     #1
        STA     FORME
        LDX     #300
        LDY     #199
        JSR     PLOT
)", [] {
         EXPECT_TRUE(set320(300, 199));
         EXPECT_EQ(vbyte(false, 199, 37), 0xFCu) << "the colour byte kept";
     }},
    {"a line, and the same line drawn backwards", "", R"(
        LDX     #0
        LDY     #10
        JSR     PLOT
        LDX     #7
        LDY     #17
        JSR     DRAW
        LDX     #27
        LDY     #17
        JSR     PLOT
        LDX     #20
        LDY     #10
        JSR     DRAW
        LDD     PLOTX
        STD     $7080
        LDD     PLOTY
        STD     $7082
)", [] {
         for (int i = 0; i < 8; i++) {
             EXPECT_TRUE(set320(i, 10 + i)) << i;
             EXPECT_TRUE(set320(20 + i, 10 + i)) << i;
         }
         int points = 0;
         for (int y = 9; y <= 18; y++)
             for (int x = 0; x < 32; x++) points += set320(x, y);
         EXPECT_EQ(points, 16) << "nothing beside the lines";
         EXPECT_EQ(getp(0) << 8 | getp(1), 20u);
         EXPECT_EQ(getp(2) << 8 | getp(3), 10u);
     }},
    {"a shallow line across bytes", "", R"(
        LDX     #2
        LDY     #50
        JSR     PLOT
        LDX     #21
        LDY     #52
        JSR     DRAW
)", [] {
         int points = 0;
         for (int y = 49; y <= 53; y++)
             for (int x = 0; x < 32; x++) points += set320(x, y);
         EXPECT_EQ(points, 20) << "one point a column";
         for (int x = 2; x <= 21; x++) EXPECT_TRUE(set320(x, 50) || set320(x, 51) || set320(x, 52)) << x;
         EXPECT_TRUE(set320(2, 50));
         EXPECT_TRUE(set320(21, 52));
     }},
    {"80 columns: points in the point and the colour bytes", "\x5B", R"(
        LDX     #9              ; column 1 of the 8-point groups: the colour bytes
        LDY     #0
        JSR     PLOT
        JSR     GETP
        STB     $7080
        LDX     #17             ; group 2: the point bytes
        JSR     PLOT
        LDX     #18
        JSR     GETP
        STB     $7081
        LDX     #640
        JSR     GETP
        STB     $7082
)", [] {
         EXPECT_EQ(vbyte(false, 0, 0), 0x40u);
         EXPECT_EQ(vbyte(true, 0, 1), 0x40u);
         EXPECT_EQ(getp(0), 0u) << "set";
         EXPECT_EQ(getp(1), 0xFFu) << "clear";
         EXPECT_EQ(getp(2), 0u) << "outside";
     }},
    {"16-colour bitmap: four points of a byte pair", "\x5E", R"(
        LDA     #5
        STA     FORME
        LDX     #0
        LDY     #0
        JSR     PLOT
        LDA     #9
        STA     FORME
        LDX     #3
        JSR     PLOT
        LDA     #-13            ; colour 12
        STA     FORME
        LDX     #6
        JSR     PLOT
        LDX     #0
        JSR     GETP
        STB     $7080
        LDX     #3
        JSR     GETP
        STB     $7081
)", [] {
         EXPECT_EQ(vbyte(true, 0, 0), 0x50u);
         EXPECT_EQ(vbyte(false, 0, 0), 0x09u);
         EXPECT_EQ(vbyte(false, 0, 1), 0xC0u);
         EXPECT_EQ(getp(0), 5u);
         EXPECT_EQ(getp(1), 9u);
     }},
    {"4-colour bitmap: the colour's two bits in the two halves", "\x59", R"(
        LDA     #2
        STA     FORME
        LDX     #1
        LDY     #0
        JSR     PLOT
        LDA     #3
        STA     FORME
        LDX     #2
        JSR     PLOT
        JSR     GETP
        STB     $7080
        LDX     #1
        JSR     GETP
        STB     $7081
)", [] {
         EXPECT_EQ(vbyte(true, 0, 0), 0x60u);
         EXPECT_EQ(vbyte(false, 0, 0), 0x20u);
         EXPECT_EQ(getp(0), 3u);
         EXPECT_EQ(getp(1), 2u);
     }},
    {"CHDRAW: PLOT and CHPL put a character in a cell, the cursor stays", "", R"(
        LDA     #'A
        STA     CHDRAW
        LDX     #5
        LDY     #3
        JSR     PLOT
        LDA     #'B
        STA     CHDRAW
        LDX     #40
        LDY     #24
        JSR     CHPL
        LDD     RANG-1
        STB     $7080
        LDA     COLN
        STA     $7081
)", [] {
         EXPECT_EQ(cell_points(3, 4), firmware_glyph('A'));
         EXPECT_EQ(cell_points(24, 39), firmware_glyph('B'));
         EXPECT_EQ(getp(0), 0u) << "the cursor's row";
         EXPECT_EQ(getp(1), 1u) << "the cursor's column";
     }},
};

using FirmwareGraphics = FirmwareMachine;

TEST_F(FirmwareGraphics, PlotDrawGetpInEachMode) {
    for (const GraphicsCase &c : CASES) {
        SCOPED_TRACE(c.name);
        power_on();
        std::string mode_bytes;
        for (const char *p = c.mode; *p; p++) {
            char b[16];
            std::snprintf(b, sizeof b, ",$%02X", unsigned(uint8_t(*p)));
            mode_bytes += b;
        }
        load_program(std::string(R"(
        INCLUDE ostra.inc
        ORG     $7000
        LDX     #mode
        JSR     PUTS
)") + c.body + R"(
        INC     $70FF
        BRA     *
mode    FCB     C_CUROFF,C_CLEAR)" + (mode_bytes.empty() ? "" : ",C_ESC" + mode_bytes) + R"(,0
)");
        start_at(0x7000);
        ASSERT_TRUE(run_until([] { return RAM[1][0x10FF] != 0; }, 60));
        c.check();
    }
}

// The characters CHDRAW puts, read back as text and by GETS (row A, column X from 1), which
// answers 0 outside the screen.
TEST_F(FirmwareGraphics, ChdrawCharactersShowAsTextAndGetsReadsThem) {
    load_program(R"(
        INCLUDE ostra.inc
        ORG     $7000
        LDB     #C_CUROFF
        JSR     PUTC
        LDB     #C_CLEAR
        JSR     PUTC
        LDA     #'*
        STA     CHDRAW
        LDX     #2
        LDY     #1
        JSR     PLOT
        LDX     #6
        JSR     DRAW            ; columns 2 to 6 of row 1
        LDU     #$7080
        LDY     #cells
cell    LDA     ,Y+
        LDX     ,Y++
        JSR     GETS
        STB     ,U+
        CMPY    #cells+3*6
        BNE     cell
        INC     $70FF
        BRA     *
cells   FCB     1
        FDB     3               ; row 1, column 3: '*'
        FCB     1
        FDB     6               ; the last '*'
        FCB     1
        FDB     7               ; a blank
        FCB     25
        FDB     1               ; no row 25
        FCB     1
        FDB     0               ; no column 0
        FCB     0
        FDB     41              ; nor 41
)");
    start_at(0x7000);
    ASSERT_TRUE(run_until([] { return RAM[1][0x10FF] != 0; }, 60));
    EXPECT_EQ(row(1), " *****");
    const unsigned gets[6] = {'*', '*', ' ', 0, 0, 0};
    for (int i = 0; i < 6; i++) EXPECT_EQ(getp(i), gets[i]) << "cell " << i;
}

}  // namespace
}  // namespace ostra::test
