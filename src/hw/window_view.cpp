// The picture's place and size on the host, and host positions back in frame-buffer pixels.
#include "hw/window_view.h"

#include <algorithm>

namespace ostra {

namespace {

int clamp_scale(int scale) { return std::clamp(scale, 1, MAX_SCALE); }

// Over the border the position stops at the picture's edge.
int to_picture(int host, int origin, int scale, int size) { return std::clamp((host - origin) / scale, 0, size - 1); }

}  // namespace

WindowView window_view(int scale, bool border) {
    WindowView v;
    v.scale = clamp_scale(scale);
    v.border = border;
    const int side = border ? BORDER_SIDE * v.scale : 0;
    v.x = v.y = side;
    v.width = PICTURE_W * v.scale + 2 * side;
    v.height = PICTURE_H * v.scale + 2 * side;
    return v;
}

int largest_window_scale(bool border, int screen_w, int screen_h) {
    if (screen_w <= 0 || screen_h <= 0) return MAX_SCALE;
    int scale = MAX_SCALE;
    for (; scale > 1; scale--) {
        const WindowView v = window_view(scale, border);
        if (v.width <= screen_w && v.height <= screen_h) break;
    }
    return scale;
}

WindowView full_screen_view(int scale, bool border, int screen_w, int screen_h) {
    WindowView v;
    v.scale = clamp_scale(scale);
    while (v.scale > 1 && (PICTURE_W * v.scale > screen_w || PICTURE_H * v.scale > screen_h)) v.scale--;
    v.width = std::max(screen_w, PICTURE_W);
    v.height = std::max(screen_h, PICTURE_H);
    v.x = (v.width - PICTURE_W * v.scale) / 2;
    v.y = (v.height - PICTURE_H * v.scale) / 2;
    v.border = border;
    v.fullscreen = true;
    return v;
}

int picture_x(const WindowView &v, int host_x) { return to_picture(host_x, v.x, v.scale, PICTURE_W); }
int picture_y(const WindowView &v, int host_y) { return to_picture(host_y, v.y, v.scale, PICTURE_H); }

}  // namespace ostra
