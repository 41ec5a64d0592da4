// The PC palette kept in step with the TO8 colours, the border and the display modes, with
// the 80-column switch-over; no window is open (Allegro without a display).
#include <allegro.h>

#include <string>

#include "core/machine.h"
#include "cpu/cpu.h"
#include "cpu_cases.h"
#include "frame_buffer.h"
#include "hw/io.h"
#include "hw/video.h"
#include "machine.h"

namespace ostra::test {
namespace {

std::string rgb(int entry) {
    const RGB &c = pc_color(entry);
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

struct VideoTest : MachineTest {
    void SetUp() override {
        MachineTest::SetUp();
        reset_palettes();
    }
};

TEST_F(VideoTest, ColourValuesThroughTheGammaTable) {
    struct Case {
        int v;
        const char *pc;  // red bits 0-3, green 4-7, blue 8-11
    };
    const Case cases[] = {
        {0x000, "0,0,0"},    {0xFFF, "63,63,63"}, {0x123, "37,32,25"}, {0x987, "49,51,53"},
        {0xBC0, "0,59,57"},  {0x0E0, "0,62,0"},   {0x00D, "61,0,0"},   {0x600, "0,0,46"},
        {0xF5A4, "41,55,44"},  // bits above 11 are not part of the colour
    };
    for (const Case &c : cases) {
        SetColor(9, c.v);
        EXPECT_EQ(rgb(10), c.pc) << std::hex << c.v;
    }
}

TEST_F(VideoTest, BorderFollowsItsColourWithoutNeedlessWrites) {
    SetColor(3, 0x00F);
    EXPECT_EQ(rgb(0), "0,0,0");
    SetBorderColor(3);
    EXPECT_EQ(rgb(0), "63,0,0");
    SetColor(3, 0x0F0);  // the border's colour changes: entry 0 too
    EXPECT_EQ(rgb(4), "0,63,0");
    EXPECT_EQ(rgb(0), "0,63,0");

    const unsigned writes = pc_palette_writes;
    SetColor(3, 0x0F0);  // unchanged colour
    SetBorderColor(3);   // unchanged border
    EXPECT_EQ(pc_palette_writes, writes);

    SetColor(4, 0xF00);  // another colour leaves the border alone
    EXPECT_EQ(rgb(0), "0,63,0");
    EXPECT_EQ(pc_palette_writes, writes + 1);
}

TEST_F(VideoTest, SameModeCodeDoesNothing) {
    GE7DC = MODE_BITMAP16;
    SetGraphicMode(MODE_BITMAP16);
    EXPECT_EQ(pc_palette_writes, 0u);
    EXPECT_EQ(screen_refresh, 0);
    EXPECT_EQ(MON[0][IO_E7DC - 0xE000], 0xFFu);  // copy not even rewritten
}

TEST_F(VideoTest, EightyColumnsSwitchOverAndCancel) {
    vbl = 1000;
    SetGraphicMode(MODE_80COL);
    EXPECT_EQ(GE7DC, MODE_80COL);
    EXPECT_EQ(MON[1][IO_E7DC - 0xE000], MODE_80COL);
    EXPECT_EQ(mode80_vbl, 1150);
    EXPECT_EQ(screen_refresh, -1);
    EXPECT_EQ(pc_palette_writes, 0u);  // the display is reopened only at the switch-over

    SetGraphicMode(MODE_BITMAP16);  // within the 150 ticks: no switch-over any more
    EXPECT_EQ(mode80_vbl, 0);
    EXPECT_EQ(GE7DC, MODE_BITMAP16);
}

TEST_F(VideoTest, SwitchOverBlacksTheBorderAndALaterModeBringsItBack) {
    for (int i = 0; i < 16; i++) SetColor(i, 0x111 * i);
    SetBorderColor(5);
    EXPECT_EQ(rgb(0), rgb(6));
    vbl = 7;
    SetGraphicMode(MODE_80COL);
    SetGraphicMode(MODE_SWITCH80);
    EXPECT_EQ(mode80_vbl, 0);
    EXPECT_EQ(GE7DC, MODE_80COL);
    EXPECT_EQ(rgb(0), "0,0,0");
    EXPECT_EQ(rgb(2), "25,25,25");  // the colours stay
    EXPECT_EQ(rgb(6), "44,44,44");

    SetGraphicMode(MODE_REOPEN);  // reopened in 80 columns: still black
    EXPECT_EQ(rgb(0), "0,0,0");

    SetGraphicMode(MODE_ATTRIBUTE);  // the border saved at the switch-over comes back
    EXPECT_EQ(rgb(0), "44,44,44");
    EXPECT_EQ(rgb(16), "63,63,63");
}

// A mode change (or the reopening of a cold reset) shows the border colour in force, not the
// one saved at an earlier opening.
TEST_F(VideoTest, ModeChangeShowsTheBorderColourOfNow) {
    struct Case {
        const char *what;
        void (*before)();  // what the TO8 did since start-up
        unsigned mode;     // then the mode requested
    };
    const Case cases[] = {
        {"a border set before the first mode change", [] { SetBorderColor(2); }, MODE_BITMAP16},
        {"a border set before a cold reset's reopening",
         [] {
             SetGraphicMode(MODE_BITMAP16);  // the colours saved for the reopening
             SetBorderColor(2);
         },
         MODE_REOPEN},
        {"a border changed in 80 columns, then 40 columns",
         [] {
             SetBorderColor(5);
             SetGraphicMode(MODE_80COL);
             SetGraphicMode(MODE_SWITCH80);
             SetBorderColor(2);
         },
         MODE_ATTRIBUTE},
        {"the border's colour changed in 80 columns, then 16 colours",
         [] {
             SetBorderColor(2);
             SetGraphicMode(MODE_80COL);
             SetGraphicMode(MODE_SWITCH80);
             SetColor(2, 0x0F0);
         },
         MODE_BITMAP16},
    };
    for (const Case &c : cases) {
        reset_palettes();
        GE7DC = MODE_ATTRIBUTE;
        for (int i = 0; i < 16; i++) SetColor(i, 0x111 * i);
        c.before();
        SetGraphicMode(c.mode);
        EXPECT_EQ(rgb(0), rgb(3)) << c.what;
        EXPECT_NE(rgb(0), "0,0,0") << c.what;
    }
}

TEST_F(VideoTest, FixedEntriesAfterEveryOpening) {
    const char *fixed[] = {"0,0,0", "63,63,63", "0,0,63", "0,63,63", "0,0,63", "51,62,57"};
    for (unsigned request : {MODE_REOPEN, MODE_BITMAP4, MODE_SWITCH80}) {
        reset_palettes();
        SetGraphicMode(request);
        for (int e = 17; e <= 22; e++) EXPECT_EQ(rgb(e), fixed[e - 17]) << "entry " << e;
    }
}

// A new displayed page is redrawn whole by the next frame, and only then.
TEST_F(VideoTest, DisplayedPageChangeRedrawsTheWholeScreenInTheNextFrame) {
    GE7DC = MODE_BITMAP16;
    for (int p = 0; p < 8000; p++) {
        RAM[1][p] = 0x12;           // colour bytes
        RAM[1][0x2000 + p] = 0x34;  // point bytes
    }
    put_bytes(RAM[1], 0x3F40, {0x20, 0xFE});  // BRA * at 0x9F40, outside the picture
    PC = 0x9F40;
    setcc(0x50);  // no interrupts
    clear_frame_buffer(0);

    map8(0xE7DD, 0x40);
    EXPECT_EQ(screen_refresh, -1);
    run_frame();
    EXPECT_EQ(screen_refresh, 0);
    int wrong = 0;
    const uint8_t row[16] = {4, 4, 4, 4, 5, 5, 5, 5, 2, 2, 2, 2, 3, 3, 3, 3};
    for (int y = 0; y < 400; y++)
        for (int x = 0; x < 640; x++) wrong += scr_buffer->line[y][x] != row[x % 16];
    EXPECT_EQ(wrong, 0);

    clear_frame_buffer(0);
    run_frame();  // nothing asks for a redraw now
    EXPECT_EQ(scr_buffer->line[200][320], 0);
}

// A program fills video memory, colour bytes $12 and point bytes $34, then switches the mode:
// the next frame shows the whole picture in the new mode, not only what is written afterwards.
TEST_F(VideoTest, ModeChangeShowsTheWholePictureInTheNewMode) {
    struct Case {
        unsigned from, to;
        const char *row;  // the entries of every position, left to right, 0-9 then A = 10...
    };
    const Case cases[] = {
        {MODE_ATTRIBUTE, MODE_BITMAP16, "4444555522223333"},
        {MODE_ATTRIBUTE, MODE_BITMAP4, "1111334411332211"},
        {MODE_BITMAP16, MODE_POINT_PAGE, "1111222211221111"},
    };
    auto entry = [](char d) { return d <= '9' ? d - '0' : d - 'A' + 10; };
    for (const Case &c : cases) {
        reset_machine();
        clear_frame_buffer(0);
        GE7DC = c.from;
        const auto program = load_program(R"(
        org  $8000
        ldx  #$4000         ; port C bit 0 clear: the colour half
        ldd  #$1212
col     std  ,x++
        cmpx #$5F40
        bne  col
        lda  #$01
        sta  $E7C3          ; the point half
        ldx  #$4000
        ldd  #$3434
pt      std  ,x++
        cmpx #$5F40
        bne  pt
        lda  #MODE
        sta  $E7DC
done    bra  done
MODE    equ  )" + std::to_string(c.to) + "\n");
        PC = 0x8000;
        setcc(0x50);
        for (int f = 0; f < 20 && PC != unsigned(program.symbols.at("done")); f++) run_frame();
        ASSERT_EQ(GE7DC, c.to);
        run_frame();
        int wrong = 0;
        for (int y = 0; y < 400; y++)
            for (int x = 0; x < 640; x++) wrong += scr_buffer->line[y][x] != entry(c.row[x % 16]);
        EXPECT_EQ(wrong, 0) << "mode " << std::hex << c.to;
    }
}

// The frame loop completes the switch-over in the frame where vbl reaches the due tick, and
// does nothing while none is pending.
TEST_F(VideoTest, FrameLoopSwitchesOverWhenDue) {
    put_bytes(RAM[1], 0x3F40, {0x20, 0xFE});  // BRA * at 0x9F40
    PC = 0x9F40;
    setcc(0x50);
    SetColor(0, 0xFFF);  // border: colour 0, white
    vbl = 0;
    run_frame();
    EXPECT_EQ(rgb(0), "63,63,63");

    vbl = 0;  // the frame has ticked it to 1
    SetGraphicMode(MODE_80COL);
    vbl = 149;
    run_frame();
    EXPECT_EQ(rgb(0), "63,63,63");
    EXPECT_EQ(mode80_vbl, 150);
    vbl = 150;
    run_frame();
    EXPECT_EQ(rgb(0), "0,0,0");
    EXPECT_EQ(mode80_vbl, 0);

    // A slow host whose frame spans several ticks passes the due tick: the switch-over
    // still happens at the next frame.
    SetGraphicMode(0x00);
    EXPECT_EQ(rgb(0), "63,63,63");
    vbl = 200;
    SetGraphicMode(MODE_80COL);
    vbl = 353;
    run_frame();
    EXPECT_EQ(rgb(0), "0,0,0");
    EXPECT_EQ(mode80_vbl, 0);
}

TEST_F(VideoTest, SetupPatchesTheDisplayCodeOfRomBank3) {
    SetupGraph();
    EXPECT_EQ(ROM[3][0x38EB], 0x7Eu);  // JMP 0x3910
    EXPECT_EQ(ROM[3][0x38EC], 0x39u);
    EXPECT_EQ(ROM[3][0x38ED], 0x10u);
    for (int a : {0x395F, 0x3960, 0x396F, 0x3970}) EXPECT_EQ(ROM[3][a], 0x12u) << a;  // NOP
    EXPECT_EQ(ROM[3][0x38EE], 0xFFu);
    EXPECT_EQ(ROM[3][0x3961], 0xFFu);
}

}  // namespace
}  // namespace ostra::test
