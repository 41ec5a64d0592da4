// TO8 video: the 640 x 400 frame buffer redrawn as video memory is written, the display
// palette and the display modes of the gate array.
#pragma once

struct BITMAP;  // Allegro's bitmap

namespace ostra {

extern BITMAP *scr_buffer;  // frame buffer, 640 x 400 palette indices
extern int screen_refresh;  // non-zero: the next frame redraws the whole screen
extern int mode80_vbl;      // vbl value of the pending 80-column switch-over, 0 when none

// Mode requests that are not TO8 mode codes.
constexpr unsigned MODE_REOPEN = 0x10000;     // reopen the display for the current mode
constexpr unsigned MODE_SWITCH80 = 0x20000;   // complete a pending 80-column switch-over
constexpr unsigned FDRAW_REDRAW = 0x10000;    // fdraw value: redraw only, store nothing

void SetupGraph();
void SetColor(int index, int v);
void SetBorderColor(int index);
void SetGraphicMode(unsigned mode);
void fdraw(unsigned adr, unsigned val);

// Host display.
bool open_display();        // opens the 640 x 400 window; false (and Allegro's error) on failure
bool display_is_open();
void present_frame();       // copies the frame buffer to the window
void release_graph();       // frees the frame buffer (before Allegro shuts down)

}  // namespace ostra
