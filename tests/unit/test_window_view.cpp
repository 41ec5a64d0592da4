// Where the picture sits on the host at each scale, with and without the border, in a window
// and on a full screen, and host positions back in frame-buffer pixels.
#include <gtest/gtest.h>

#include "hw/window_view.h"

namespace ostra::test {
namespace {

std::string geometry(const WindowView &v) {
    return std::to_string(v.width) + "x" + std::to_string(v.height) + " at " + std::to_string(v.x) + "," +
           std::to_string(v.y) + " scale " + std::to_string(v.scale);
}

TEST(WindowViewTest, WindowAndFullScreenGeometry) {
    struct Case {
        bool fullscreen;
        int scale;
        bool border;
        int screen_w, screen_h;  // full screen only
        const char *view;
    };
    const Case cases[] = {
        {false, 1, false, 0, 0, "640x400 at 0,0 scale 1"},
        {false, 2, false, 0, 0, "1280x800 at 0,0 scale 2"},
        {false, 3, false, 0, 0, "1920x1200 at 0,0 scale 3"},
        {false, 1, true, 0, 0, "704x464 at 32,32 scale 1"},
        {false, 2, true, 0, 0, "1408x928 at 64,64 scale 2"},
        {false, 3, true, 0, 0, "2112x1392 at 96,96 scale 3"},
        {false, 7, false, 0, 0, "1920x1200 at 0,0 scale 3"},  // out of range: the nearest scale
        {false, 0, false, 0, 0, "640x400 at 0,0 scale 1"},
        {true, 1, false, 1920, 1080, "1920x1080 at 640,340 scale 1"},
        {true, 2, true, 1920, 1080, "1920x1080 at 320,140 scale 2"},
        {true, 3, true, 1920, 1080, "1920x1080 at 320,140 scale 2"},  // 1200 lines do not fit 1080
        {true, 3, false, 1920, 1200, "1920x1200 at 0,0 scale 3"},
        {true, 2, false, 800, 600, "800x600 at 80,100 scale 1"},
        {true, 1, false, 320, 200, "640x400 at 0,0 scale 1"},  // a screen smaller than the picture
    };
    for (const Case &c : cases) {
        const WindowView v = c.fullscreen ? full_screen_view(c.scale, c.border, c.screen_w, c.screen_h)
                                          : window_view(c.scale, c.border);
        EXPECT_EQ(geometry(v), c.view) << c.scale << (c.border ? " border" : "") << (c.fullscreen ? " full" : "");
        EXPECT_EQ(v.border, c.border);
        EXPECT_EQ(v.fullscreen, c.fullscreen);
    }
}

// The largest scale whose window fits the screen, the border counted when it is shown.
TEST(WindowViewTest, LargestScaleThatFitsTheScreen) {
    struct Case {
        bool border;
        int screen_w, screen_h;
        int scale;
    };
    const Case cases[] = {
        {false, 1920, 1200, 3}, {true, 1920, 1200, 2},  // 2112 x 1392 does not fit
        {false, 1280, 1024, 2}, {true, 1280, 1024, 1},  // 1408 wide with the border
        {false, 1280, 800, 2},                          // exactly 1280 x 800
        {false, 1279, 800, 1}, {false, 1024, 768, 1},
        {false, 800, 600, 1},  {false, 320, 200, 1},    // smaller than the picture: still 1
        {true, 2112, 1392, 3}, {false, 0, 0, 3},        // a screen of unknown size
    };
    for (const Case &c : cases)
        EXPECT_EQ(largest_window_scale(c.border, c.screen_w, c.screen_h), c.scale)
            << c.screen_w << " x " << c.screen_h << (c.border ? " with the border" : "");
}

// The TO8 sees the same position at every scale; over the border, the picture's edge.
TEST(WindowViewTest, HostPositionsInFrameBufferPixels) {
    struct Case {
        int scale;
        bool border;
        int host_x, host_y;
        int x, y;
    };
    const Case cases[] = {
        {1, false, 403, 301, 403, 301},
        {2, false, 806, 602, 403, 301},
        {2, false, 807, 603, 403, 301},  // anywhere in the 2 x 2 block
        {3, false, 1209, 905, 403, 301},
        {2, true, 64 + 806, 64 + 602, 403, 301},
        {2, true, 10, 10, 0, 0},      // top left of the border
        {2, true, 63, 1000, 0, 399},  // left border, below the picture
        {3, true, 2111, 1391, 639, 399},
        {1, false, -5, 500, 0, 399},
    };
    for (const Case &c : cases) {
        const WindowView v = window_view(c.scale, c.border);
        EXPECT_EQ(picture_x(v, c.host_x), c.x) << c.scale << " " << c.host_x;
        EXPECT_EQ(picture_y(v, c.host_y), c.y) << c.scale << " " << c.host_y;
    }
}

}  // namespace
}  // namespace ostra::test
