// The window front end: Allegro's window, keyboard, mouse and sound voice, with the settings
// kept from earlier runs and the window's own keys (F11, F12, Pause, Alt+Enter). Key and mouse
// events are queued by Allegro's callbacks as they come; frames are paced to the host's
// monotonic clock, 20 ms apart, while real-time speed is on. The window fits the screen: the
// largest scale that fits when none is chosen, and no larger one when it is. The dialogs are
// drawn at the window's scale, over the picture.
#include <allegro.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/front_ends.h"
#include "app/savestate.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "app/startup.h"
#include "app/window_keys.h"
#include "core/machine.h"
#include "hw/dialog_layer.h"
#include "hw/keyboard.h"
#include "hw/pointer.h"
#include "hw/sound.h"
#include "hw/video.h"
#include "hw/window_view.h"
#include "ui/menu_dialogs.h"
#include "ui/window_texts.h"

namespace ostra {

namespace {

using Clock = std::chrono::steady_clock;
constexpr Clock::duration FRAME_TIME = std::chrono::milliseconds(20);  // 50 Hz

// Allegro's dialogs, menus, alerts and file selectors read the mouse buttons through this hook
// on every pass of their loops, on the emulation thread: the close button pressed while one is
// open ends the run there, the dialog going with the window, as between two frames.
int (*allegro_mouse_b)();
// The same pass hands what they drew over to the window.
int mouse_b_or_end_of_run() {
    const int status = pending_quit();
    if (status >= 0) quit_program(status);
    show_dialog_layer();
    return allegro_mouse_b();
}

// Allegro's own dialog texts (the file selector's "Cancel") in French. Allegro reads its
// translations only from a "frtext.cfg" that it finds, by the ALLEGRO variable among others:
// one is written into a folder of its own for the time of that reading, then removed. The
// configuration Allegro reads its drivers from is left as it was. Nothing changes on a failure.
void use_french_dialog_texts() {
    namespace fs = std::filesystem;
    std::error_code ec;
    char folder[] = "/tmp/ostra-texts-XXXXXX";
    if (!mkdtemp(folder)) return;
    const fs::path file = fs::path(folder) / "frtext.cfg";
    if (FILE *f = std::fopen(file.c_str(), "w")) {
        std::fputs("[language]\nCancel = Annuler\n", f);
        const bool written = std::fclose(f) == 0;
        const char *was = std::getenv("ALLEGRO");
        const std::string kept = was ? was : "";
        if (written && setenv("ALLEGRO", folder, 1) == 0) {
            static const char language[] = "[system]\nlanguage = fr\n";
            push_config_state();
            set_config_data(language, sizeof language - 1);
            reload_config_texts(nullptr);
            pop_config_state();
            if (was) {
                setenv("ALLEGRO", kept.c_str(), 1);
            } else {
                unsetenv("ALLEGRO");
            }
        }
    }
    fs::remove_all(folder, ec);
}

// A scale asked for that does not fit the screen is said once, until another is asked for.
void tell_scale_reduced(int asked, int used, int screen_w, int screen_h) {
    static int told = 0;
    if (told == asked) return;
    told = asked;
    const WindowView too_large = window_view(asked, settings.border);
    std::fprintf(stderr, "ostra: scale %d does not fit the %d x %d screen (%d x %d%s): scale %d, the largest that fits\n",
                 asked, screen_w, screen_h, too_large.width, too_large.height,
                 settings.border ? " with the border" : "", used);
    show_message(french::scale_reduced(asked, used));
}

// The view that the settings ask for: the scale (the largest that fits the screen when none is
// chosen), the border, and the whole screen when it is chosen and the host tells its size.
WindowView wanted_view() {
    int w = 0, h = 0;
    const bool known = system_driver && get_desktop_resolution(&w, &h) == 0;  // (no X: no driver)
    if (settings.fullscreen && known)
        return full_screen_view(settings.scale ? settings.scale : MAX_SCALE, settings.border, w, h);
    // A screen of unknown size: the scale asked for, else 1.
    if (!known) return window_view(settings.scale ? settings.scale : 1, settings.border);
    const int largest = largest_window_scale(settings.border, w, h);
    int scale = settings.scale ? settings.scale : largest;
    if (scale > largest) {
        tell_scale_reduced(scale, largest, w, h);
        scale = largest;
    }
    return window_view(scale, settings.border);
}

class WindowHost : public ProgramHost {
  public:
    bool init_library() override { return library_ok_ = allegro_init() == 0; }

