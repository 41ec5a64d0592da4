// The symbolic keyboard: the TO8 types the character that a host key gives on the host's own
// layout, so that a QWERTY keyboard types its digits without Shift. Allegro reports a press
// first and the character it types right after it, on the same X event thread; the press
// waits for its character, which the French layout's table (typing.cpp) turns into the key to
// press on the TO8 and the modifier to hold. The TO8's Shift and AltGr are pressed or let go
// around that key as it needs, and follow the host's again once no such key is held. A key
// whose character the TO8 cannot type (a Control combination) reaches the TO8 key at its place,
// as in positional mode; a press that gets no character (a dead key) reaches nothing.
#include <allegro.h>

#include <atomic>

#include "hw/keyboard.h"
#include "hw/typing.h"

namespace ostra {

namespace {

constexpr int RELEASE = 0x80;

std::atomic<bool> symbolic{false};

struct Symbolic {
    bool shift_held[2];   // the host's left and right Shift
    bool altgr_held;      // the host's AltGr
    bool to8_shift, to8_altgr;  // as the TO8 was last told
    int waiting;          // the key pressed whose character is still to come; 0 none
    int sent[128];        // by host key: the press the TO8 got for it (a raw code), 0 none
    int by_character;     // keys held that reached the TO8 by their character
};
Symbolic st;

// The keys that type no character, or whose place matters more than their character: the
// keypad (the joystick), the function keys, Escape, Backspace, Entrée, the block of arrows and
// the modifiers. Every other key is known by what it types.
bool by_place(int k) {
    return (k >= KEY_0_PAD && k <= KEY_ESC) || k == KEY_BACKSPACE || k == KEY_ENTER ||
           (k >= KEY_INSERT && k <= KEY_PAUSE) || k >= KEY_MODIFIERS;
}

void send(int raw) { record_key_event(raw); }

void set_modifier(bool &to8, bool want, int key) {
    if (to8 == want) return;
    to8 = want;
    send(key | TABLE_SLOT | (want ? 0 : RELEASE));
}

// The TO8's Shift and AltGr as a key needs them (0, KEY_LSHIFT or KEY_ALTGR held).
void modifiers_for(int holding) {
    set_modifier(st.to8_shift, holding == KEY_LSHIFT, KEY_LSHIFT);
    set_modifier(st.to8_altgr, holding == KEY_ALTGR, KEY_ALTGR);
}

void follow_host_modifiers() {
    set_modifier(st.to8_shift, st.shift_held[0] || st.shift_held[1], KEY_LSHIFT);
    set_modifier(st.to8_altgr, st.altgr_held, KEY_ALTGR);
}

// The press of host key k, which types c: the keystrokes of c on the French layout, the last
// one held until k is let go; none, and k reaches the TO8 key at its place. No character (0,
// a dead key's) types nothing.
void press_for(int k, int c) {
    if (c <= 0) return;
    Keystroke strokes[2];
    int n = keystrokes_for(static_cast<char32_t>(c), strokes);
    // The keypad's point is a joystick key while NumLock is off: Shift with ; types it too.
    if (n == 1 && strokes[0].key == KEY_DEL_PAD) strokes[0] = {KEY_COLON, KEY_LSHIFT};
    if (n == 0) {
        follow_host_modifiers();
        send(k);
        st.sent[k] = k;
        return;
    }
    for (int i = 0; i < n; i++) {
        modifiers_for(strokes[i].holding);
        send(strokes[i].key | TABLE_SLOT);
        if (i + 1 < n) send(strokes[i].key | TABLE_SLOT | RELEASE);  // the dead key before the letter
    }
    st.sent[k] = strokes[n - 1].key | TABLE_SLOT;
    st.by_character++;
}

void release(int k) {
    const int pressed = st.sent[k];
    st.sent[k] = 0;
    if (st.waiting == k) st.waiting = 0;  // no character came: nothing was pressed
    if (!pressed) return;
    send(pressed | RELEASE);
    if (!(pressed & TABLE_SLOT)) return;
    if (--st.by_character == 0) follow_host_modifiers();
}

void modifier(int k, bool down) {
    if (k == KEY_ALTGR) {
        st.altgr_held = down;
    } else {
        st.shift_held[k == KEY_RSHIFT] = down;
    }
    if (st.by_character == 0) follow_host_modifiers();
}

}  // namespace

void use_symbolic_keys(bool on) { symbolic = on; }
bool symbolic_keys() { return symbolic; }

void reset_symbolic_keys() { st = Symbolic{}; }

void symbolic_key_event(int raw) {
    const int k = raw & 0x7F;
    const bool down = !(raw & RELEASE);
    if (k == KEY_LSHIFT || k == KEY_RSHIFT || k == KEY_ALTGR) return modifier(k, down);
    if (by_place(k)) {
        if (down) follow_host_modifiers();
        return send(raw);
    }
    if (!down) return release(k);
    if (!st.sent[k] && st.waiting != k) st.waiting = k;  // a held key's repeats change nothing
}

int symbolic_char(int c, int *allegro_key) {
    const int k = allegro_key ? *allegro_key : 0;
    if (k > 0 && k < 128 && k == st.waiting) {
        st.waiting = 0;
        press_for(k, c);
    }
    return c;
}

}  // namespace ostra
