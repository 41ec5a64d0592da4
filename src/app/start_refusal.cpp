// The start-up refusal's window: Allegro brought up as far as a 640 x 400 window and its dialog
// needs (the timer, keyboard and mouse), the text in the menus' blue on cyan, and the way out.
#include "app/start_refusal.h"

#include <allegro.h>

#include <atomic>
#include <cstdio>

#include "app/settings.h"
#include "hw/video.h"
#include "ui/window_texts.h"

namespace ostra {

namespace {

constexpr int FG = 19, BG = 20;  // the menus' blue and cyan (display palette entries)
std::atomic<bool> closed;
char refusal_text_box[2048];

void close_button() { closed = true; }

// The close button ends the dialog as OK does.
int closing_proc(int msg, DIALOG *, int) {
    if (msg == MSG_IDLE && closed) return D_CLOSE;
    if (msg == MSG_IDLE) rest(10);
    return D_O_K;
}

char *text(const char *s) { return const_cast<char *>(s); }

DIALOG refusal_dialog[] = {
    {d_shadow_box_proc, 20, 80, 600, 240, FG, BG, 0, D_DISABLED, 0, 0, nullptr, nullptr, nullptr},
    {d_ctext_proc, 320, 96, 0, 0, FG, BG, 0, 0, 0, 0, text(french::START_REFUSED), nullptr, nullptr},
    {d_textbox_proc, 36, 116, 568, 160, FG, BG, 0, 0, 0, 0, refusal_text_box, nullptr, nullptr},
    {d_button_proc, 272, 290, 96, 16, FG, BG, 'o', D_EXIT, 0, 0, text("&OK"), nullptr, nullptr},
    {closing_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

// Allegro with an X display (without one it starts no system driver, and its timer would
// crash), and a window of the picture's size.
bool window_for_refusal() {
    if (!system_driver && allegro_init() != 0) return false;
    if (!system_driver || system_driver->id == SYSTEM_NONE) return false;
    if (install_timer() != 0 || install_keyboard() != 0) return false;
    install_mouse();
    if (!display_is_open()) {
        set_color_depth(8);
        if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 400, 0, 0) != 0) return false;
    }
    set_window_title("Ostra");
    set_close_button_callback(close_button);
    const RGB blue = {0, 0, 63, 0}, cyan = {0, 63, 63, 0};
    set_color(FG, &blue);
    set_color(BG, &cyan);
    clear_to_color(screen, FG);
    return true;
}

}  // namespace

void show_start_refusal(const std::string &french_text) {
    if (settings.headless || french_text.empty() || !window_for_refusal()) return;
    std::snprintf(refusal_text_box, sizeof refusal_text_box, "%s", french_text.c_str());
    gui_fg_color = FG;
    gui_bg_color = BG;
    closed = false;
    clear_keybuf();
    do_dialog(refusal_dialog, 3);
}

std::string file_problem_in_french(const std::string &english) {
    const size_t at = english.find(": ");
    if (at == std::string::npos) return french::in_french(english);
    return english.substr(0, at) + " : " + french::in_french(english.substr(at + 2));
}

}  // namespace ostra
