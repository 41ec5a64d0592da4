// The parts of the menus that need no window: the soft reset and the options read back from
// the radio buttons and check boxes.
#include "app/settings.h"
#include "core/machine.h"
#include "cpu/cpu.h"
#include "hw/io.h"
#include "hw/sound.h"
#include "machine.h"
#include "ui/menu_dialogs.h"
#include "ui/menus.h"

namespace ostra::test {
namespace {

using MenusTest = MachineTest;

TEST_F(MenusTest, SoftResetLoadsOnlyPcFromTheMappedResetVector) {
    MON[0][0x1FFE] = 0xE8, MON[0][0x1FFF] = 0x06;
    MON[1][0x1FFE] = 0xF0, MON[1][0x1FFF] = 0x00;
    A = 0x11, B = 0x22, X = 0x3333, S = 0x7000, DP = 0x60;
    setcc(0x55);
    RAM[1][0x0FF] = 0x99;
    set_mirrored(port0, IO_PORT0, 0x81);
    soft_reset();
    EXPECT_EQ(PC, 0xE806u);
    EXPECT_EQ(A, 0x11u);
    EXPECT_EQ(B, 0x22u);
    EXPECT_EQ(X, 0x3333u);
    EXPECT_EQ(S, 0x7000u);
    EXPECT_EQ(DP, 0x60u);
    EXPECT_EQ(getcc(), 0x55);
    EXPECT_EQ(RAM[1][0x0FF], 0x99u) << "0x60FF keeps its value, unlike a cold reset";
    EXPECT_EQ(port0, 0x81u);
    map_pages(14, 2, MON[1]);
    soft_reset();
    EXPECT_EQ(PC, 0xF000u) << "the vector comes from the monitor bank mapped now";
}

// The options dialog as the user leaves it: radio flags set by hand as Allegro sets them.
TEST_F(MenusTest, OptionsAreReadBackFromTheRadioButtons) {
    enum { EXACTE = 5, DONF, SON, PAS_DE_SON };
    struct Case {
        int exact, thomsound;   // before
        int pick_speed, pick_sound;  // the buttons selected when the dialog closes
        int exact_after;
    };
    const Case cases[] = {
        {-1, 0, EXACTE, PAS_DE_SON, -1},
        {-1, 0, DONF, PAS_DE_SON, 0},
        {0, 0, EXACTE, SON, -1},  // no sound device here: sound stays off
        {0, 0, DONF, SON, 0},
    };
    ASSERT_FALSE(sound_available());
    for (const Case &c : cases) {
        exact = c.exact;
        thomsound = c.thomsound;
        preset_options();
        EXPECT_EQ(bool(menudial2[EXACTE].flags & D_SELECTED), c.exact != 0);
        EXPECT_EQ(bool(menudial2[DONF].flags & D_SELECTED), c.exact == 0);
        EXPECT_FALSE(menudial2[SON].flags & D_SELECTED);
        EXPECT_TRUE(menudial2[PAS_DE_SON].flags & D_SELECTED);
        for (int i : {EXACTE, DONF, SON, PAS_DE_SON}) menudial2[i].flags &= ~D_SELECTED;
        menudial2[c.pick_speed].flags |= D_SELECTED;
        menudial2[c.pick_sound].flags |= D_SELECTED;
        read_back_options();
        EXPECT_EQ(exact, c.exact_after);
        EXPECT_EQ(thomsound, 0);
    }
}

// The window's options: preset from the settings, read back into them.
TEST_F(MenusTest, WindowOptionsArePresetFromTheSettingsAndReadBack) {
    constexpr int BORDER = 10, FULL_SCREEN = 11, SCALE_1 = 13;
    struct Case {
        bool border, fullscreen;
        long scale;
        int pick_border, pick_full, pick_scale;  // the boxes ticked and the scale chosen
    };
    const Case cases[] = {
        {false, false, 1, 1, 0, 2},
        {true, false, 2, 0, 1, 3},
        {true, true, 3, 1, 1, 1},
    };
    for (const Case &c : cases) {
        settings.border = c.border;
        settings.fullscreen = c.fullscreen;
        settings.scale = c.scale;
        preset_options();
        EXPECT_EQ(bool(menudial2[BORDER].flags & D_SELECTED), c.border);
        EXPECT_EQ(bool(menudial2[FULL_SCREEN].flags & D_SELECTED), c.fullscreen);
        for (int n = 1; n <= 3; n++) EXPECT_EQ(bool(menudial2[SCALE_1 + n - 1].flags & D_SELECTED), n == c.scale);
        for (int i : {BORDER, FULL_SCREEN, SCALE_1, SCALE_1 + 1, SCALE_1 + 2}) menudial2[i].flags &= ~D_SELECTED;
        if (c.pick_border) menudial2[BORDER].flags |= D_SELECTED;
        if (c.pick_full) menudial2[FULL_SCREEN].flags |= D_SELECTED;
        menudial2[SCALE_1 + c.pick_scale - 1].flags |= D_SELECTED;
        read_back_options();
        EXPECT_EQ(settings.border, bool(c.pick_border));
        EXPECT_EQ(settings.fullscreen, bool(c.pick_full));
        EXPECT_EQ(settings.scale, c.pick_scale);
    }
    settings = Settings();
}

// The keyboard's mode: shown as the settings ask (symbolic when none is chosen, the X layout
// here being none); a mode other than the one shown is chosen, the one shown changes nothing.
TEST_F(MenusTest, KeyboardModeIsShownAndChosen) {
    constexpr int POSITIONAL = 21, SYMBOLIC = 22;
    struct Case {
        const char *setting;
        bool shown_symbolic;
        bool pick_symbolic;
        const char *after;
    };
    const Case cases[] = {
        {"", true, true, ""},  // left to the layout
        {"", true, false, "positional"},
        {"positional", false, true, "symbolic"},
        {"symbolic", true, true, "symbolic"},
        {"positional", false, false, "positional"},
    };
    for (const Case &c : cases) {
        settings.keyboard = c.setting;
        preset_options();
        EXPECT_EQ(bool(menudial2[SYMBOLIC].flags & D_SELECTED), c.shown_symbolic) << '"' << c.setting << '"';
        EXPECT_EQ(bool(menudial2[POSITIONAL].flags & D_SELECTED), !c.shown_symbolic) << '"' << c.setting << '"';
        menudial2[SYMBOLIC].flags &= ~D_SELECTED;
        menudial2[POSITIONAL].flags &= ~D_SELECTED;
        menudial2[c.pick_symbolic ? SYMBOLIC : POSITIONAL].flags |= D_SELECTED;
        read_back_options();
        EXPECT_EQ(settings.keyboard, c.after) << '"' << c.setting << '"';
    }
    settings = Settings();
}

}  // namespace
}  // namespace ostra::test
