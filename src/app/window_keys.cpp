// The window's own keys. Allegro's keyboard callback records them as bits of one word; the
// emulation thread takes the word at the top of each frame and acts on it, so a screenshot
// shows a whole frame and the display is reopened only between frames. Each tells what it did
// in a short message over the picture. During a pause the keys of the menus, the debugger and
// the quick slot are taken here too, and act at once, the pause staying on behind them.
#include "app/front_ends.h"
#include "app/startup.h"
#include "app/window_keys.h"

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/captures.h"
#include "app/settings.h"
#include "core/host.h"
#include "core/machine.h"
#include "hw/keyboard.h"
#include "hw/sound.h"
#include "hw/video.h"
#include "ui/window_texts.h"

namespace ostra {

namespace {

constexpr int SCREENSHOT = 1, SPEED = 2, PAUSE = 4, FULL_SCREEN = 8;
// The keyboard's commands (keyboard.h's `command`), taken while paused: bit 4 onwards.
constexpr int COMMAND_SHIFT = 4;
constexpr int RELEASE = 0x80;
constexpr auto PAUSE_POLL = std::chrono::milliseconds(20);

std::atomic<int> pending;
std::atomic<bool> enter_taken;  // the Enter of Alt+Enter, whose release is taken too
std::atomic<bool> holding;      // a pause holds the frames

// The command of a key that the TO8's keyboard handler would ask the frame loop for.
int command_of(int k) {
    switch (k) {
        case KEY_ESC: return 1;
        case KEY_F9: return 2;
        case KEY_F10: return 3;
        case KEY_F5: return 4;
        case KEY_F6: return 5;
        default: return 0;
    }
}

int action_of(int k, bool release) {
    if (holding && command_of(k)) return 1 << (COMMAND_SHIFT + command_of(k));
    switch (k) {
        case KEY_F11: return SPEED;
        case KEY_F12: return SCREENSHOT;
        case KEY_PAUSE: return PAUSE;
        case KEY_ENTER:
            if (release) return enter_taken.exchange(false) ? -1 : 0;
            if (!key[KEY_ALT]) return 0;
            enter_taken = true;
            return FULL_SCREEN;
        default: return 0;
    }
}

void switch_full_screen() {
    settings.fullscreen = !settings.fullscreen;
    host().open_display();
}

// Returns the actions it found.
int act_on_pending() {
    const int keys = pending.exchange(0);
    if (keys & SCREENSHOT) save_numbered_screenshot();
    if (keys & SPEED) switch_speed();
    if (keys & FULL_SCREEN) switch_full_screen();
    return keys;
}

// A menu, the debugger or the quick slot asked for during a pause, as the frame loop opens
// them between frames.
void open_commands(int keys) {
    for (int c = 1; c <= 5; c++) {
        if (!(keys & (1 << (COMMAND_SHIFT + c)))) continue;
        command = c;
        open_command();
    }
}

// The window stays drawn (and the other keys work) while no frame runs.
void hold_paused(int frame) {
    CLEAR_SOUND();
    show_paused(true);
    holding = true;
    show_message(french::PAUSED);
    present_frame();
    for (;;) {
        const int keys = act_on_pending();
        if (keys & PAUSE || quit_requested || run_end_status(frame) >= 0) break;
        open_commands(keys);
        std::this_thread::sleep_for(PAUSE_POLL);
        present_frame();
    }
    holding = false;
    show_paused(false);
}

}  // namespace

// Allegro's X11 keyboard ignores the release of Pause and reports every other press of it as
// a release (Pause as a toggle): each of those is a press of the key here.
bool take_window_key(int raw) {
    const int k = raw & ~RELEASE;
    const bool release = (raw & RELEASE) && k != KEY_PAUSE;
    const int action = action_of(k, release);
    if (action > 0 && !release) pending |= action;
    return action != 0;
}

void do_window_keys(int frame) {
    if (act_on_pending() & PAUSE) hold_paused(frame);
}

void clear_window_keys() {
    pending = 0;
    enter_taken = false;
    holding = false;
    show_paused(false);
}

std::string next_screenshot_path(const std::string &folder) {
    namespace fs = std::filesystem;
    for (int n = 1;; n++) {
        char name[32];
        std::snprintf(name, sizeof name, "ostra-%04d.png", n);
        const fs::path path = folder.empty() ? fs::path(name) : fs::path(folder) / name;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(path, ec))) return path.string();
    }
}

bool save_numbered_screenshot() {
    const std::string path = next_screenshot_path(settings.screenshot_folder);
    std::string why;
    if (!save_screen_png(path, why)) {
        std::fprintf(stderr, "ostra: cannot write %s: %s\n", path.c_str(), why.c_str());
        show_message(french::screenshot_refused(why));
        return false;
    }
    std::printf("ostra: screenshot written to %s\n", path.c_str());
    std::fflush(stdout);
    show_message(french::screenshot_written(path));
    return true;
}

void switch_speed() {
    settings.unpaced = !settings.unpaced;
    follow_speed_setting();
    show_message(settings.unpaced ? french::FULL_SPEED : french::EXACT_SPEED);
}

}  // namespace ostra
