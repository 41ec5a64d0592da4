// The characters of a French AZERTY PC keyboard, key by key as Allegro reports them (by the
// label of the key: KEY_A is the key labelled A, KEY_2 the key of é and 2), and the queued
// key events that type a text on the emulated TO8 keyboard.
#include "hw/typing.h"

#include <allegro.h>

#include <cstdio>

#include "hw/keyboard.h"

namespace ostra {

namespace {

// What each key types alone, with Shift and with AltGr (0: nothing). This is the one table
// of characters to keys; the TO8 key each key reaches is the keyboard's (keyboard.cpp). Where
// the TO8 key types another character than the PC's keycap shows, the place is 0: Shift with
// the $ key and with the * key reach the TO8's * and $, Shift with the ! key its backslash.
struct KeyChars {
    int key;
    char32_t plain, shift, altgr;
};

constexpr KeyChars layout[] = {
    //  key             plain   Shift   AltGr
    {KEY_1,          U'&',   U'1',   0},
    {KEY_2,          U'é',   U'2',   U'~'},
    {KEY_3,          U'"',   U'3',   U'#'},
    {KEY_4,          U'\'',  U'4',   U'{'},
    {KEY_5,          U'(',   U'5',   U'['},
    {KEY_6,          U'-',   U'6',   U'|'},
    {KEY_7,          U'è',   U'7',   U'`'},
    {KEY_8,          U'_',   U'8',   U'\\'},
    {KEY_9,          U'ç',   U'9',   U'^'},
    {KEY_0,          U'à',   U'0',   U'@'},
    {KEY_MINUS,      U')',   U'°',   U']'},   // right of 0
    {KEY_EQUALS,     U'=',   U'+',   U'}'},
    {KEY_CLOSEBRACE, U'$',   0,      U'¤'},   // right of the ^ key (£ on the PC)
    {KEY_QUOTE,      U'ù',   U'%',   0},      // right of M
    {KEY_COMMA,      U',',   U'?',   0},
    {KEY_STOP,       U':',   U'/',   0},      // right of ;
    {KEY_SLASH,      U'!',   0,      0},      // (§ on the PC)
    {KEY_SPACE,      U' ',   0,      0},
    {KEY_ENTER,      U'\n',  0,      0},
    {KEY_TAB,        U'\t',  0,      0},
    {KEY_DEL_PAD,    U'.',   0,      0},      // the keypad's point (NumLock on)
    {KEY_BACKSLASH,  U'*',   0,      0},      // right of ù (µ on the PC)
    {KEY_COLON,      U';',   U'.',   0},      // right of the comma
    {KEY_BACKSLASH2, U'<',   U'>',   0},      // left of W
    {KEY_A, U'a', U'A', 0}, {KEY_B, U'b', U'B', 0}, {KEY_C, U'c', U'C', 0},
    {KEY_D, U'd', U'D', 0}, {KEY_E, U'e', U'E', U'€'}, {KEY_F, U'f', U'F', 0},
    {KEY_G, U'g', U'G', 0}, {KEY_H, U'h', U'H', 0}, {KEY_I, U'i', U'I', 0},
    {KEY_J, U'j', U'J', 0}, {KEY_K, U'k', U'K', 0}, {KEY_L, U'l', U'L', 0},
    {KEY_M, U'm', U'M', 0}, {KEY_N, U'n', U'N', 0}, {KEY_O, U'o', U'O', 0},
    {KEY_P, U'p', U'P', 0}, {KEY_Q, U'q', U'Q', 0}, {KEY_R, U'r', U'R', 0},
    {KEY_S, U's', U'S', 0}, {KEY_T, U't', U'T', 0}, {KEY_U, U'u', U'U', 0},
    {KEY_V, U'v', U'V', 0}, {KEY_W, U'w', U'W', 0}, {KEY_X, U'x', U'X', 0},
    {KEY_Y, U'y', U'Y', 0}, {KEY_Z, U'z', U'Z', 0},
};

// A key press followed, 3 frames later, by its release; the next character 3 frames after.
// The keyboard queue delivers one event a frame, so a modifier takes a frame of its own.
constexpr long HOLD_FRAMES = 3;
constexpr long GAP_FRAMES = 3;

constexpr uint8_t NO_TO8_KEY = 0, OWN_CASE = 255, KEYPAD = 254;
constexpr int FIRST_KEYPAD_SCAN = 71;

// Whether the key, with AltGr held or not, reaches a TO8 key through the keyboard's tables.
bool reaches_to8_key(int key, bool altgr) {
    const int scan = scan_code_of(key);
    const uint8_t e = key_code[scan];
    if (scan == 0 || e == NO_TO8_KEY || e == OWN_CASE) return false;
    if (e == KEYPAD) return !altgr && key_pad_code[0][scan - FIRST_KEYPAD_SCAN] != 0;
    return !altgr || (scan < 128 && key_altgr_code[scan] != 0);
}

// The accented letters and the ^ that the TO8 types after a dead key: the ^ key (with Shift
// the ¨ key), then the letter or the space.
struct Composed {
    char32_t c;
    int holding;  // 0 for ^, KEY_LSHIFT for ¨
    int then;
};

constexpr Composed composed[] = {
    {U'^', 0, KEY_SPACE}, {U'â', 0, KEY_A}, {U'ê', 0, KEY_E}, {U'î', 0, KEY_I},
    {U'ô', 0, KEY_O}, {U'û', 0, KEY_U}, {U'ë', KEY_LSHIFT, KEY_E}, {U'ï', KEY_LSHIFT, KEY_I},
};

}  // namespace

int keystrokes_for(char32_t c, Keystroke out[2]) {
    if (c == 0) return 0;
    for (const KeyChars &kc : layout) {
        const int holding = c == kc.plain ? 0 : c == kc.shift ? KEY_LSHIFT : c == kc.altgr ? KEY_ALTGR : -1;
        if (holding < 0 || !reaches_to8_key(kc.key, holding == KEY_ALTGR)) continue;
        out[0] = {kc.key, holding};
        return 1;
    }
    for (const Composed &k : composed) {
        if (c != k.c) continue;
        out[0] = {KEY_OPENBRACE, k.holding};
        out[1] = {k.then, 0};
        return 2;
    }
    return 0;
}

long type_keys(const std::u32string &text, long start, std::vector<TimedKey> &out) {
    long t = start;
    for (char32_t c : text) {
        Keystroke strokes[2];
        const int n = keystrokes_for(c, strokes);
        for (int i = 0; i < n; i++) {
            const Keystroke &k = strokes[i];
            if (k.holding) out.push_back({t++, k.holding});
            out.push_back({t, k.key});
            t += HOLD_FRAMES;
            out.push_back({t, k.key | 0x80});
            if (k.holding) out.push_back({++t, k.holding | 0x80});
            t += GAP_FRAMES;
        }
    }
    return t;
}

namespace {

bool fail(std::string &why, const std::string &reason) {
    why = reason;
    return false;
}

bool decode_utf8(const std::string &in, std::u32string &out) {
    out.clear();
    for (size_t i = 0; i < in.size();) {
        const unsigned char b = in[i];
        const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || in.size() - i <= static_cast<size_t>(extra)) return false;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int j = 1; j <= extra; j++) {
            const unsigned char cont = in[i + j];
            if ((cont & 0xC0) != 0x80) return false;
            c = (c << 6) | (cont & 0x3F);
        }
        out.push_back(c);
        i += extra + 1;
    }
    return true;
}

