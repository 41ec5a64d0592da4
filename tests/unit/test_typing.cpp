// Typing text as a person on a French keyboard would, through the keyboard's own event queue,
// and the lines of a headless run's script.
#include <allegro.h>

#include <string>
#include <vector>

#include "app/script.h"
#include "hw/io.h"
#include "hw/keyboard.h"
#include "hw/pointer.h"
#include "hw/typing.h"
#include "machine.h"

namespace ostra::test {
namespace {

// The offset is 0x10F8, an index into MON[1]: type() reads the code of the key that has just gone
// down from this cell.
constexpr int KEY_CELL = 0xF0F8 - 0xE000;

// Starts each test with an initialised keyboard, an empty event queue and the keyboard's own
// handler installed. type() then drives the same path a real key takes: events recorded, polled
// one by one, and the result read from ORA and the monitor's cell.
struct TypingTest : MachineTest {
    void SetUp() override {
        MachineTest::SetUp();
        InitKeyboard();  // NumLock on: the keypad types
        clear_key_events();
        KeyboardCallBack = KeyboardHandler;
        CRA = 0x04;
    }

    // Queues the text's key events frame by frame as a headless run does, delivers them one
    // a frame, and returns the TO8 code of every key that went down.
    std::vector<unsigned> type(const std::u32string &text) {
        std::vector<TimedKey> keys;
        const long end = type_keys(text, 0, keys);
        std::vector<unsigned> codes;
        size_t next = 0;
        // The end frame is included, so an event timed on it is still queued and polled.
        for (long frame = 0; frame <= end; frame++) {
            // Takes the events in list order and stops at the first one of another frame, so the
            // list must be sorted by frame. One that is out of order or late stays unqueued, and
            // the check after the loop reports it.
            for (; next < keys.size() && keys[next].frame == frame; next++) record_key_event(keys[next].raw);
            // Sampled before the poll so that only a change of ORA bit 0 from 0 to 1 counts as a
            // new key. A key held over several frames gives one code, and "ll" gives 0x43 twice
            // only because the bit falls between the two.
            const bool was_down = ORA & 1;
            pollKeyEvent();
            if (!was_down && (ORA & 1)) codes.push_back(MON[1][KEY_CELL]);
        }
        EXPECT_EQ(next, keys.size()) << "events scheduled after the returned end";
        return codes;
    }
};

TEST_F(TypingTest, CharactersReachTheirTo8Codes) {
    struct Case {
        const char *what;
        std::u32string text;
        std::vector<unsigned> codes;
    };
    // For the letter and the digits, Shift shows as bit 7 of the code: 0x2A becomes 0xAA, 0x21
    // becomes 0xA1. A dead key gives a code of its own before the letter's, so "ê" yields 0x4D
    // then 0x1A, and a lone "^" yields 0x4D then 0x34, the code of the space.
    const Case cases[] = {
        {"letters, capitals with Shift", U"aA", {0x2A, 0xAA}},
        {"the digit row: accents alone, digits with Shift", U"é2à0", {0x21, 0xA1, 0x49, 0xC9}},
        {"AltGr characters", U"@#\\", {0xA8, 0x28, 0xC4}},
        {"punctuation", U")+!ù,", {0x4C, 0x8C, 0x44, 0x45, 0x37}},
        {"Entrée, space and the keypad's point", U"\n .", {0x46, 0x34, 0x26}},
        {"the same key twice", U"ll", {0x43, 0x43}},
        {"the keys of scan codes 43, 51 and 86", U"*;<>", {0xBC, 0x3F, 0xCF, 0x4F}},
        {"the dead keys before their letter or the space", U"ê^ï", {0x4D, 0x1A, 0x4D, 0x34, 0xCD, 0x3A}},
    };
    for (const Case &c : cases) {
        // Run again for every case, so that no queued event or held key carries over into the next
        // text.
        SetUp();
        EXPECT_EQ(type(c.text), c.codes) << c.what;
        EXPECT_EQ(ORA & 1, 0u) << c.what << ": every key released";
        EXPECT_EQ(kb_state & 0x005, 0) << c.what << ": Shift and AltGr released";
    }
}

// The window knows the French punctuation keys by their X key names, --type by their
// characters: both give the same key slot, so a typed character and the key labelled with it
// reach the same TO8 key.
TEST(FrenchPunctuation, TypedCharactersAndKeyNamesAgree) {
    const std::pair<const char *, char32_t> keys[] = {
        {"parenright", U')'}, {"equal", U'='}, {"dollar", U'$'}, {"ugrave", U'ù'},
        {"comma", U','},      {"colon", U':'}, {"exclam", U'!'},
    };
    for (const auto &[name, c] : keys) {
        Keystroke k[2];
        // An ASSERT because the lines below read k[0], which means nothing unless a keystroke was
        // found. Exactly one is wanted, although the array has room for two.
        ASSERT_EQ(keystrokes_for(c, k), 1) << name;
        EXPECT_EQ(k[0].key, key_named(name)) << name;
        EXPECT_EQ(k[0].holding, 0) << name;
    }
    EXPECT_EQ(key_named("minus"), 0) << "a key that Allegro has a KEY_ for keeps its slot";
    EXPECT_EQ(table_key(KEY_MINUS), KEY_MINUS) << "no window: the slots are the tables'";
}

TEST_F(TypingTest, TextIsCheckedBeforeTyping) {
    struct Case {
        std::string text;
        const char *why;  // empty: accepted
    };
    // The doubled backslashes are C++ quoting: the first text ends in a backslash and an n, an
    // escape that text_to_type itself must resolve. "\xC3" is the first byte of a two-byte UTF-8
    // sequence with the second one absent.
    const Case cases[] = {
        {"10 PRINT \"é\"\\n", ""},
        {"a\\\\b", ""},
        {"~", "cannot type '~' (U+007E)"},       // AltGr 2 reaches no TO8 key
        {"€", "cannot type '€' (U+20AC)"},
        {"£", "cannot type '£' (U+00A3)"},       // Shift with the $ key types the TO8's *
        {"§", "cannot type '§' (U+00A7)"},       // Shift with the ! key types its backslash
        {"a\\tb", "unknown escape"},
        {"", "no text to type"},
        {"\xC3", "not UTF-8"},
    };
    for (const Case &c : cases) {
        std::u32string chars;
        std::string why;
        const bool ok = text_to_type(c.text, chars, why);
        EXPECT_EQ(ok, !*c.why) << c.text;
        // A substring match, so a reason may say more than the table quotes. For an accepted text
        // the search is for an empty string, which always succeeds, and only the check of ok
        // counts.
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
    }
}

// The part of a ScriptAction that the table compares. The equality operator is what lets EXPECT_EQ
// compare whole vectors, order and length included.
struct Act {
    long frame;
    ScriptAction::Kind kind;
    int value, x, y;
    bool operator==(const Act &o) const {
        return frame == o.frame && kind == o.kind && value == o.value && x == o.x && y == o.y;
    }
};

// GoogleTest finds this through the type's namespace and prints readable actions when a comparison
// fails, instead of raw bytes.
std::ostream &operator<<(std::ostream &os, const Act &a) {
    return os << "{" << a.frame << " kind " << a.kind << " value " << a.value << " " << a.x << "," << a.y << "}";
}

TEST(ScriptLines, ReadIntoTimedActions) {
    using A = ScriptAction;
    struct Case {
        std::string line;
        std::vector<Act> acts;
    };
    const Case cases[] = {
        {"10 press A", {{10, A::KEY, KEY_A, 0, 0}}},
        {"12 release LSHIFT", {{12, A::KEY, KEY_LSHIFT | 0x80, 0, 0}}},
        {"3 type a", {{3, A::KEY, KEY_A, 0, 0}, {6, A::KEY, KEY_A | 0x80, 0, 0}}},
        {"5 joystick up-left", {{5, A::JOYSTICK, 0xA, 0, 0}}},
        {"5 joystick centre", {{5, A::JOYSTICK, 0xF, 0, 0}}},
        {"6 fire down", {{6, A::FIRE, 1, 0, 0}}},
        {"7 mouse 639 399", {{7, A::POINTER, MOUSE_MOVED, 639, 399}}},
        {"8 click right", {{8, A::POINTER, RIGHT_DOWN, 0, 0}, {11, A::POINTER, RIGHT_UP, 0, 0}}},
        {"9 quit\r", {{9, A::QUIT, 0, 0, 0}}},
        {"1000000000000 click left",  // the last frame: the release counted on from it
         {{1000000000000, A::POINTER, LEFT_DOWN, 0, 0}, {1000000000003, A::POINTER, LEFT_UP, 0, 0}}},
        {"  # a comment", {}},
        {"", {}},
    };
    for (const Case &c : cases) {
        std::vector<ScriptAction> out;
        std::string why;
        ASSERT_TRUE(read_script_line(c.line, out, why)) << c.line << ": " << why;
        std::vector<Act> acts;
        for (const ScriptAction &a : out) acts.push_back({a.frame, a.kind, a.value, a.x, a.y});
        EXPECT_EQ(acts, c.acts) << c.line;
    }
}

TEST(ScriptLines, UnreadableLinesSayWhy) {
    const std::pair<std::string, std::string> cases[] = {
        {"x press A", "a frame number is expected first"},
        {"-1 quit", "a frame number is expected first"},
        {"10", "an action is missing"},
        {"10 jump", "unknown action 'jump'"},
        {"10 press", "a key name is missing"},
        {"10 press FOO", "unknown key 'FOO'"},
        {"10 press A B", "one key per line"},
        {"10 joystick sideways", "unknown joystick direction 'sideways'"},
        {"10 fire maybe", "fire takes down or up"},
        {"10 mouse 640 0", "outside the 640 x 400 screen"},
        {"10 mouse 1", "mouse takes X Y"},
        {"10 click middle", "click takes left or right"},
        {"10 type ~", "cannot type '~'"},
        {"10 type", "no text to type"},
        {"10 screenshot /no/such/folder/x.png", "no such folder"},
        {"10 quit now", "quit takes nothing"},
        {"10 screenshot shot.jpg", "screenshot takes one FILE.png, not 'shot.jpg'"},
        {"1000000000001 quit", "frame number 1000000000001 is out of range (0 to 1000000000000)"},
        {"9223372036854775806 type a", "frame number 9223372036854775806 is out of range"},
        {"99999999999999999999 quit", "frame number 99999999999999999999 is out of range"},
    };
    for (const auto &[line, reason] : cases) {
        std::vector<ScriptAction> out;
        std::string why;
        EXPECT_FALSE(read_script_line(line, out, why)) << line;
        EXPECT_NE(why.find(reason), std::string::npos) << line << ": " << why;
    }
}

}  // namespace
}  // namespace ostra::test
