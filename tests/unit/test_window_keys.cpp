// The window's own keys: which key events they take from the TO8, what F11 and F12 do at the
// top of the next frame, and the numbering of F12's pictures.
#include <allegro.h>

#include <filesystem>

#include "app/settings.h"
#include "app/startup.h"
#include "app/window_keys.h"
#include "core/machine.h"
#include "hw/keyboard.h"
#include "machine.h"

namespace ostra::test {
namespace {

namespace fs = std::filesystem;

// Each test feeds raw key codes to take_window_key, which reports whether the window keeps them,
// and calls do_window_keys to carry out what was requested. Pending keys, the Alt state and the
// settings are globals, so they are cleared around each test.
struct WindowKeysTest : MachineTest {
    void SetUp() override {
        MachineTest::SetUp();
        clear_window_keys();
        key[KEY_ALT] = 0;
    }
    void TearDown() override {
        clear_window_keys();
        key[KEY_ALT] = 0;
        // F11 flips settings.unpaced and the F12 test sets the screenshot folder; either would
        // otherwise carry over into later tests.
        settings = Settings();
        MachineTest::TearDown();
    }
};

TEST_F(WindowKeysTest, WindowKeysAreTakenFromTheTo8) {
    struct Case {
        int raw;      // Allegro key, 0x80 for a release
        bool alt;     // Alt held
        bool taken;
    };
    const Case cases[] = {
        {KEY_F11, false, true},   {KEY_F11 | 0x80, false, true}, {KEY_F12, false, true},
        {KEY_F12 | 0x80, false, true}, {KEY_PAUSE, false, true}, {KEY_PAUSE | 0x80, false, true},
        {KEY_ENTER, false, false},  // Enter alone is the TO8's
        {KEY_ENTER | 0x80, false, false},
        {KEY_ENTER, true, true},  // Alt+Enter, and the release of that Enter
        {KEY_ENTER | 0x80, false, true},
        {KEY_ENTER | 0x80, false, false},
        {KEY_F10, false, false},  {KEY_A, true, false}, {KEY_ESC, false, false},
    };
    // The order of the cases matters: a taken Alt+Enter press is remembered until one Enter
    // release, so the same release code is taken first and refused next.
    for (const Case &c : cases) {
        key[KEY_ALT] = c.alt;
        EXPECT_EQ(take_window_key(c.raw), c.taken) << "raw " << c.raw << (c.alt ? " with Alt" : "");
    }
}

TEST_F(WindowKeysTest, F11SwitchesTheSpeedAtTheNextFrame) {
    // Brings exact in line with the settings first; the checks below need it to start non-zero.
    follow_speed_setting();
    ASSERT_NE(exact, 0);
    take_window_key(KEY_F11);
    take_window_key(KEY_F11 | 0x80);
    EXPECT_NE(exact, 0) << "nothing before the frame";
    do_window_keys(0);
    EXPECT_EQ(exact, 0);
    EXPECT_TRUE(settings.unpaced);
    take_window_key(KEY_F11);
    do_window_keys(1);
    EXPECT_NE(exact, 0);
    do_window_keys(2);
    EXPECT_NE(exact, 0) << "a key acts once";
}

TEST_F(WindowKeysTest, F12WritesTheNextFreeNumberInTheScreenshotFolder) {
    const std::string dir = temp_dir();
    settings.screenshot_folder = dir;
    write_file(dir + "/ostra-0001.png", {1});
    write_file(dir + "/ostra-0003.png", {1});
    // Asking for the path creates no file, so the first F12 below still gets 0002.
    EXPECT_EQ(next_screenshot_path(dir), dir + "/ostra-0002.png");
    const fs::path here = fs::current_path();
    // The current directory belongs to the whole process, hence the restore afterwards.
    fs::current_path(temp_dir());
    EXPECT_EQ(next_screenshot_path(""), "ostra-0001.png") << "no folder set: the current one";
    fs::current_path(here);
    take_window_key(KEY_F12);
    do_window_keys(0);
    take_window_key(KEY_F12);
    do_window_keys(1);
    // The placeholder files hold one byte, so the size shows that a real picture was written.
    EXPECT_GT(fs::file_size(dir + "/ostra-0002.png"), 100u);
    // With 0002 filled and 0003 present, the second F12 goes to 0004.
    EXPECT_EQ(read_file(dir + "/ostra-0002.png"), read_file(dir + "/ostra-0004.png")) << "the same picture";
    EXPECT_EQ(next_screenshot_path(dir), dir + "/ostra-0005.png");
}

}  // namespace
}  // namespace ostra::test
