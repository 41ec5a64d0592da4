// The TO8 keyboard as the patched monitor routine sees it, and joystick 0 on the numeric
// keypad. Key events arrive as PC scan codes; modifiers and lock keys change kb_state,
// Escape, F9 and F10 ask for the menus and the debugger, F5 and F6 for the quick slot's save
// and load, other keys go through the key tables into the operand cell that the monitor reads
// and into the key bits of the I/O registers.
#include "hw/keyboard.h"

#include <algorithm>
#include <iterator>

#include "base/event_ring.h"
#include "core/memory.h"
#include "hw/io.h"

namespace ostra {

Keyboard keyboard = {0, 0, {15, 15}, -1};
int command;
std::atomic<int> last_scancode;
KeyHandler KeyboardCallBack;

// Entries by scan code: 0 no TO8 key, 255 a key of its own, 254 a keypad key, else the TO8
// key code + 1. Scan codes 128 and up are the keys sent with an 0xE0 prefix.
const uint8_t key_code[256] = {
    /*       x0   x1   x2   x3   x4   x5   x6   x7   x8   x9   xA   xB   xC   xD   xE   xF */
    /* 0x */   0, 255,  42,  34,  26,  18,  10,   2,  50,  58,  66,  74,  77,  13, 151,  49,
    /* 1x */  43,  35,  27,  19,  11,   3,  51,  59,  67,  75,  78,  61,  71, 255,  44,  36,
    /* 2x */  28,  20,  12,   4,  52,  60,  68,  76,  70,   0, 255, 189,  48,  40,  32,  24,
    /* 3x */  16,   8,  56,  64,  72,  69, 255,   0,  21,  53, 255,  33,   1,   9,  17,  25,
    /* 4x */   0,   0,   0,   0,   0, 255,   0, 254, 254, 254,   0, 254, 254, 254,   0, 254,
    /* 5x */ 254, 254, 254, 254,   0,   0, 208,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* 6x */   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* 7x */   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* 8x */   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* 9x */   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  55, 255,   0,   0,
    /* Ax */   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* Bx */   0,   0,   0,   0,   0,   0,   0,   0, 255,   0,   0,   0,   0,   0,   0,   0,
    /* Cx */   0,   0,   0,   0,   0,   0,   0,   7,   5,   0,   0,  14,   0,   6,   0,   0,
    /* Dx */  62,   0,  15,  23,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* Ex */   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    /* Fx */   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
};

// The AltGr layer of the digit row and the two keys beside it.
const uint8_t key_altgr_code[128] = {
    /*       x0   x1   x2   x3   x4   x5   x6   x7   x8   x9   xA   xB   xC   xD   xE   xF */
    /* 0x */   0,   0,   0,   0,  41, 173,  45,   0,   0, 197,   0, 169,  63, 191,   0,   0,
};

// Keypad 7 8 9 - 4 5 6 + 1 2 3 0 . (scan codes 71-83).
const uint8_t key_pad_code[2][13] = {
    {29, 37, 54, 0, 30, 46, 47, 0, 22, 38, 79, 31, 39},  // TO8 keys (code + 1), NumLock on
    {10, 14, 6, 0, 11, 0, 7, 0, 9, 13, 5, 0, 0},         // joystick 0, active low: bit 0 up,
                                                         // 1 down, 2 left, 3 right
};

namespace {

// kb_state bits; the lock bits are Allegro's LED flags.
constexpr int SHIFT = 0x001;
constexpr int ALTGR = 0x004;
constexpr int NUMLOCK = 0x200;
constexpr int CAPS_LOCK = 0x400;

// Scan codes with a case of their own.
constexpr int SC_ESC = 1;
constexpr int SC_LCONTROL = 29;
constexpr int SC_LSHIFT = 42;
constexpr int SC_RSHIFT = 54;
constexpr int SC_CAPSLOCK = 58;
constexpr int SC_F5 = 63;
constexpr int SC_F6 = 64;
constexpr int SC_F9 = 67;
constexpr int SC_F10 = 68;
constexpr int SC_NUMLOCK = 69;
constexpr int SC_KEYPAD = 71;  // first keypad key (7); the keypad runs to 83 (.)
constexpr int SC_RCONTROL = 157;
constexpr int SC_ALTGR = 184;

constexpr uint8_t KEYPAD_ENTRY = 254;
constexpr int J0_NONE = 15;

// The monitor's keyboard routine, made to read the key cells instead of scanning.
struct MonitorPatch {
    unsigned adr;
    uint8_t bytes[3];
    int count;
};
const MonitorPatch monitor_patches[] = {
    {0xF0A5, {0x7E, 0xF0, 0xE5}, 3},  // JMP 0xF0E5
    {0xF0F7, {0x86}, 1},              // LDA #key
    {0xF124, {0x86}, 1},              // LDA #control
    {0xF24F, {0x2D}, 1},              // BLT
    {0xF277, {0x26}, 1},              // BNE
    {0xF287, {0x5F}, 1},              // CLRB
    {0xF292, {0x21}, 1},              // BRN
    {0xF2DA, {0x2A}, 1},              // BPL
};

EventRing<int, 64> key_events;
int prev_code;  // the raw code delivered last
bool delivered_down[128];  // by Allegro key: its press delivered, its release not yet
constexpr int NO_KEY = -1;
int &held_key = keyboard.held_key;

// A device value under the direction register: input bits take it, output bits keep theirs.
void merge_input(unsigned &reg, unsigned ddr, unsigned cr, unsigned adr, unsigned v) {
    reg = ((reg & ddr) | (v & ~ddr)) & 0xFF;
    if (cr & 0x04) mirror(adr, reg);
}

inline unsigned with_bit(unsigned reg, unsigned mask, bool set) { return set ? reg | mask : reg & ~mask; }

void command_key(int which, int release) {
    if (!release) command = which;
}

void caps_lock() {
    kb_state ^= CAPS_LOCK;
    set_host_leds(kb_state);
    set_mirrored(PRC, IO_PRC, with_bit(PRC, 0x08, !(kb_state & CAPS_LOCK)));  // LED, low on
}

void num_lock() {
    kb_state ^= NUMLOCK;
    set_host_leds(kb_state);
    ResetPortManette0();
}

// Right Control is joystick 0's fire button while the keypad is the joystick.
void fire_button(int release) {
    if (!(kb_state & NUMLOCK)) joystick0_fire(!release);
}

// The last two directions held: releasing the newer one brings back the older one.
void joystick_key(int key, int release) {
    const int d = key_pad_code[1][key - SC_KEYPAD];
    if (d == 0) return;
    if (!release) {
        if (d != j0_dir[0]) {
            j0_dir[1] = j0_dir[0];
            j0_dir[0] = d;
        }
    } else if (d == j0_dir[0]) {
        j0_dir[0] = j0_dir[1];
        j0_dir[1] = J0_NONE;
    } else if (d == j0_dir[1]) {
        j0_dir[1] = J0_NONE;
    }
    merge_ORA2((ORA2 & ~0x0Fu) | j0_dir[0]);
}

// A TO8 key: the code goes into the monitor's key cell, key-down into bit 0 of port A and
// the keyboard event into bit 1 of port0. A release clears key-down when it is the release of
// the key last pressed, whatever Shift or AltGr did meanwhile; the release of a key pressed
// before it leaves the newer key down.
void to8_key(int key, unsigned entry, int release) {
    TO_keypressed = 1;
    if (entry == 0) return;
    if (!release) {
        MON[1][KEY_CELL] = ((entry - 1) & 0xFF) ^ (kb_state & SHIFT ? 0x80 : 0);
        held_key = key;
        merge_ORA(ORA | 0x01);
        set_mirrored(port0, IO_PORT0, port0 | 0x02);
    } else if (key == held_key) {
        held_key = NO_KEY;
        merge_ORA(ORA & ~0x01u);
    }
}

void table_key(int key, int release) {
    unsigned e = key_code[key & 0xFF];
    if (e == KEYPAD_ENTRY) {
        if (!(kb_state & NUMLOCK)) return joystick_key(key, release);
        return to8_key(key, key_pad_code[0][key - SC_KEYPAD], release);  // no AltGr layer
    }
    if ((kb_state & ALTGR) && key < 128 && key_altgr_code[key]) e = key_altgr_code[key];
    to8_key(key, e, release);
}

}  // namespace

// The button reads 0 while held, in port B of the games PIA and in the CA1 flag of its CRA.
void joystick0_fire(bool down) {
    merge_ORB2(with_bit(ORB2, 0x40, !down));
    set_mirrored(CRA2, IO_CRA2, with_bit(CRA2, 0x80, !down));
}

void merge_ORA(unsigned v) { merge_input(ORA, DDRA, CRA, IO_PA, v); }
void merge_ORA2(unsigned v) { merge_input(ORA2, DDRA2, CRA2, IO_PA2, v); }
void merge_ORB2(unsigned v) { merge_input(ORB2, DDRB2, CRB2, IO_PB2, v); }

void KeyboardHandler(int key, int release) {
    switch (key) {
        case SC_ESC: command_key(1, release); break;
        case SC_F9: command_key(2, release); break;
        case SC_F10: command_key(3, release); break;
        // The quick slot's save and load: F5 is a TO8 key in the table, but no longer reaches it.
        case SC_F5: command_key(4, release); break;
        case SC_F6: command_key(5, release); break;
        case SC_LCONTROL: MON[1][CONTROL_CELL] = release ? 0 : 1; break;
        case SC_LSHIFT:
        case SC_RSHIFT: kb_state = with_bit(kb_state, SHIFT, !release); break;
        case SC_ALTGR: kb_state = with_bit(kb_state, ALTGR, !release); break;
        case SC_CAPSLOCK:
            if (!release) caps_lock();
            break;
        case SC_NUMLOCK:
            if (!release) num_lock();
            break;
        case SC_RCONTROL: fire_button(release); break;
        default: table_key(key, release); break;
    }
}

void ResetPortManette0() {
    merge_ORA2(ORA2 | 0x0F);
    merge_ORB2(ORB2 | 0x40);
    set_mirrored(CRA2, IO_CRA2, CRA2 | 0x80);
    j0_dir[0] = j0_dir[1] = J0_NONE;
}

void InitKeyboard() {
    for (const MonitorPatch &p : monitor_patches) {
        for (int i = 0; i < p.count; i++) MON[1][p.adr - 0xE000 + i] = p.bytes[i];
    }
    kb_state = NUMLOCK;
}

void InstallKeyboard() {
    set_mirrored(port0, IO_PORT0, port0 & ~0x02u);
    merge_ORA(ORA & ~0x01u);
    held_key = NO_KEY;
    MON[1][CONTROL_CELL] = 0;
    kb_state &= ~SHIFT;
    set_host_leds(kb_state);
    ResetPortManette0();
    command = 0;
    // Keys seen while a menu had the keyboard never reached the queue: the next press is
    // new, even if it is the key that opened the menu.
    prev_code = 0;
    std::fill(std::begin(delivered_down), std::end(delivered_down), false);
    GenericAllegro_InstallKeyboard(KeyboardHandler);
}

void ShutDownKeyboard() {
    GenericAllegro_RemoveKeyboard();
    key_events.clear();
}

// Queued before the handler is back, while Allegro's thread records nothing: the queue keeps
// its one producer.
void ResumeKeyboard(bool (*host_holds)(int allegro_key)) {
    for (int k = 1; k < 128; k++) {
        if (delivered_down[k] && !host_holds(k)) key_events.push(k | 0x80);
    }
    GenericAllegro_InstallKeyboard(KeyboardHandler);
}

void record_key_event(int raw) {
    last_scancode = raw;
    key_events.push(raw);
}

void clear_key_events() {
    key_events.clear();
    prev_code = 0;
}

// One key event per frame, in the order they came. A repeat of the code delivered last is
// the host's auto-repeat of a held key: the TO8 monitor repeats keys itself.
void pollKeyEvent() {
    int raw;
    do {
        if (!key_events.pop(&raw)) return;
    } while (raw == prev_code);
    prev_code = raw;
    if (!KeyboardCallBack) return;
    delivered_down[raw & 0x7F] = !(raw & 0x80);
    const int slot = raw & TABLE_SLOT ? raw & 0x7F : table_key(raw & 0x7F);
    KeyboardCallBack(scan_code_of(slot), raw & 0x80);
}

}  // namespace ostra
