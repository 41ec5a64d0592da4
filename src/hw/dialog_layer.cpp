// The dialogs' canvas: Allegro's GUI draws into a memory bitmap of the display's size (its
// centring uses the screen's size, so a dialog it centres lands in the canvas's middle), and
// the part of the canvas that the window shows is handed over enlarged, s x s window pixels a
// canvas pixel. The canvas pixel c lies at window pixel s * (c - first) + rest: the window's
// centre and the canvas's centre meet, and the picture's pixels keep their place, so that the
// frame buffer copied into the canvas lines up with the picture around it.
#include "hw/dialog_layer.h"

#include <allegro.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "hw/video.h"
#include "hw/window_view.h"

namespace ostra {

namespace {

using Clock = std::chrono::steady_clock;
constexpr Clock::duration SHOW_EVERY = std::chrono::milliseconds(10);

// The canvas axis that the window's width (or height) shows: canvas pixels first.. map onto
// window pixels rest.. by s; picture is the canvas pixel of the picture's first pixel.
struct Axis {
    int s = 1, first = 0, rest = 0, picture = 0, shown = 0;  // shown: canvas pixels in view

    // size: the window's; origin: the picture's first window pixel.
    void fit(int size, int origin, int scale) {
        s = scale;
        rest = origin % s;
        first = size * (s - 1) / (2 * s);
        picture = first + origin / s;
        shown = (size - rest + s - 1) / s;
    }
    // The canvas pixel under window pixel w (the columns left of rest belong to first - 1).
    int canvas(int w) const { return first + (w - rest + s * 2) / s - 2; }
};

int depth = 0;
BITMAP *canvas;
Axis across, down;
std::vector<unsigned char> shown;  // the canvas's rows in view, as last handed over
bool every_row = false;
Clock::time_point last_shown;
int (*allegro_mouse_x)();
int (*allegro_mouse_y)();

int canvas_mouse_x() { return across.canvas(mouse_x); }
int canvas_mouse_y() { return down.canvas(mouse_y); }

unsigned char *kept_row(int r) { return &shown[static_cast<size_t>(r) * across.shown]; }

bool canvas_ready(int w, int h) {
    if (!canvas) canvas = create_bitmap_ex(8, w, h);
    return canvas != nullptr;
}

// The canvas's row r (in view) into window rows, every window column from its canvas pixel.
void hand_over_row(int r, BITMAP *line) {
    const unsigned char *from = canvas->line[down.first + r];
    for (int x = 0; x < line->w; x++) line->line[0][x] = from[across.canvas(x)];
    const int top = down.s * r + down.rest - (r == 0 ? down.rest : 0);
    const int bottom = std::min(SCREEN_H, down.s * (r + 1) + down.rest);
    for (int y = top; y < bottom; y++) blit(line, screen, 0, 0, 0, y, line->w, 1);
}

void hand_over(bool all) {
    BITMAP *line = create_bitmap_ex(8, SCREEN_W, 1);
    if (!line) return;
    acquire_screen();
    for (int r = 0; r < down.shown; r++) {
        const unsigned char *row = canvas->line[down.first + r] + across.first;
        if (!all && std::memcmp(row, kept_row(r), across.shown) == 0) continue;
        std::memcpy(kept_row(r), row, across.shown);
        hand_over_row(r, line);
    }
    release_screen();
    destroy_bitmap(line);
}

}  // namespace

void open_dialog_layer() {
    if (depth++ > 0 || !display_is_open()) return;
    const WindowView &v = display_view();
    if (!canvas_ready(SCREEN_W, SCREEN_H)) return;
    across.fit(SCREEN_W, v.x, v.scale);
    down.fit(SCREEN_H, v.y, v.scale);
    clear_bitmap(canvas);
    // What the window shows now, one pixel of each block, under the dialogs to come.
    const int w = std::min(across.shown, (SCREEN_W - across.rest) / across.s);
    const int h = std::min(down.shown, (SCREEN_H - down.rest) / down.s);
    stretch_blit(screen, canvas, across.rest, down.rest, w * across.s, h * down.s, across.first, down.first, w, h);
    shown.assign(static_cast<size_t>(across.shown) * down.shown, 0);
    for (int r = 0; r < down.shown; r++)
        std::memcpy(kept_row(r), canvas->line[down.first + r] + across.first, across.shown);
    every_row = false;
    last_shown = Clock::now();
    gui_set_screen(canvas);
    allegro_mouse_x = gui_mouse_x;
    allegro_mouse_y = gui_mouse_y;
    gui_mouse_x = canvas_mouse_x;
    gui_mouse_y = canvas_mouse_y;
    // The host draws the pointer: Allegro's own would be drawn into the canvas at window
    // positions.
    enable_hardware_cursor();
    show_mouse(screen);
}

// The canvas goes with the layer: no bitmap outlives Allegro at the program's end.
void close_dialog_layer() {
    if (depth == 0 || --depth > 0 || !dialog_layer_open()) return;
    hand_over(every_row);
    show_mouse(nullptr);
    gui_set_screen(nullptr);
    gui_mouse_x = allegro_mouse_x;
    gui_mouse_y = allegro_mouse_y;
    destroy_bitmap(canvas);
    canvas = nullptr;
}

bool dialog_layer_open() { return depth > 0 && canvas && gui_get_screen() == canvas; }

void show_dialog_layer() {
    if (!dialog_layer_open()) return;
    const Clock::time_point now = Clock::now();
    if (!every_row && now - last_shown < SHOW_EVERY) return;
    last_shown = now;
    hand_over(every_row);
    every_row = false;
}

void redraw_dialog_layer() {
    every_row = true;
    last_shown = Clock::time_point();
}

int dialog_picture_x() { return dialog_layer_open() ? across.picture : display_view().x; }
int dialog_picture_y() { return dialog_layer_open() ? down.picture : display_view().y; }

}  // namespace ostra