// A character as UTF-8 between quotes; control characters by their code alone.
std::string utf8_of(char32_t c) {
    if (c < 0x20) return "a control character";
    std::string s = "'";
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else {
        const int extra = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
        s += static_cast<char>(((0xFF00 >> (extra + 1)) & 0xFF) | (c >> (6 * extra)));
        for (int j = extra - 1; j >= 0; j--) s += static_cast<char>(0x80 | ((c >> (6 * j)) & 0x3F));
    }
    return s + "'";
}

// "\n" is the Entrée key, "\\" a backslash.
bool unescape(const std::string &text, std::string &out, std::string &why) {
    out.clear();
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '\\') {
            out += text[i];
        } else if (i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            out += text[++i] == 'n' ? '\n' : '\\';
        } else {
            return fail(why, "unknown escape in the text (\\n is Entrée, \\\\ a backslash)");
        }
    }
    return true;
}

}  // namespace

bool text_to_type(const std::string &text, std::u32string &chars, std::string &why) {
    std::string plain;
    if (!unescape(text, plain, why)) return false;
    if (!decode_utf8(plain, chars)) return fail(why, "the text is not UTF-8");
    if (chars.empty()) return fail(why, "no text to type");
    Keystroke strokes[2];
    for (char32_t c : chars) {
        if (keystrokes_for(c, strokes)) continue;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        return fail(why, "cannot type " + utf8_of(c) + " (" + code + ") on the French keyboard");
    }
    return true;
}

}  // namespace ostra
