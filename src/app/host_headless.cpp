// The headless front end: no window, no input or sound device, no X server. The frames are
// drawn into the memory frame buffer as usual and never paced; the input is the script's
// (and --type's) timed actions, applied at the top of their frame; the output is files.
// Sound is on without a device, so that the WAV capture hears the mixed stream.
#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/captures.h"
#include "app/front_ends.h"
#include "app/savestate.h"
#include "app/script.h"
#include "hw/io.h"
#include "hw/keyboard.h"
#include "hw/pointer.h"
#include "hw/sound.h"

namespace ostra {

namespace {

class HeadlessHost : public ProgramHost {
  public:
    // The actions in frame order; those of one frame in the order they were given.
    void set_script(std::vector<ScriptAction> actions) {
        std::stable_sort(actions.begin(), actions.end(),
                         [](const ScriptAction &a, const ScriptAction &b) { return a.frame < b.frame; });
        script_ = std::move(actions);
        next_ = 0;
        quit_ = false;
    }

    // Memory bitmaps and palettes only: no timer, keyboard, mouse or sound driver is installed.
    bool init_library() override { return library_ok_ = install_allegro(SYSTEM_NONE, &errno, std::atexit) == 0; }

    bool start_devices() override {
        if (!library_ok_) {
            std::fprintf(stderr, "ostra: Allegro cannot start: %s\n", allegro_error);
            return false;
        }
        reset_sound();
        voice = -1;
        thomsound = -1;
        return true;
    }

    bool open_display() override { return true; }  // the frame buffer is the screen
    bool screen_ready() override { return true; }

    void poll_input(int frame) override {
        for (; next_ < script_.size() && script_[next_].frame <= frame; next_++) apply(script_[next_]);
    }

    int quit_request(int frame) override { return quit_ ? 0 : run_end_status(frame); }
    void run_dialog(Dialog) override {}  // the menus and the debugger need the window
    void present_frame() override {}
    void pace() override {}
    void hand_sound_block() override {}

    int pointer_x() override { return x_; }
    int pointer_y() override { return y_; }
    bool holds_key(int k) override { return k > 0 && k < 128 && keys_[k]; }
    int held_buttons() override { return buttons_; }

  private:
    void apply(const ScriptAction &a) {
        switch (a.kind) {
            case ScriptAction::KEY:
                keys_[a.value & 0x7F] = !(a.value & 0x80);
                record_key_event(a.value);
                break;
            case ScriptAction::JOYSTICK: merge_ORA2((ORA2 & ~0x0Fu) | a.value); break;
            case ScriptAction::FIRE: joystick0_fire(a.value); break;
            case ScriptAction::POINTER: pointer(a); break;
            case ScriptAction::SCREENSHOT: write_screenshot(a.file); break;
            case ScriptAction::SAVE_STATE: save_state_and_tell(a.file); break;
            case ScriptAction::LOAD_STATE: load_state_and_tell(a.file); break;
            case ScriptAction::QUIT: quit_ = true; break;
        }
    }

    // The buttons held and the position after the event, as Allegro's mouse callback gives them.
    void pointer(const ScriptAction &a) {
        if (a.value & MOUSE_MOVED) x_ = a.x, y_ = a.y;
        if (a.value & LEFT_DOWN) buttons_ |= 1;
        if (a.value & LEFT_UP) buttons_ &= ~1;
        if (a.value & RIGHT_DOWN) buttons_ |= 2;
        if (a.value & RIGHT_UP) buttons_ &= ~2;
        record_pointer_event({a.value, buttons_, x_, y_});
    }

    std::vector<ScriptAction> script_;
    size_t next_ = 0;
    bool quit_ = false;
    bool library_ok_ = false;
    int x_ = 0, y_ = 0, buttons_ = 0;
    bool keys_[128] = {};  // the keys the script holds down
};

}  // namespace

Host &headless_host(std::vector<ScriptAction> script) {
    static HeadlessHost h;
    h.set_script(std::move(script));
    return h;
}

}  // namespace ostra
