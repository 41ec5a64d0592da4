// The headless run's script: lines "FRAME ACTION ARGS" read into timed actions, every line
// checked before the run starts.
#include "app/script.h"

#include <allegro.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/file_checks.h"
#include "hw/pointer.h"
#include "hw/typing.h"

namespace ostra {

namespace {

struct KeyName {
    const char *name;
    int key;
};

#define K(name) {#name, KEY_##name}
constexpr KeyName key_names[] = {
    K(A), K(B), K(C), K(D), K(E), K(F), K(G), K(H), K(I), K(J), K(K), K(L), K(M),
    K(N), K(O), K(P), K(Q), K(R), K(S), K(T), K(U), K(V), K(W), K(X), K(Y), K(Z),
    K(0), K(1), K(2), K(3), K(4), K(5), K(6), K(7), K(8), K(9),
    K(0_PAD), K(1_PAD), K(2_PAD), K(3_PAD), K(4_PAD), K(5_PAD), K(6_PAD), K(7_PAD), K(8_PAD),
    K(9_PAD), K(F1), K(F2), K(F3), K(F4), K(F5), K(F6), K(F7), K(F8), K(F9), K(F10), K(F11),
    K(F12), K(ESC), K(TILDE), K(MINUS), K(EQUALS), K(BACKSPACE), K(TAB), K(OPENBRACE),
    K(CLOSEBRACE), K(ENTER), K(COLON), K(QUOTE), K(BACKSLASH), K(BACKSLASH2), K(COMMA),
    K(STOP), K(SLASH), K(SPACE), K(INSERT), K(DEL), K(HOME), K(END), K(PGUP), K(PGDN),
    K(LEFT), K(RIGHT), K(UP), K(DOWN), K(SLASH_PAD), K(ASTERISK), K(MINUS_PAD), K(PLUS_PAD),
    K(DEL_PAD), K(ENTER_PAD), K(PRTSCR), K(PAUSE), K(ABNT_C1), K(YEN), K(KANA), K(CONVERT),
    K(NOCONVERT), K(AT), K(CIRCUMFLEX), K(COLON2), K(KANJI), K(EQUALS_PAD), K(BACKQUOTE),
    K(SEMICOLON), K(COMMAND), K(LSHIFT), K(RSHIFT), K(LCONTROL), K(RCONTROL), K(ALT),
    K(ALTGR), K(LWIN), K(RWIN), K(MENU), K(SCRLOCK), K(NUMLOCK), K(CAPSLOCK),
};
#undef K

// Joystick 0's directions as the port reads them: active low, bit 0 up, 1 down, 2 left, 3 right.
struct Direction {
    const char *name;
    int nibble;
};
constexpr Direction directions[] = {
    {"centre", 0xF}, {"up", 0xE}, {"down", 0xD}, {"left", 0xB}, {"right", 0x7},
    {"up-left", 0xA}, {"up-right", 0x6}, {"down-left", 0x9}, {"down-right", 0x5},
};

constexpr long CLICK_FRAMES = 3;  // a click holds its button down for 3 frames
constexpr int PICTURE_W = 640, PICTURE_H = 400;

struct Line {
    long frame;
    std::istringstream words;
    std::vector<ScriptAction> &out;

