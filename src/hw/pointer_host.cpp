// The host side of the pointer: Allegro's mouse, its callback, and the light-pen cross drawn
// onto the host screen. Positions are frame-buffer pixels at every scale of the window.
#include <allegro.h>

#include "hw/pointer.h"
#include "hw/video.h"
#include "hw/window_view.h"

namespace ostra {

namespace {

bool mouse_present = false;

// Palette entries of the cross: black outline, white centre, 0 the sprites' clear colour.
constexpr int PEN_OUTLINE = 17;
constexpr int PEN_CENTRE = 18;

// On Allegro's X event thread, after it has updated mouse_b, mouse_x and mouse_y.
void mouse_event(int flags) {
    PointerEvent e{flags, mouse_b, 0, 0};
    host_to_picture(mouse_x, mouse_y, &e.x, &e.y);
    record_pointer_event(e);
}

}  // namespace

void make_pen_pointer() {
    if (!pen_pointer) pen_pointer = create_bitmap_ex(8, 8, 8);
    if (!pen_pointer) return;
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 8; x++) {
            const int v = pen_pointer_data[8 * y + x];
            putpixel(pen_pointer, x, y, v == 1 ? PEN_OUTLINE : v == 2 ? PEN_CENTRE : 0);
        }
    }
    lock_bitmap(pen_pointer);
}

void release_pen_pointer() {
    if (pen_pointer) destroy_bitmap(pen_pointer);
    pen_pointer = nullptr;
}

bool install_host_mouse() {
    if (!mouse_present) mouse_present = install_mouse() >= 0;
    return mouse_present;
}

void record_host_mouse(bool on) { mouse_callback = on && mouse_present ? mouse_event : nullptr; }

int host_screen_w() { return display_is_open() ? PICTURE_W : 0; }
int host_screen_h() { return display_is_open() ? PICTURE_H : 0; }

void draw_pen_pointer(int x, int y) { draw_on_picture(pen_pointer, x, y); }

void show_screen_area(int x, int y, int w, int h) { show_picture_area(x, y, w, h); }

}  // namespace ostra
