// TO8 keyboard and joystick 0 from the host keyboard. The monitor's keyboard routine is
// patched to take the key code from an instruction operand; the handler writes the code
// there and sets the key bits of the I/O registers. Host key events are recorded on
// Allegro's event thread and handled on the emulation thread at the top of each frame.
#pragma once
#include <atomic>
#include <cstdint>

#include "base/state_fields.h"

namespace ostra {

// The keyboard and joystick 0 as the machine sees them. The key cells that the patched
// monitor routine reads (below) live in monitor bank 1; a save state writes them beside it.
struct Keyboard {
    int TO_keypressed;  // a keyboard interrupt is pending
    int kb_state;       // 0x001 Shift, 0x004 AltGr, 0x200 NumLock, 0x400 Caps Lock
    int j0_dir[2];      // joystick 0: direction in force, direction held before; 15 none
    int held_key;       // scan code of the TO8 key last pressed, until its release; -1 none

    template <class F>
    constexpr void visit(F &&f) {
        f("TO_keypressed", TO_keypressed), f("kb_state", kb_state), f("j0_dir", j0_dir);
        f("held_key", held_key);
    }
};
STATE_LISTS_EVERY_MEMBER(Keyboard);

extern Keyboard keyboard;
inline int &TO_keypressed = keyboard.TO_keypressed;
inline int &kb_state = keyboard.kb_state;
inline int (&j0_dir)[2] = keyboard.j0_dir;

// Operands of two LDA # instructions of the patched monitor routine (cells of monitor bank 1).
constexpr int KEY_CELL = 0xF0F8 - 0xE000;      // the key code
constexpr int CONTROL_CELL = 0xF125 - 0xE000;  // Control held: 1, else 0

extern int command;  // 0 none, 1 main menu, 2 options menu, 3 debugger, 4/5 quick save/load
extern std::atomic<int> last_scancode;  // last raw code recorded (Allegro key, 0x80 release)

// Key tables by PC scan code (set 1, +128 for the 0xE0-prefixed keys). key_code: 0 no TO8
// key, 255 a key of its own in the handler, 254 a keypad key, else the TO8 code + 1.
extern const uint8_t key_code[256];
extern const uint8_t key_altgr_code[128];  // key_code value while AltGr is held; 0 keeps it
extern const uint8_t key_pad_code[2][13];  // scan 71-83: [0] with NumLock, [1] joystick nibble

using KeyHandler = void (*)(int key, int release);
extern KeyHandler KeyboardCallBack;  // the handler pollKeyEvent delivers to

void InitKeyboard();
void InstallKeyboard();
// Before a menu or the debugger: the handler is removed and the key events not yet delivered
// are dropped, for they were typed for the dialog (an Escape and a key right after it).
void ShutDownKeyboard();
// After the debugger that a breakpoint opened in the middle of a frame: the handler is back with
// the machine as the breakpoint left it. The keys whose press the TO8 got and that the host no
// longer holds are released, as events of the frames that follow.
void ResumeKeyboard(bool (*host_holds)(int allegro_key));
void pollKeyEvent();
void ResetPortManette0();
void KeyboardHandler(int key, int release);

// The input merge: a device value enters the PIA output register under its direction
// register (output bits keep what the processor wrote), then the data address's copy
// follows when the control register selects the output register (bit 2).
void merge_ORA(unsigned v);
void merge_ORA2(unsigned v);
void merge_ORB2(unsigned v);
// Joystick 0's fire button pressed or released.
void joystick0_fire(bool down);

// Front end, Allegro's event thread: queues one raw key code (the Allegro key, bit 7 set for
// a release) in arrival order. The only thing the low-level keyboard callback does.
void record_key_event(int raw);
// A raw code whose key is already the tables' slot (the symbolic keyboard's events): the host
// layout's places are not looked up for it.
constexpr int TABLE_SLOT = 0x100;
// Start-up state of the key queue: no pending event, none delivered yet.
void clear_key_events();

// Host side (Allegro).
// PC scan code of a key by the tables' Allegro key slots (those of a US map for punctuation,
// which the French keys are known by), 0 when none.
int scan_code_of(int key);
// The tables' slot of a key that the host's keyboard reports: Allegro's slot for it, unless
// the window's X layout put one of the French punctuation keys elsewhere (learn_key_layout).
int table_key(int allegro_key);
// Reads, once Allegro's keyboard is installed, where the X layout put those keys, and whether
// the layout is French.
void learn_key_layout();
bool french_layout();
// The tables' slot of a French punctuation key by its X key name ("parenright" for `)`), 0
// for any other name.
int key_named(const char *x_name);
// Allegro's low-level keyboard callback (its X event thread): a raw key code (bit 7 set for a
// release) that the window front end's filter takes goes no further; the others are recorded
// for the frame loop.
void keypress_handler(int scancode);
extern bool (*window_key_filter)(int raw);  // the window's own keys; none while unset
void GenericAllegro_InstallKeyboard(KeyHandler handler);

// The keyboard modes. Positional: each host key reaches the TO8 key at its place on a French
// keyboard (as the tables have it). Symbolic: the TO8 types the character that the host key
// gives on the host's own layout, through the French layout's table that typing uses (Shift and
// AltGr pressed or let go around the key as it needs); the keys that type no character (the
// arrows, Entrée, Backspace, the function keys, the keypad and its joystick, Control, Caps Lock)
// stay positional. Chosen between frames; it applies from the next InstallKeyboard.
void use_symbolic_keys(bool on);
bool symbolic_keys();
// The symbolic keyboard's two halves, on Allegro's event thread: a raw key event (after the
// window's own keys), and the character a press types (Allegro's keyboard_ucallback, which
// comes right after the press). The events they make go into the key queue.
void symbolic_key_event(int raw);
int symbolic_char(int c, int *allegro_key);
// No key held, no press waiting for its character, the TO8's modifiers up.
void reset_symbolic_keys();
void GenericAllegro_RemoveKeyboard();
// Lights the host keyboard's NumLock and Caps Lock LEDs from kb_state (0x200, 0x400).
void set_host_leds(int state);

}  // namespace ostra