    void add(ScriptAction::Kind kind, int value, long later = 0) {
        out.push_back({frame + later, kind, value, 0, 0, {}});
    }
    // The next word, or "" at the end of the line.
    std::string word() {
        std::string w;
        words >> w;
        return w;
    }
    bool at_end() {
        std::string rest;
        return !(words >> rest);
    }
};

bool fail(std::string &why, const std::string &reason) {
    why = reason;
    return false;
}

bool key_action(Line &l, bool release, std::string &why) {
    const std::string name = l.word();
    const int key = key_by_name(name);
    if (key < 0) return fail(why, name.empty() ? "a key name is missing" : "unknown key '" + name + "'");
    l.add(ScriptAction::KEY, key | (release ? 0x80 : 0));
    return l.at_end() || fail(why, "one key per line");
}

bool type_action(Line &l, std::string &why) {
    std::string text;
    std::getline(l.words >> std::ws, text);
    std::u32string chars;
    if (!text_to_type(text, chars, why)) return false;
    add_typing(chars, l.frame, l.out);
    return true;
}

bool joystick_action(Line &l, std::string &why) {
    const std::string name = l.word();
    for (const Direction &d : directions) {
        if (name == d.name) {
            l.add(ScriptAction::JOYSTICK, d.nibble);
            return l.at_end() || fail(why, "one direction per line");
        }
    }
    return fail(why, "unknown joystick direction '" + name + "'");
}

bool fire_action(Line &l, std::string &why) {
    const std::string state = l.word();
    if (state != "down" && state != "up") return fail(why, "fire takes down or up");
    l.add(ScriptAction::FIRE, state == "down");
    return l.at_end() || fail(why, "fire takes down or up");
}

bool mouse_action(Line &l, std::string &why) {
    long x, y;
    if (!(l.words >> x >> y) || !l.at_end()) return fail(why, "mouse takes X Y");
    if (x < 0 || x >= PICTURE_W || y < 0 || y >= PICTURE_H)
        return fail(why, "mouse position outside the 640 x 400 screen");
    l.out.push_back({l.frame, ScriptAction::POINTER, MOUSE_MOVED, static_cast<int>(x), static_cast<int>(y), {}});
    return true;
}

bool click_action(Line &l, std::string &why) {
    const std::string button = l.word();
    if ((button != "left" && button != "right") || !l.at_end()) return fail(why, "click takes left or right");
    const bool left = button == "left";
    l.add(ScriptAction::POINTER, left ? LEFT_DOWN : RIGHT_DOWN);
    l.add(ScriptAction::POINTER, left ? LEFT_UP : RIGHT_UP, CLICK_FRAMES);
    return true;
}

bool screenshot_action(Line &l, std::string &why) {
    std::string file = l.word();
    if (file.empty() || !l.at_end()) return fail(why, "screenshot takes one FILE.png");
    if (!png_name(file)) return fail(why, "screenshot takes one FILE.png, not '" + file + "'");
    if (!output_path_ok(file, why)) return false;
    l.out.push_back({l.frame, ScriptAction::SCREENSHOT, 0, 0, 0, file});
    return true;
}

// The file of a save may not exist yet; the file of a load may be one that the script saves
// earlier: it is read when its frame comes.
bool state_action(Line &l, ScriptAction::Kind kind, std::string &why) {
    const char *name = kind == ScriptAction::SAVE_STATE ? "save-state" : "load-state";
    std::string file = l.word();
    if (file.empty() || !l.at_end()) return fail(why, std::string(name) + " takes one FILE");
    if (kind == ScriptAction::SAVE_STATE && !output_path_ok(file, why)) return false;
    l.out.push_back({l.frame, kind, 0, 0, 0, file});
    return true;
}

bool quit_action(Line &l, std::string &why) {
    l.add(ScriptAction::QUIT, 0);
    return l.at_end() || fail(why, "quit takes nothing");
}

struct Action {
    const char *name;
    bool (*read)(Line &, std::string &);
};
const Action actions[] = {
    {"press", [](Line &l, std::string &w) { return key_action(l, false, w); }},
    {"release", [](Line &l, std::string &w) { return key_action(l, true, w); }},
    {"type", type_action},
    {"joystick", joystick_action},
    {"fire", fire_action},
    {"mouse", mouse_action},
    {"click", click_action},
    {"screenshot", screenshot_action},
    {"save-state", [](Line &l, std::string &w) { return state_action(l, ScriptAction::SAVE_STATE, w); }},
    {"load-state", [](Line &l, std::string &w) { return state_action(l, ScriptAction::LOAD_STATE, w); }},
    {"quit", quit_action},
};

}  // namespace

int key_by_name(const std::string &name) {
    for (const KeyName &k : key_names)
        if (name == k.name) return k.key;
    return -1;
}

void add_typing(const std::u32string &text, long frame, std::vector<ScriptAction> &out) {
    std::vector<TimedKey> keys;
    type_keys(text, frame, keys);
    for (const TimedKey &k : keys) out.push_back({k.frame, ScriptAction::KEY, k.raw, 0, 0, {}});
}

bool read_script_line(const std::string &text, std::vector<ScriptAction> &out, std::string &why) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos || text[first] == '#') return true;
    std::string line = text;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Line l{0, std::istringstream(line), out};
    std::string frame = l.word();
    char *end = nullptr;
    errno = 0;
    l.frame = std::strtol(frame.c_str(), &end, 10);
    if (frame.empty() || *end || frame[0] == '-' || frame[0] == '+')
        return fail(why, "a frame number is expected first, not '" + frame + "'");
    if (errno == ERANGE || l.frame > LAST_FRAME)
        return fail(why, "frame number " + frame + " is out of range (0 to " + std::to_string(LAST_FRAME) + ")");
    const std::string name = l.word();
    for (const Action &a : actions)
        if (name == a.name) return a.read(l, why);
    return fail(why, name.empty() ? "an action is missing after the frame number" : "unknown action '" + name + "'");
}

bool read_script(const std::string &path, std::vector<ScriptAction> &out, std::string &error) {
    std::string why;
    if (!input_path_ok(path, why)) {
        error = "cannot read " + path + ": " + why;
        return false;
    }
    std::ifstream f(path);
    std::string text;
    for (int n = 1; std::getline(f, text); n++) {
        if (!read_script_line(text, out, why)) {
            error = path + ":" + std::to_string(n) + ": " + why;
            return false;
        }
    }
    if (f.bad()) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

}  // namespace ostra
