// The host side of the keyboard: Allegro's low-level keyboard callback, the translation of
// Allegro key codes into PC scan codes (set 1, +128 for the 0xE0-prefixed keys) on a French
// layout, and the host's lock-key LEDs.
#include <allegro.h>

#include <array>
#include <cstring>

#include "hw/keyboard.h"

namespace ostra {

namespace {

struct KeyScan {
    int key;   // Allegro key code
    int scan;  // PC scan code
};

// Allegro names keys by what they type; the TO8 tables are by key position on the French
// keyboard, hence KEY_A on the scan code of the QWERTY Q.
constexpr KeyScan translation[] = {
    {KEY_A, 16}, {KEY_B, 48}, {KEY_C, 46}, {KEY_D, 32}, {KEY_E, 18}, {KEY_F, 33},
    {KEY_G, 34}, {KEY_H, 35}, {KEY_I, 23}, {KEY_J, 36}, {KEY_K, 37}, {KEY_L, 38},
    {KEY_M, 39}, {KEY_N, 49}, {KEY_O, 24}, {KEY_P, 25}, {KEY_Q, 30}, {KEY_R, 19},
    {KEY_S, 31}, {KEY_T, 20}, {KEY_U, 22}, {KEY_V, 47}, {KEY_W, 44}, {KEY_X, 45},
    {KEY_Y, 21}, {KEY_Z, 17},
    {KEY_0, 11}, {KEY_1, 2}, {KEY_2, 3}, {KEY_3, 4}, {KEY_4, 5}, {KEY_5, 6},
    {KEY_6, 7}, {KEY_7, 8}, {KEY_8, 9}, {KEY_9, 10},
    {KEY_F1, 59}, {KEY_F2, 60}, {KEY_F3, 61}, {KEY_F4, 62}, {KEY_F5, 63}, {KEY_F6, 64},
    {KEY_F9, 67}, {KEY_F10, 68}, {KEY_ESC, 1},
    {KEY_MINUS, 12}, {KEY_EQUALS, 13}, {KEY_BACKSPACE, 14}, {KEY_TAB, 15},
    {KEY_OPENBRACE, 26}, {KEY_CLOSEBRACE, 27}, {KEY_ENTER, 28}, {KEY_QUOTE, 40},
    {KEY_COMMA, 50}, {KEY_STOP, 52}, {KEY_SLASH, 53}, {KEY_SPACE, 57},
    {KEY_DEL, 211}, {KEY_LEFT, 203}, {KEY_RIGHT, 205}, {KEY_UP, 200}, {KEY_DOWN, 208},
    {KEY_LSHIFT, 42}, {KEY_RSHIFT, 54}, {KEY_LCONTROL, 29}, {KEY_ALTGR, 184},
    {KEY_CAPSLOCK, 58},
    // The keypad (the joystick while NumLock is off), its Enter, and the keys around it.
    {KEY_7_PAD, 71}, {KEY_8_PAD, 72}, {KEY_9_PAD, 73}, {KEY_MINUS_PAD, 74},
    {KEY_4_PAD, 75}, {KEY_5_PAD, 76}, {KEY_6_PAD, 77}, {KEY_PLUS_PAD, 78},
    {KEY_1_PAD, 79}, {KEY_2_PAD, 80}, {KEY_3_PAD, 81}, {KEY_0_PAD, 82}, {KEY_DEL_PAD, 83},
    {KEY_NUMLOCK, 69}, {KEY_ENTER_PAD, 156}, {KEY_RCONTROL, 157},  // the fire button
    {KEY_HOME, 199}, {KEY_INSERT, 210}, {KEY_ALT, 56},
    // The three keys of the French layout that sit where scan codes 43, 51 and 86 are: the
    // key right of M on the middle row (`*`), the `;` key and the `<` key. On X11 Allegro
    // reports them as KEY_BACKSLASH, KEY_COLON (XK_semicolon) and KEY_BACKSLASH2 (XK_less).
    {KEY_BACKSLASH, 43}, {KEY_COLON, 51}, {KEY_BACKSLASH2, 86},
    {KEY_TILDE, 41},  // the key left of 1 (`²`), no TO8 key
};

std::array<uint8_t, 128> make_scan_codes() {
    std::array<uint8_t, 128> codes{};
    for (const KeyScan &k : translation) codes[k.key] = k.scan;
    return codes;
}

const std::array<uint8_t, 128> scan_codes = make_scan_codes();

// The French layout's punctuation keys by the X key name Allegro gives them, each with the
// slot the tables know it by: that of the key at its place on a US map. Allegro's X11 driver
// has no KEY_ for several of them and hands those the free slots in the order of the X key
// codes: on the French map `)` gets KEY_TILDE, `^` KEY_MINUS, `$` KEY_OPENBRACE, `ù`
// KEY_CLOSEBRACE and `²` KEY_QUOTE, each one slot before the table's (measured under Xvfb).
// Their names put them back; on a US map the few of these names found are on their own slots.
struct NamedKey {
    const char *name;
    int key;
};
constexpr NamedKey french_punctuation[] = {
    {"parenright", KEY_MINUS},    {"equal", KEY_EQUALS},        {"dead_circumflex", KEY_OPENBRACE},
    {"asciicircum", KEY_OPENBRACE}, {"dollar", KEY_CLOSEBRACE}, {"ugrave", KEY_QUOTE},
    {"twosuperior", KEY_TILDE},   {"asterisk", KEY_BACKSLASH},  {"less", KEY_BACKSLASH2},
    {"comma", KEY_COMMA},         {"semicolon", KEY_COLON},     {"colon", KEY_STOP},
    {"exclam", KEY_SLASH},
};

std::array<uint8_t, 128> identity_slots() {
    std::array<uint8_t, 128> slots{};
    for (int k = 0; k < 128; k++) slots[k] = k;
    return slots;
}

std::array<uint8_t, 128> table_slot = identity_slots();  // by the host's Allegro key
bool french = false;  // the X layout has the French keys é and ù

int char_typed(int c, int *allegro_key) { return symbolic_char(c, allegro_key); }

}  // namespace

int scan_code_of(int key) { return key >= 0 && key < 128 ? scan_codes[key] : 0; }

int key_named(const char *x_name) {
    for (const NamedKey &n : french_punctuation) {
        if (x_name && std::strcmp(x_name, n.name) == 0) return n.key;
    }
    return 0;
}

void learn_key_layout() {
    table_slot = identity_slots();
    french = false;
    if (!keyboard_driver) return;
    bool eacute = false, ugrave = false;
    for (int k = 1; k < KEY_MAX; k++) {
        const char *name = scancode_to_name(k);
        if (const int named = key_named(name)) table_slot[k] = named;
        eacute = eacute || (name && std::strcmp(name, "eacute") == 0);
        ugrave = ugrave || (name && std::strcmp(name, "ugrave") == 0);
    }
    french = eacute && ugrave;
}

bool french_layout() { return french; }

int table_key(int allegro_key) {
    return allegro_key >= 0 && allegro_key < 128 ? table_slot[allegro_key] : 0;
}

bool (*window_key_filter)(int raw);

// On Allegro's X event thread: record only; the key is handled at the top of a frame. The
// window's own keys (F11, F12, Pause, Alt+Enter) never reach the TO8.
void keypress_handler(int scancode) {
    if (window_key_filter && window_key_filter(scancode)) return;
    if (symbolic_keys()) {
        symbolic_key_event(scancode);
    } else {
        record_key_event(scancode);
    }
}

void GenericAllegro_InstallKeyboard(KeyHandler handler) {
    KeyboardCallBack = handler;
    reset_symbolic_keys();
    keyboard_ucallback = symbolic_keys() ? char_typed : nullptr;
    keyboard_lowlevel_callback = keypress_handler;
}

void GenericAllegro_RemoveKeyboard() {
    keyboard_lowlevel_callback = nullptr;
    keyboard_ucallback = nullptr;
    if (keyboard_driver) clear_keybuf();
}

// Allegro's key_shifts lags behind the lock keys, so the LEDs follow kb_state, the
// emulator's own Caps Lock and NumLock.
void set_host_leds(int state) {
    if (keyboard_driver) set_leds(state);
}

}  // namespace ostra
