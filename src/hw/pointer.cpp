// The TO8 mouse and light pen from the host mouse. The mouse's buttons are inputs of the
// games PIA's port A and its movement a status bit of port0; the light pen's button is an
// input of the MC6846 port C. The position is not pushed: the ROM's position hooks read it.
#include "hw/pointer.h"

#include <algorithm>

#include "base/event_ring.h"
#include "core/memory.h"
#include "hw/io.h"
#include "hw/keyboard.h"
#include "hw/video.h"

namespace ostra {

Pointer pointer;
BITMAP *pen_pointer;

const char pen_pointer_data[64] = {
    0, 0, 1, 1, 1, 0, 0, 0,
    0, 0, 1, 2, 1, 0, 0, 0,
    1, 1, 1, 2, 1, 1, 1, 0,
    1, 2, 2, 2, 2, 2, 1, 0,  // centre at (3, 3)
    1, 1, 1, 2, 1, 1, 1, 0,
    0, 0, 1, 2, 1, 0, 0, 0,
    0, 0, 1, 1, 1, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
};

namespace {

constexpr int BUTTONS = LEFT_DOWN | LEFT_UP | RIGHT_DOWN | RIGHT_UP;
constexpr int PEN_BUTTON = LEFT_DOWN | LEFT_UP;
constexpr int PEN_REDRAW = MOUSE_MOVED | RIGHT_DOWN;
constexpr unsigned PEN_PATCH = 0x2E6C;  // ROM bank 3: BRN over a branch of the pen routine

using PointerCallback = void (*)(const PointerEvent &);
PointerCallback installed;  // the device that receives the events; none around menus
int held_buttons;           // the buttons as the device last saw them (bit 0 left, bit 1 right)

EventRing<PointerEvent, 256> pointer_events;

void install_callback(PointerCallback cb) {
    installed = cb;
    record_host_mouse(true);
}

}  // namespace

void InitPointer() {
    make_pen_pointer();
    ROM[3][PEN_PATCH] = 0x21;  // the host's mouse is installed with its other input devices
}

void InstallPointer(int perif) {
    set_mirrored(PRC, IO_PRC, PRC & ~0x02u);
    set_mirrored(port0, IO_PORT0, port0 | 0x80);
    ResetPortManette0();  // the mouse buttons with the joystick directions
    held_buttons = 0;
    switch (perif) {
        case 1:
            kb_state |= 0x200;  // NumLock: the keypad types TO8 keys, not the joystick
            set_host_leds(kb_state);
            install_callback(MouseCallback);
            perif_installed = 1;
            break;
        case 2:
            install_callback(LightpenCallback);
            perif_installed = 2;
            break;
        case 3:
            // Back from a menu: what the mouse did there was the menu's (a reset from the
            // menu installs the mouse while it is still open).
            clear_pointer_events();
            install_callback(perif_installed == 1 ? MouseCallback : LightpenCallback);
            break;
    }
}

void pointer_restored() {
    if (installed) installed = perif_installed == 1 ? MouseCallback : LightpenCallback;
}

void ShutDownPointer() {
    record_host_mouse(false);
    installed = nullptr;
    clear_pointer_events();
}

// Queued before Allegro's thread records again: the queue keeps its one producer.
void ResumePointer(int buttons, int x, int y) {
    const int let_go = held_buttons & ~buttons;
    if (let_go) {
        const int flags = (let_go & 1 ? LEFT_UP : 0) | (let_go & 2 ? RIGHT_UP : 0);
        pointer_events.push({flags, held_buttons & buttons, x, y});
    }
    install_callback(perif_installed == 1 ? MouseCallback : LightpenCallback);
}

// Buttons read 0 while held; a movement clears port0 bit 7 until the monitor's position hook
// has fetched the new position. Every event interrupts the processor.
void MouseCallback(const PointerEvent &e) {
    if (e.flags & BUTTONS) merge_ORA2((ORA2 & ~0x03u) | (~e.buttons & 0x03));
    if (e.flags & MOUSE_MOVED) set_mirrored(port0, IO_PORT0, port0 & ~0x80u);
    TO_keypressed = 1;
}

// The left button is the pen's; the right one shows or hides the cross.
void LightpenCallback(const PointerEvent &e) {
    if (e.flags & PEN_BUTTON) set_mirrored(PRC, IO_PRC, (PRC & ~0x02u) | ((e.buttons & 1) << 1));
    if (!(e.flags & PEN_REDRAW)) return;
    redraw_under_pen(crayx, crayy, host_screen_w(), host_screen_h());
    crayx = e.x;
    crayy = e.y;
    if (e.flags & RIGHT_DOWN) pointer_on ^= 1;
    if (pointer_on) draw_pen_pointer(e.x - 3, e.y - 3);
}

// The cross covers frame-buffer pixels x-3..x+4, y-3..y+4; a video byte is 16 of them wide
// and a TO8 line 2 high.
void redraw_under_pen(int x, int y, int W, int H) {
    if (W <= 0 || H <= 0) return;
    const int r0 = std::max(y - 3, 0) / 2, r1 = std::min(y + 4, H - 1) / 2;
    const int c0 = std::max(x - 3, 0) / 16, c1 = std::min(x + 4, W - 1) / 16;
    for (int r = r0; r <= r1; r++) {
        for (int c = c0; c <= c1; c++) fdraw(0x4000 + 40 * r + c, FDRAW_REDRAW);
    }
    show_screen_area(16 * c0, 2 * r0, 16 * (c1 - c0 + 1), 2 * (r1 - r0 + 1));
}

void record_pointer_event(const PointerEvent &e) { pointer_events.push(e); }

void clear_pointer_events() { pointer_events.clear(); }

void pollPointerEvent() {
    PointerEvent e;
    while (pointer_events.pop(&e)) {
        if (installed) {
            installed(e);
            held_buttons = e.buttons;
        }
        if (e.flags & BUTTONS) return;
    }
}

}  // namespace ostra
