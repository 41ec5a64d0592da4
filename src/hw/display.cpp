// The host window that shows the TO8 screen: opening it, copying the frame buffer to it,
// and the window's close button.
#include <allegro.h>

#include "core/machine.h"
#include "hw/video.h"

namespace ostra {

namespace {

bool display_open = false;

void close_button() { quit_requested = 1; }  // on Allegro's X event thread

}  // namespace

bool open_display() {
    display_open = set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 400, 0, 0) == 0;
    // The close button works as soon as the window bears its name.
    if (display_open) {
        set_close_button_callback(close_button);
        set_window_title("Ostra");
    }
    return display_open;
}

bool display_is_open() { return display_open && screen; }

void present_frame() {
    if (!scr_buffer || !display_is_open()) return;
    apply_pc_palette();  // one host palette update per frame, whatever the TO8 changed
    blit(scr_buffer, screen, 0, 0, 0, 0, 640, 400);
}

void release_graph() {
    if (scr_buffer) destroy_bitmap(scr_buffer);
    scr_buffer = nullptr;
}

}  // namespace ostra
