// The host window that shows the TO8 screen: opening it (or the whole screen) for a view (a
// scale, the border or not, a window or the full screen), copying the frame buffer to it enlarged, the
// border around the picture, the pause mark, the short messages over the picture, and the
// window's close button.
//
// Handing pixels to the X server costs about 3 ns each here (Allegro converts its 8-bit screen
// to the server's depth): a whole picture at scale 3 is some 7 ms. A frame therefore hands over
// only the rows of the frame buffer that changed since the last one, and the whole display
// after it was opened or a dialog drew over it.
#include <allegro.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/utf8.h"
#include "core/machine.h"
#include "hw/video.h"
#include "hw/window_view.h"

namespace ostra {

namespace {

constexpr int BORDER_ENTRY = 0;   // the PC palette's border entry
constexpr int BLACK_ENTRY = 17;   // around the picture when the border is not shown
constexpr int MARK_FG = 19, MARK_BG = 20;  // the menus' blue on cyan
using Clock = std::chrono::steady_clock;
constexpr Clock::duration MESSAGE_TIME = std::chrono::seconds(2);
constexpr int MESSAGE_X = 8, MESSAGE_Y = PICTURE_H - 30;  // above the pause mark
constexpr size_t MESSAGE_CHARS = (PICTURE_W - 2 * MESSAGE_X) / 8 - 1;  // Allegro's font: 8 wide

bool display_open = false;
bool paused = false;
WindowView view;
bool whole = true;                   // the next frame hands over the whole display
std::vector<unsigned char> shown;    // the frame buffer as last handed over, row after row
BITMAP *enlarged;                    // the picture at the view's scale (scale 2 and 3)
std::string message;                 // UTF-8, "" when none
Clock::time_point message_until;
// The view for Allegro's mouse callback, on its event thread.
std::atomic<int> view_x{0}, view_y{0}, view_scale{1};

void close_button() { quit_requested = 1; }  // on Allegro's X event thread

void name_window() { set_window_title(paused ? "Ostra (pause)" : "Ostra"); }

bool set_mode(const WindowView &v) {
    const int driver = v.fullscreen ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED;
    display_open = set_gfx_mode(driver, v.width, v.height, 0, 0) == 0;
    if (!display_open) return false;
    if (enlarged && enlarged->w != PICTURE_W * v.scale) {
        destroy_bitmap(enlarged);
        enlarged = nullptr;
    }
    view = v;
    view_x = v.x;
    view_y = v.y;
    view_scale = v.scale;
    whole = true;
    // The close button works as soon as the window bears its name.
    set_close_button_callback(close_button);
    name_window();
    resend_pc_palette();  // a new graphics mode starts with Allegro's own palette
    return true;
}

// The frame around the picture, in the border colour (palette entry 0, which follows every
// border change) or black.
void draw_surround() {
    const int colour = view.border ? BORDER_ENTRY : BLACK_ENTRY;
    const int right = view.x + PICTURE_W * view.scale, bottom = view.y + PICTURE_H * view.scale;
    if (view.y > 0) rectfill(screen, 0, 0, view.width - 1, view.y - 1, colour);
    if (bottom < view.height) rectfill(screen, 0, bottom, view.width - 1, view.height - 1, colour);
    if (view.x > 0) rectfill(screen, 0, view.y, view.x - 1, bottom - 1, colour);
    if (right < view.width) rectfill(screen, right, view.y, view.width - 1, bottom - 1, colour);
}

bool row_shown(int y) { return std::memcmp(scr_buffer->line[y], &shown[PICTURE_W * y], PICTURE_W) == 0; }

void keep_row(int y) { std::memcpy(&shown[PICTURE_W * y], scr_buffer->line[y], PICTURE_W); }

// Frame-buffer pixels (x, y, w, h) each as s x s into the enlarged picture: the first row of
// each block pixel by pixel, the others copies of it.
void enlarge(int x, int y, int w, int h, int s) {
    for (int r = y; r < y + h; r++) {
        const unsigned char *from = scr_buffer->line[r] + x;
        unsigned char *to = enlarged->line[s * r] + s * x;
        for (int i = 0; i < w; i++)
            for (int k = 0; k < s; k++) *to++ = from[i];
        for (int k = 1; k < s; k++) std::memcpy(enlarged->line[s * r + k] + s * x, enlarged->line[s * r] + s * x, s * w);
    }
}

void draw_pause_mark() {
    const int s = view.scale;
    textout_ex(screen, font, " PAUSE ", view.x + PICTURE_W * s - 60, view.y + PICTURE_H * s - 12, MARK_FG,
               MARK_BG);
}

// The message in a box, drawn at the picture's scale (into a bitmap of its own, enlarged).
void draw_message() {
    const int w = text_length(font, message.c_str()) + 8, h = text_height(font) + 4;
    BITMAP *box = create_bitmap_ex(8, w, h);
    if (!box) return;
    clear_to_color(box, MARK_BG);
    textout_ex(box, font, message.c_str(), 4, 2, MARK_FG, MARK_BG);
    const int s = view.scale;
    stretch_blit(box, screen, 0, 0, w, h, view.x + s * MESSAGE_X, view.y + s * MESSAGE_Y, s * w, s * h);
    destroy_bitmap(box);
}

}  // namespace

// A TO8 mode change reopens the display: while it already shows the view asked for, the
// window (or the screen's mode) is kept as it is.
bool open_display(const WindowView &want) {
    if (display_is_open() && want == view) return true;
    return set_mode(want);
}

bool display_is_open() { return display_open && screen; }

const WindowView &display_view() { return view; }

void host_to_picture(int host_x, int host_y, int *x, int *y) {
    WindowView v;
    v.x = view_x;
    v.y = view_y;
    v.scale = view_scale;
    *x = picture_x(v, host_x);
    *y = picture_y(v, host_y);
}

void invalidate_display() { whole = true; }

// A palette change needs no rows: the host shows the same palette indices in the new colours,
// the border (entry 0) among them.
void present_frame() {
    if (!scr_buffer || !display_is_open()) return;
    if (!message.empty() && Clock::now() >= message_until) {
        message.clear();
        whole = true;  // the picture under it again
    }
    apply_pc_palette();  // one host palette update per frame, whatever the TO8 changed
    shown.resize(PICTURE_W * PICTURE_H);
    if (whole) draw_surround();
    for (int y = 0; y < PICTURE_H;) {
        if (!whole && row_shown(y)) {
            y++;
            continue;
        }
        const int first = y;
        for (; y < PICTURE_H && (whole || !row_shown(y)); y++) keep_row(y);
        show_picture_area(0, first, PICTURE_W, y - first);
    }
    whole = false;
    if (paused) draw_pause_mark();
    if (!message.empty()) draw_message();
}

void show_picture_area(int x, int y, int w, int h) {
    if (!scr_buffer || !display_is_open()) return;
    const int s = view.scale;
    if (s > 1 && !enlarged) enlarged = create_bitmap_ex(8, PICTURE_W * s, PICTURE_H * s);
    if (s == 1) {
        blit(scr_buffer, screen, x, y, view.x + x, view.y + y, w, h);
    } else if (enlarged) {
        enlarge(x, y, w, h, s);
        blit(enlarged, screen, s * x, s * y, view.x + s * x, view.y + s * y, s * w, s * h);
    } else {  // no memory for the enlarged picture: Allegro's slower stretch
        stretch_blit(scr_buffer, screen, x, y, w, h, view.x + s * x, view.y + s * y, s * w, s * h);
    }
}

void draw_on_picture(BITMAP *sprite, int x, int y) {
    if (!sprite || !display_is_open()) return;
    const int s = view.scale;
    if (s == 1) {
        draw_sprite(screen, sprite, view.x + x, view.y + y);
    } else {
        stretch_sprite(screen, sprite, view.x + s * x, view.y + s * y, s * sprite->w, s * sprite->h);
    }
}

void show_paused(bool on) {
    if (paused && !on) whole = true;  // the mark goes
    paused = on;
    if (display_is_open()) name_window();
}

void show_message(const std::string &text) {
    message = utf8_length(text) <= MESSAGE_CHARS ? text : "..." + utf8_last(text, MESSAGE_CHARS - 3);
    message_until = Clock::now() + MESSAGE_TIME;
    whole = true;  // a longer message before it may have been wider
}

std::string message_shown() {
    return !message.empty() && Clock::now() < message_until && display_is_open() ? message : std::string();
}

void release_graph() {
    if (scr_buffer) destroy_bitmap(scr_buffer);
    scr_buffer = nullptr;
    if (enlarged) destroy_bitmap(enlarged);
    enlarged = nullptr;
}

}  // namespace ostra
