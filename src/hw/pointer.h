// The host mouse as the TO8 mouse or light pen. Allegro's mouse callback, on its event
// thread, only records each event; the emulation thread applies the recorded events to the
// I/O registers (and draws the light-pen cross) once a frame, after its copy to the screen.
#pragma once

#include "base/state_fields.h"

struct BITMAP;  // Allegro's bitmap

namespace ostra {

// The pointer device the TO8 software chose and the light pen's cross.
struct Pointer {
    int perif_installed;  // 1 mouse, 2 light pen
    int crayx, crayy;     // host position at which the cross was last handled
    int pointer_on;       // 1 while the cross is shown

    template <class F>
    constexpr void visit(F &&f) {
        f("perif_installed", perif_installed), f("crayx", crayx), f("crayy", crayy);
        f("pointer_on", pointer_on);
    }
};
STATE_LISTS_EVERY_MEMBER(Pointer);

extern Pointer pointer;
inline int &perif_installed = pointer.perif_installed;
inline int &crayx = pointer.crayx, &crayy = pointer.crayy;
inline int &pointer_on = pointer.pointer_on;

extern BITMAP *pen_pointer;  // the 8 x 8 light-pen cross
extern const char pen_pointer_data[64];  // the cross by rows: 0 clear, 1 outline, 2 centre

// Allegro's mouse event flags.
constexpr int MOUSE_MOVED = 1;
constexpr int LEFT_DOWN = 2;
constexpr int LEFT_UP = 4;
constexpr int RIGHT_DOWN = 8;
constexpr int RIGHT_UP = 16;

// One mouse event as Allegro reported it: its flags, then the buttons (bit 0 left, bit 1
// right) and the position after the event in frame-buffer pixels (0-639, 0-399), the host
// window's position divided by its scale.
struct PointerEvent {
    int flags;
    int buttons;
    int x, y;
};

void InitPointer();
void InstallPointer(int perif);
// Before a menu or the debugger: no device receives events, and those not yet applied are
// dropped (they were the dialog's).
void ShutDownPointer();
// After the debugger that a breakpoint opened: the device installed before receives events
// again, the machine untouched. Buttons the TO8 saw held and the host (buttons, at x, y) has
// let go meanwhile are released by an event of the next frame.
void ResumePointer(int buttons, int x, int y);
// After the pointer's state was replaced whole (a state restored): the events go to the
// device it names, unless they are held back for a menu.
void pointer_restored();
// The TO8 mouse: buttons in bits 0-1 of port A of the games PIA, movement in port0 bit 7.
void MouseCallback(const PointerEvent &e);
// The light pen: its button in bit 1 of port C, the cross on the host screen.
void LightpenCallback(const PointerEvent &e);
// Redraws the TO8 screen under the cross placed at host position (x, y) of a W x H screen.
void redraw_under_pen(int x, int y, int W, int H);

// Front end, Allegro's event thread: queues one event in arrival order.
void record_pointer_event(const PointerEvent &e);
// Emulation thread, after the frame's copy to the screen: applies the queued events to the
// installed device.
// A button change ends the frame's share, so each press and release is seen for a frame.
void pollPointerEvent();
// Start-up state of the pointer queue: no pending event.
void clear_pointer_events();

// Host side (Allegro).
// Host pointer position in frame-buffer pixels (0-639, 0-399) at every scale of the window,
// as the ROM's position hooks read it: the front end's (core/host.h).
int pointer_x();
int pointer_y();
void make_pen_pointer();          // builds pen_pointer from pen_pointer_data
void release_pen_pointer();       // frees it (before Allegro shuts down)
bool install_host_mouse();        // false when the host has no mouse
void record_host_mouse(bool on);  // Allegro's mouse callback records events, or is removed
int host_screen_w();              // the picture's 640 x 400; 0 when no graphics mode is set
int host_screen_h();
void draw_pen_pointer(int x, int y);  // the cross's top left corner at picture (x, y)
void show_screen_area(int x, int y, int w, int h);  // frame buffer to the host screen

}  // namespace ostra