    bool start_devices() override {
        if (!library_ok_) return no_window();
        load_kept_settings();  // the window's choices of earlier runs (a headless run has none)
        install_timer();  // Allegro's own keyboard, mouse and dialogs rely on it
        use_french_dialog_texts();
        install_keyboard();
        learn_key_layout();
        use_symbolic_keys(symbolic_chosen());
        install_host_mouse();
        if (gui_mouse_b != mouse_b_or_end_of_run) {
            allegro_mouse_b = gui_mouse_b;
            gui_mouse_b = mouse_b_or_end_of_run;
        }
        init_thom_sound();
        if (!sound_available() && settings.sound)
            std::fprintf(stderr, "ostra: no sound device, the TO8 plays no sound\n");
        switch_sound(settings.sound);
        clear_window_keys();
        window_key_filter = take_window_key;
        return true;
    }

    // At start-up, on a TO8 mode change and after the options changed the view. Full screen
    // refused by the host: a one-line message, the settings back to a window, and a window.
    bool open_display() override {
        const WindowView want = wanted_view();
        if (ostra::open_display(want)) return true;
        if (!want.fullscreen) return false;
        std::fprintf(stderr, "ostra: full screen refused (%s): the picture stays in a window\n",
                     allegro_error[0] ? allegro_error : "no full-screen mode");
        settings.fullscreen = false;
        return ostra::open_display(wanted_view());
    }
    bool screen_ready() override { return display_is_open() || no_window(); }

    void poll_input(int frame) override { do_window_keys(frame); }
    int quit_request(int frame) override { return quit_requested ? 0 : run_end_status(frame); }
    void run_dialog(Dialog d) override {
        open_dialog_layer();
        dialog_function(d)();
        close_dialog_layer();
        invalidate_display();  // the dialog drew over the picture
    }
    // F5 and F6 tell over the picture where the state went or came from.
    bool quick_state(bool save) override {
        if (!ProgramHost::quick_state(save)) return false;
        const std::string path = quick_slot_path();
        show_message(save ? french::state_saved(path) : french::state_loaded(path));
        return true;
    }
    void present_frame() override { ostra::present_frame(); }

    // A host too slow for real time finds the tick already passed and goes straight on, from
    // then on a frame later: frames are never skipped, the machine only runs slower.
    void pace() override {
        const Clock::time_point now = Clock::now();
        next_tick_ += FRAME_TIME;
        if (next_tick_ > now) {
            std::this_thread::sleep_until(next_tick_);
        } else {
            next_tick_ = now;
        }
    }

    void hand_sound_block() override { SWAP_SOUND(); }

    // In frame-buffer pixels at every scale; 0, 0 when the host has no mouse.
    int pointer_x() override { return picture_x(display_view(), mouse_x); }
    int pointer_y() override { return picture_y(display_view(), mouse_y); }
    bool holds_key(int k) override { return keyboard_driver && k > 0 && k < KEY_MAX && ::key[k]; }
    int held_buttons() override { return mouse_b & 3; }

  private:
    static bool no_window() {
        const WindowView want = wanted_view();
        const char *why = allegro_error[0] ? allegro_error : "no display";
        std::fprintf(stderr, "ostra: cannot open the %d x %d window: %s (--headless runs without one)\n", want.width,
                     want.height, why);
        return false;
    }

    bool library_ok_ = false;
    Clock::time_point next_tick_ = Clock::now();
};

}  // namespace

Host &window_host() {
    static WindowHost h;
    return h;
}

}  // namespace ostra
