// The mouse and the light pen: their register effects, the choice of device, the event
// queue, and the part of the TO8 screen redrawn under the light-pen cross.
#include <allegro.h>

#include <algorithm>
#include <vector>

#include "frame_buffer.h"
#include "hw/io.h"
#include "hw/keyboard.h"
#include "hw/pointer.h"
#include "hw/video.h"
#include "machine.h"

namespace ostra::test {
namespace {

struct PointerTest : MachineTest {
    void SetUp() override {
        MachineTest::SetUp();
        clear_pointer_events();
        crayx = crayy = pointer_on = 0;
        kb_state = 0x200;
        CRA2 = 0x04;
        set_mirrored(ORA2, IO_PA2, 0xFF);
        set_mirrored(port0, IO_PORT0, 0x80);
        set_mirrored(PRC, IO_PRC, 0x00);
    }
    void TearDown() override {
        ShutDownPointer();
        release_graph();
        MachineTest::TearDown();
    }
};

TEST_F(PointerTest, MouseEvents) {
    struct Case {
        const char *name;
        unsigned ora2_before, ddra2;
        std::vector<PointerEvent> events;
        unsigned ora2, port0;  // registers afterwards, with their readable copies
    };
    const Case cases[] = {
        {"left press", 0xFF, 0x00, {{LEFT_DOWN, 1, 5, 5}}, 0xFE, 0x80},
        {"left press, release", 0xFF, 0x00, {{LEFT_DOWN, 1, 5, 5}, {LEFT_UP, 0, 5, 5}}, 0xFF, 0x80},
        {"right press", 0xFF, 0x00, {{RIGHT_DOWN, 2, 5, 5}}, 0xFD, 0x80},
        {"both held", 0xFF, 0x00, {{LEFT_DOWN, 1, 5, 5}, {RIGHT_DOWN, 3, 5, 5}}, 0xFC, 0x80},
        {"move", 0xFF, 0x00, {{MOUSE_MOVED, 0, 6, 5}}, 0xFF, 0x00},
        {"move, left held: no button change", 0xFF, 0x00, {{MOUSE_MOVED, 1, 6, 5}}, 0xFF, 0x00},
        {"left press, bit 0 an output", 0xFF, 0x01, {{LEFT_DOWN, 1, 5, 5}}, 0xFF, 0x80},
        {"right press keeps bits 2-7", 0xF3, 0x00, {{RIGHT_DOWN, 2, 5, 5}}, 0xF1, 0x80},
    };
    for (const Case &c : cases) {
        SetUp();
        DDRA2 = c.ddra2;
        set_mirrored(ORA2, IO_PA2, c.ora2_before);
        for (const PointerEvent &e : c.events) MouseCallback(e);
        EXPECT_EQ(ORA2, c.ora2) << c.name;
        EXPECT_EQ(mirrored(IO_PA2), c.ora2) << c.name;
        EXPECT_EQ(port0, c.port0) << c.name;
        EXPECT_EQ(mirrored(IO_PORT0), c.port0) << c.name;
        EXPECT_EQ(TO_keypressed, 1) << c.name;  // every mouse event interrupts
    }
}

TEST_F(PointerTest, LightpenEvents) {
    struct Case {
        const char *name;
        std::vector<PointerEvent> events;
        unsigned prc;  // and its readable copy
        int crayx, crayy, pointer_on;
    };
    const Case cases[] = {
        {"left press", {{LEFT_DOWN, 1, 5, 5}}, 0x02, 0, 0, 0},
        {"left press, release", {{LEFT_DOWN, 1, 5, 5}, {LEFT_UP, 0, 5, 5}}, 0x00, 0, 0, 0},
        {"move", {{MOUSE_MOVED, 0, 100, 50}}, 0x00, 100, 50, 0},
        {"right press shows the cross", {{RIGHT_DOWN, 2, 30, 40}}, 0x00, 30, 40, 1},
        {"right press twice hides it", {{RIGHT_DOWN, 2, 30, 40}, {RIGHT_DOWN, 2, 31, 40}}, 0x00, 31, 40, 0},
        {"right release: nothing", {{RIGHT_UP, 0, 30, 40}}, 0x00, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SetUp();
        for (const PointerEvent &e : c.events) LightpenCallback(e);
        EXPECT_EQ(PRC, c.prc) << c.name;
        EXPECT_EQ(mirrored(IO_PRC), c.prc) << c.name;
        EXPECT_EQ(crayx, c.crayx) << c.name;
        EXPECT_EQ(crayy, c.crayy) << c.name;
        EXPECT_EQ(pointer_on, c.pointer_on) << c.name;
        EXPECT_EQ(TO_keypressed, 0) << c.name;
        EXPECT_EQ(ORA2, 0xFFu) << c.name;
    }
}

// The installed device gets the queued events; each button change is seen for one frame.
TEST_F(PointerTest, InstallAndQueue) {
    struct Case {
        const char *name;
        int perif, before;  // InstallPointer's argument, perif_installed before it
        int after;          // perif_installed after it
        bool mouse;         // a left press then reaches ORA2 (mouse) or PRC (light pen)
        int kb_state;       // from 0
    };
    const Case cases[] = {
        {"mouse", 1, 2, 1, true, 0x200},
        {"light pen", 2, 1, 2, false, 0x000},
        {"restore the mouse", 3, 1, 1, true, 0x000},
        {"restore the light pen", 3, 2, 2, false, 0x000},
    };
    for (const Case &c : cases) {
        SetUp();
        set_mirrored(PRC, IO_PRC, 0x02);
        set_mirrored(port0, IO_PORT0, 0x00);
        set_mirrored(ORA2, IO_PA2, 0xF0);  // joystick held
        kb_state = 0;
        perif_installed = c.before;
        InstallPointer(c.perif);
        EXPECT_EQ(perif_installed, c.after) << c.name;
        EXPECT_EQ(kb_state, c.kb_state) << c.name;
        EXPECT_EQ(mirrored(IO_PRC), 0x00u) << c.name;
        EXPECT_EQ(mirrored(IO_PORT0), 0x80u) << c.name;
        EXPECT_EQ(mirrored(IO_PA2), 0xFFu) << c.name;

        record_pointer_event({LEFT_DOWN, 1, 9, 9});
        record_pointer_event({LEFT_UP, 0, 9, 9});
        pollPointerEvent();  // the press only
        EXPECT_EQ(mirrored(IO_PA2), c.mouse ? 0xFEu : 0xFFu) << c.name;
        EXPECT_EQ(mirrored(IO_PRC), c.mouse ? 0x00u : 0x02u) << c.name;
        pollPointerEvent();  // then the release
        EXPECT_EQ(mirrored(IO_PA2), 0xFFu) << c.name;
        EXPECT_EQ(mirrored(IO_PRC), 0x00u) << c.name;
    }
    // Moves are applied together, up to the next button change.
    SetUp();
    InstallPointer(1);
    record_pointer_event({MOUSE_MOVED, 0, 1, 1});
    record_pointer_event({MOUSE_MOVED, 0, 2, 1});
    record_pointer_event({RIGHT_DOWN, 2, 2, 1});
    record_pointer_event({RIGHT_UP, 0, 2, 1});
    pollPointerEvent();
    EXPECT_EQ(mirrored(IO_PORT0), 0x00u);
    EXPECT_EQ(mirrored(IO_PA2), 0xFDu);
    // Around a menu no device is installed: what was queued is dropped.
    ShutDownPointer();
    pollPointerEvent();
    EXPECT_EQ(mirrored(IO_PA2), 0xFDu);
    // Events of a menu's time (a reset there installs the mouse) are not replayed after it.
    InstallPointer(1);
    record_pointer_event({LEFT_DOWN, 1, 9, 9});
    InstallPointer(3);
    pollPointerEvent();
    EXPECT_EQ(mirrored(IO_PA2), 0xFFu);
    // Any other choice only resets the inputs.
    kb_state = 0;
    InstallPointer(7);
    EXPECT_EQ(perif_installed, 1);
    EXPECT_EQ(kb_state, 0);
    EXPECT_EQ(mirrored(IO_PA2), 0xFFu);
}

TEST_F(PointerTest, InitPointer) {
    ROM[3][0x2E6C] = 0x00;
    InitPointer();
    EXPECT_EQ(ROM[3][0x2E6C], 0x21u);  // BRN
    ASSERT_NE(pen_pointer, nullptr);
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 8; x++) {
            const int want[] = {0, 17, 18};
            EXPECT_EQ(getpixel(pen_pointer, x, y), want[int(pen_pointer_data[8 * y + x])]) << x << "," << y;
        }
    }
    EXPECT_EQ(getpixel(pen_pointer, 3, 3), 18);
}

// The frame-buffer pixels redrawn under the cross at host (x, y): the video bytes under
// pixels x-3..x+4 and y-3..y+4, clipped to the W x H screen; none without a screen.
TEST_F(PointerTest, LightpenRedrawBounds) {
    struct Case {
        int x, y, W, H;
        int x0, y0, x1, y1;  // redrawn box, inclusive; x0 = -1 when nothing is
    };
    const Case cases[] = {
        {100, 100, 640, 400, 96, 96, 111, 105},
        {0, 0, 640, 400, 0, 0, 15, 5},
        {639, 399, 640, 400, 624, 396, 639, 399},
        {30, 10, 640, 400, 16, 6, 47, 15},
        {318, 198, 320, 200, 304, 194, 319, 199},
        {100, 100, 0, 0, -1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        BITMAP *fb = clear_frame_buffer(0);
        redraw_under_pen(c.x, c.y, c.W, c.H);  // RAM is zero: attribute colour 8, entry 9
        int x0 = 640, y0 = 400, x1 = -1, y1 = -1;
        for (int y = 0; y < 400; y++) {
            for (int x = 0; x < 640; x++) {
                if (!getpixel(fb, x, y)) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
        if (c.x0 < 0) {
            EXPECT_EQ(x1, -1) << c.x << "," << c.y << " without a screen";
            continue;
        }
        EXPECT_EQ(x0, c.x0) << c.x << "," << c.y;
        EXPECT_EQ(y0, c.y0) << c.x << "," << c.y;
        EXPECT_EQ(x1, c.x1) << c.x << "," << c.y;
        EXPECT_EQ(y1, c.y1) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace ostra::test
