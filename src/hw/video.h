// TO8 video: the 640 x 400 frame buffer redrawn as video memory is written, the display
// palette and the display modes of the gate array.
#pragma once
#include <string>

#include "base/state_fields.h"
#include "core/memory.h"

struct BITMAP;  // Allegro's bitmap
struct RGB;     // Allegro's palette entry: three 6-bit components

namespace ostra {

extern BITMAP *scr_buffer;  // frame buffer, 640 x 400 palette indices
// The frame buffer, made (all entry 0) on first use; null when no memory bitmap can be had.
BITMAP *frame_buffer();
// One PC palette entry: 6-bit components, laid out as Allegro's RGB.
struct Colour {
    unsigned char r, g, b, filler;

    template <class F>
    constexpr void visit(F &&f) { f("r", r), f("g", g), f("b", b), f("filler", filler); }
};
// PC palette entries the program uses: 0 border, 1-16 TO8 colours 0-15, 17 black, 18 white,
// 19-20 the menus' blue and cyan, 21-22 the two colours of the recoloured 40-column mode.
// The others stay black.
constexpr int PC_ENTRIES = 23;

// The display's state: the redraw request, the pending 80-column switch-over, the border, and
// the PC palette with the copy of it that is kept across display openings (the host palette
// is set from pc_palette once a frame).
struct Video {
    int screen_refresh;  // non-zero: the next frame redraws the whole screen
    int mode80_vbl;      // vbl value of the pending 80-column switch-over, 0 when none
    int border_color;    // TO8 colour shown in the border
    Colour pc_palette[PC_ENTRIES];
    Colour display_palette[PC_ENTRIES];  // 17-22 fixed

    template <class F>
    constexpr void visit(F &&f) {
        f("screen_refresh", screen_refresh), f("mode80_vbl", mode80_vbl), f("border_color", border_color);
        f("pc_palette", pc_palette), f("display_palette", display_palette);
    }
};
STATE_LISTS_EVERY_MEMBER(Video);

extern Video video;
inline int &screen_refresh = video.screen_refresh;
inline int &mode80_vbl = video.mode80_vbl;
constexpr int SWITCH80_DELAY = 150;  // 50 Hz ticks from the 0x2A write to the 80-column switch-over

// Display-mode codes of the gate array (register 0xE7DC) that the drawing knows; any other
// code shows 40 columns with colour attributes.
constexpr unsigned MODE_ATTRIBUTE = 0x00;     // 40 columns, colour attributes
constexpr unsigned MODE_BITMAP4 = 0x21;       // bitmap, 4 colours (one bit per page)
constexpr unsigned MODE_POINT_PAGE = 0x24;    // point page only
constexpr unsigned MODE_COLOUR_PAGE = 0x25;   // colour page only
constexpr unsigned MODE_OVERLAY2 = 0x26;      // two pages overlaid
constexpr unsigned MODE_80COL = 0x2A;         // 80 columns
constexpr unsigned MODE_OVERLAY4 = 0x3F;      // four pages overlaid
constexpr unsigned MODE_BITMAP4_2BIT = 0x41;  // bitmap, 4 colours, two bits per pixel
constexpr unsigned MODE_BITMAP16 = 0x7B;      // bitmap, 16 colours
constexpr unsigned MODE_RECOLOURED40 = 0x10000;  // 40 columns recoloured (set by a ROM hook,
                                                 // never by a register write)

// Mode requests that are not TO8 mode codes.
constexpr unsigned MODE_REOPEN = 0x10000;     // reopen the display for the current mode
constexpr unsigned MODE_SWITCH80 = 0x20000;   // complete a pending 80-column switch-over
constexpr unsigned FDRAW_REDRAW = 0x10000;    // fdraw value: redraw only, store nothing

void SetupGraph();
void SetColor(int index, int v);
void SetBorderColor(int index);
void SetGraphicMode(unsigned mode);
void fdraw(unsigned adr, unsigned val);
// A processor word written into displayed video memory at adr, both bytes in one page, whose
// cells start at `cells`: stored high byte first and both positions drawn, as fdraw for each
// byte in turn.
void fdraw_word(cell *cells, unsigned adr, unsigned v);

// Entry 0-255 of the PC palette as the program last set it (what the host shows after the
// next frame).
RGB pc_color(int entry);
extern unsigned pc_palette_writes;  // PC palette entries written so far
// Palettes back to their power-on contents, border colour 0 (a fresh machine).
void reset_palettes();
// Hands a changed PC palette to the host; the frame copy calls it before each blit.
void apply_pc_palette();
// Hands the whole PC palette to the host again (a new graphics mode has reset the host's).
void resend_pc_palette();
// After the display's state was replaced whole (a state restored): the host palette is set
// anew from it and the frame buffer redrawn from video memory.
void video_restored();

// Host display: a window (or the whole screen) showing the frame buffer at a view's scale, with
// or without the border (hw/window_view.h); the window front end chooses the view.
struct WindowView;
// Opens the display for a view, the PC palette handed over again; one already showing that
// view is kept. False (and Allegro's error) when the host refuses it.
bool open_display(const WindowView &want);
bool display_is_open();
const WindowView &display_view();
// A host mouse position as a frame-buffer position; safe on Allegro's event thread.
void host_to_picture(int host_x, int host_y, int *x, int *y);
// The frame buffer to the display, enlarged, the border around it: the rows that changed
// since the last frame, or everything after invalidate_display.
void present_frame();
void invalidate_display();  // something else drew over the display (a dialog)
// Frame-buffer area (x, y, w, h) to the display as present_frame shows it.
void show_picture_area(int x, int y, int w, int h);
// A sprite drawn onto the display over frame-buffer position (x, y), enlarged with the picture.
void draw_on_picture(BITMAP *sprite, int x, int y);
// The window's title ("Ostra (pause)") and a mark on the picture show a pause.
void show_paused(bool on);
// A short message over the picture, low on its left, for about two seconds of real time
// (whatever speed the frames run at), in the menus' colours; the next one replaces it. A
// text too long for the picture keeps its end (a file's name) after "...".
void show_message(const std::string &text);
std::string message_shown();  // the message on the display now, "" when none
void release_graph();       // frees the frame buffer (before Allegro shuts down)

}  // namespace ostra
