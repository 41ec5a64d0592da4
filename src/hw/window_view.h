// Where the TO8 picture sits on the host: the 640 x 400 frame buffer drawn with each of its
// pixels as scale x scale host pixels, in a window or on the whole screen, with the TO8's
// border around it when it is asked for. Only geometry: the drawing is display.cpp's.
#pragma once

namespace ostra {

constexpr int PICTURE_W = 640, PICTURE_H = 400;  // the frame buffer
// The border on each side of the picture, in frame-buffer pixels: 16 TO8 pixels of the
// 320-pixel modes across and 16 TO8 lines down, about what a TO8 shows on a monitor.
constexpr int BORDER_SIDE = 32;
constexpr int MAX_SCALE = 3;

struct WindowView {
    int width = PICTURE_W, height = PICTURE_H;  // the window, or the screen in full screen
    int scale = 1;
    int x = 0, y = 0;     // the picture's top left corner
    bool border = false;  // around the picture: the border colour, else black
    bool fullscreen = false;
};

inline bool operator==(const WindowView &a, const WindowView &b) {
    return a.width == b.width && a.height == b.height && a.scale == b.scale && a.x == b.x && a.y == b.y &&
           a.border == b.border && a.fullscreen == b.fullscreen;
}

// A window just the picture's size at that scale (1 to 3), with the border around it if asked.
WindowView window_view(int scale, bool border);
// The largest scale (1 to 3) whose window, with the border if asked, fits a screen of
// screen_w x screen_h; 1 when none does, 3 when the screen's size is not known (0) and none
// limits it.
int largest_window_scale(bool border, int screen_w, int screen_h);
// The whole screen of screen_w x screen_h: the picture centred at the largest scale up to the
// one asked that fits (at least 1), the rest border (or black).
WindowView full_screen_view(int scale, bool border, int screen_w, int screen_h);

// A host position as a frame-buffer position: what the TO8's mouse and light pen see,
// (0, 0) to (639, 399) whatever the scale, the edge of the picture over the border.
int picture_x(const WindowView &v, int host_x);
int picture_y(const WindowView &v, int host_y);

}  // namespace ostra
