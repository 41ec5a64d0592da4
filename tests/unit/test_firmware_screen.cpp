// The firmware's text screen: the start screen, drawn in the firmware's font and colours,
// the blinking cursor kept by the timer's tick, and the scrolling of the 40-column text.
#include <allegro.h>

#include <string>
#include <vector>

#include "firmware_machine.h"
#include "hw/io.h"
#include "hw/video.h"

namespace ostra::test {
namespace {

using FirmwareScreen = FirmwareMachine;

const std::vector<std::string> START_SCREEN = {
    "",
    " Ostra",
    " Micrologiciel version 0.2",
    "",
    " 1  Moniteur en langage machine",
    " 2  Démarrer la disquette du lecteur 0",
    " 3  Lancer la cartouche",
    " 4  Charger un programme sur cassette",
    " 5  Démo",
    "",
    " Votre choix ?",
};

// The frame buffer against the picture of the expected text in the firmware's glyphs: white
// on blue, the title in yellow (palette entry = TO8 colour + 1), 2 x 2 pixels a TO8 pixel. The
// cursor's cell, after the prompt, may show it or not.
TEST_F(FirmwareScreen, StartScreenIsTheMenuInTheFirmwaresFont) {
    std::vector<std::string> expected = START_SCREEN;
    expected.resize(25);
    EXPECT_EQ(rows(), expected);

    const int cursor_row = 10, cursor_col = 15;
    int wrong = 0;
    for (int r = 0; r < 25; r++) {
        const std::string text = latin1(expected[r]) + std::string(40, ' ');
        const int fg = (r == 1 ? 3 : 7) + 1, bg = 4 + 1;
        for (int c = 0; c < 40; c++) {
            if (r == cursor_row && c == cursor_col) continue;
            const std::vector<uint8_t> g = firmware_glyph(text[c]);
            for (int y = 0; y < 16; y++)
                for (int x = 0; x < 16; x++) {
                    const bool set = g[y / 2] & (0x80 >> (x / 2));
                    wrong += scr_buffer->line[16 * r + y][16 * c + x] != (set ? fg : bg);
                }
        }
    }
    EXPECT_EQ(wrong, 0);

    // The usual 16 colours, as the gate array holds them (green and red, then blue).
    const int colours[16] = {0x000, 0x00F, 0x0F0, 0x0FF, 0xF00, 0xF0F, 0xFF0, 0xFFF,
                             0x777, 0x33F, 0x3F3, 0x3FF, 0xF33, 0xF3F, 0xFF3, 0x07F};
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(palette[2 * i], colours[i] & 0xFF) << "colour " << i;
        EXPECT_EQ(palette[2 * i + 1], 0xE0 | colours[i] >> 8) << "colour " << i;
    }
    EXPECT_EQ(GE7DC, 0u);
    EXPECT_EQ(GE7DD & 0x0F, 4u) << "a blue border";
}

// The cursor after the prompt: shown, then hidden and shown again every 3 ticks of 100 ms
// (5 frames each).
TEST_F(FirmwareScreen, CursorBlinksWithTheTimer) {
    const std::vector<uint8_t> cursor = firmware_cursor();
    auto shown = [&] {
        for (int i = 0; i < 8; i++)
            if (RAM[0][0x2000 + 320 * 10 + 15 + 40 * i] != cursor[i]) return false;
        return true;
    };
    // It shows as the wait begins, then turns every 3 ticks.
    EXPECT_TRUE(shown());
    std::vector<int> changes;
    bool was = shown();
    for (int f = 0; f < 100; f++) {
        frames(1);
        if (shown() != was) changes.push_back(f);
        was = shown();
    }
    ASSERT_GE(changes.size(), 5u);
    // (3 ticks of 100,000 cycles are 15.02 frames of 19,968.)
    for (size_t i = 1; i < changes.size(); i++) EXPECT_NEAR(changes[i] - changes[i - 1], 15, 1) << i;
}

// 30 lines written from row 0: the first 6 have scrolled off the top, the last row is blank.
TEST_F(FirmwareScreen, TextScrollsUpAtTheBottom) {
    load_program(R"(
        INCLUDE ostra.inc
        ORG     $7000
        LDB     #C_CLEAR
        JSR     PUTC
        LDA     #1
next    LDX     #text
        JSR     PUTS
        PSHS    A               ; two decimal digits
        TFR     A,B
        CLRA
tens    CMPB    #10
        BLO     units
        SUBB    #10
        INCA
        BRA     tens
units   ADDD    #$3030
        EXG     A,B
        JSR     PUTC
        EXG     A,B
        JSR     PUTC
        LDX     #newline
        JSR     PUTS
        PULS    A
        INCA
        CMPA    #31
        BNE     next
        LDA     #$AA
        STA     $70FF
        BRA     *
text    FCC     "Ligne "
        FCB     0
newline FCB     C_RETURN,C_DOWN,0
)");
    start_at(0x7000);
    ASSERT_TRUE(run_until([] { return RAM[1][0x10FF] == 0xAA; }));
    for (int r = 0; r < 24; r++) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "Ligne %02d", r + 7);
        EXPECT_EQ(row(r), expected) << "row " << r;
    }
    EXPECT_EQ(row(24), "");
}

// A program called from the monitor leaves the bitmap mode with video memory full of $12: back
// in the text mode the whole screen is drawn anew, so the rows the monitor leaves alone show
// those bytes as text (colour 10 on colour 10), not the bitmap's pixels.
TEST_F(FirmwareScreen, TextModeAfterAProgramDrawsTheWholeScreenAgain) {
    load_program(R"(
        INCLUDE ostra.inc
        ORG     $7000
        LDA     #$7B
        STA     $E7DC
        CLR     $E7DD
        LDX     #$4000
fill    LDA     #$12
        STA     ,X+
        CMPX    #$6000
        BNE     fill
        LDA     $E7C3           ; and the other half
        EORA    #$01
        STA     $E7C3
        LDX     #$4000
fill2   LDA     #$12
        STA     ,X+
        CMPX    #$6000
        BNE     fill2
        RTS
)");
    type("&");
    ASSERT_TRUE(wait_for_text(">"));
    type("g 7000\n");
    ASSERT_TRUE(wait_for_text("CC="));
    frames(2);
    int other = 0;
    for (int y = 16 * 20; y < 400; y++)
        for (int x = 0; x < 640; x++) other += scr_buffer->line[y][x] != 11;
    EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace ostra::test
