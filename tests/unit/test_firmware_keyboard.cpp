// The firmware's keyboard: the line editor on the French layout (Shift, Caps Lock, AltGr, the
// accents as $16, accent, letter, the dead keys, Backspace, Entrée, the room in the buffer),
// GETC's code of each special key, KTST, the auto-repeat kept by the timer, and KEYDOWN. Keys
// go through the keyboard's event queue one event a frame, as the host delivers them.
#include <allegro.h>

#include <string>
#include <vector>

#include "firmware_machine.h"

namespace ostra::test {
namespace {

using FirmwareKeyboard = FirmwareMachine;

// Parts typed in order: text as the French keyboard types it, or one of the keys <caps>
// (Caps Lock) and <^> (the circumflex dead key, alone).
void type_parts(FirmwareMachine &m, const std::vector<std::string> &parts) {
    for (const std::string &p : parts) {
        if (p == "<caps>") m.press(KEY_CAPSLOCK);
        else if (p == "<^>") m.press(KEY_OPENBRACE);
        else m.type(p);
    }
}

// GETLINE into $7100 with the room at $70F0; the length at $70FE, $AA at $70FF when it returns.
const char *LINE_PROGRAM = R"(
        INCLUDE ostra.inc
        ORG     $7000
        LDB     #C_CLEAR
        JSR     PUTC
        LDX     #$7100
        LDB     $70F0
        JSR     GETLINE
        STB     $70FE
        LDA     #$AA
        STA     $70FF
        BRA     *
)";

struct LineCase {
    const char *name;
    std::vector<std::string> typed;
    int room;
    const char *line;  // UTF-8
};

const LineCase LINE_CASES[] = {
    {"letters, a space, digits with Shift", {"bonjour 2024\n"}, 30, "bonjour 2024"},
    {"capitals with Shift", {"Ostra TO8\n"}, 30, "Ostra TO8"},
    {"the accented keys", {"éèçàù\n"}, 30, "éèçàù"},
    {"dead keys", {"âêîôû ëï\n"}, 30, "âêîôû ëï"},
    {"^ before a letter it does not take, and before a space", {"<^>", "x", "<^>", " ", "<^>", "e\n"}, 30, "^x^ê"},
    {"AltGr", {"#{[\\@]}\n"}, 30, "#{[\\@]}"},
    {"punctuation", {"&\"'(-_)=+,?:/!%$*.\n"}, 30, "&\"'(-_)=+,?:/!%$*."},
    {"Backspace takes back, and nothing at the start", {"\b\bab\bc\n"}, 30, "ac"},
    {"keys past the room are ignored", {"abcdefg\b\bxy\n"}, 4, "abxy"},
    {"Caps Lock: capitals and the digit row's digits; Shift undoes it", {"<caps>", "aB&é\"", "<caps>", "c\n"}, 30,
     "Ab123c"},
};

TEST_F(FirmwareKeyboard, LineEditorReadsWhatIsTyped) {
    for (const LineCase &c : LINE_CASES) {
        SCOPED_TRACE(c.name);
        power_on();
        load_program(LINE_PROGRAM);
        RAM[1][0x10F0] = c.room;
        start_at(0x7000);
        frames(10);
        type_parts(*this, c.typed);
        ASSERT_TRUE(run_until([] { return RAM[1][0x10FF] == 0xAA; }, 50));
        const std::string expected = to8_codes(c.line);
        std::string got;
        for (int i = 0; RAM[1][0x1100 + i] != 0 && i < 64; i++) got += char(RAM[1][0x1100 + i]);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(RAM[1][0x10FE], expected.size());
        EXPECT_EQ(row(0), c.line) << "the line as typed on screen";
    }
}

// Every code GETC returns, in order, from $7100; their count at $70FF. KTST's carry (a key
// held) at $70FE.
const char *KEYS_PROGRAM = R"(
        INCLUDE ostra.inc
        ORG     $7000
        CLR     $70FF
        LDX     #$7100
loop    JSR     KTST
        TFR     CC,A
        STA     $70FE
        JSR     GETC
        BCC     loop
        STB     ,X+
        INC     $70FF
        BRA     loop
)";

std::vector<uint8_t> keys_read() {
    return std::vector<uint8_t>(RAM[1] + 0x1100, RAM[1] + 0x1100 + RAM[1][0x10FF]);
}

// Keys that type no glyph: what GETC gives for them (ostra.inc's C_ codes), Control with a
// letter its code 1-26 (Ctrl-C 3).
TEST_F(FirmwareKeyboard, SpecialKeysGiveTheirCodes) {
    load_program(KEYS_PROGRAM);
    start_at(0x7000);
    for (int k : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_F1, KEY_F4, KEY_TAB, KEY_DEL, KEY_BACKSPACE,
                  KEY_ENTER, KEY_ENTER_PAD, KEY_7_PAD})
        press(k);
    key_event(KEY_LCONTROL);  // Control and a letter: 1-26
    press(KEY_C);
    key_event(KEY_LCONTROL | REL);
    frames(2);
    EXPECT_EQ(keys_read(), (std::vector<uint8_t>{0x08, 0x09, 0x0B, 0x0A, 0x90, 0x93, 0x09, 0x1D, 0x08, 0x0D, 0x0D,
                                                 '7', 0x03}));
}

// A key held repeats after 6 ticks of 100 ms, then at every tick; its release stops it.
// Held for 62 frames (12 ticks and a frame or two): the press, then ticks 6 to 12. KTST tells
// while it is held.
TEST_F(FirmwareKeyboard, HeldKeyRepeatsAndKtstTellsIt) {
    load_program(KEYS_PROGRAM);
    start_at(0x7000);
    frames(2);
    EXPECT_EQ(RAM[1][0x10FE] & 1, 0u) << "no key held";
    key_event(KEY_Q);
    frames(61);
    EXPECT_EQ(RAM[1][0x10FE] & 1, 1u) << "a key held";
    key_event(KEY_Q | REL);
    frames(40);
    EXPECT_EQ(keys_read(), std::vector<uint8_t>(8, 'q'));
}

// KEYDOWN: the code of the key held ($70F0) and the carry ($70F1, bit 0).
TEST_F(FirmwareKeyboard, KeyDownTellsTheKeyHeld) {
    load_program(R"(
        INCLUDE ostra.inc
        ORG     $7000
loop    JSR     KEYDOWN
        STA     $70F0
        TFR     CC,A
        STA     $70F1
        BRA     loop
)");
    start_at(0x7000);
    frames(2);
    EXPECT_EQ(RAM[1][0x10F1] & 1, 1u) << "none held";
    key_event(KEY_LEFT);
    frames(1);
    EXPECT_EQ(RAM[1][0x10F0], 0x0Du);
    EXPECT_EQ(RAM[1][0x10F1] & 1, 0u);
    key_event(KEY_LEFT | REL);
    frames(1);
    EXPECT_EQ(RAM[1][0x10F1] & 1, 1u);
}

}  // namespace
}  // namespace ostra::test
