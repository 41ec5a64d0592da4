// The keyboard handler, the key queue and the Allegro key translation, observed through the
// monitor's key cells and the I/O registers with their readable copies.
#include <allegro.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/machine.h"
#include "cpu/cpu.h"
#include "hw/io.h"
#include "hw/keyboard.h"
#include "machine.h"
#include "ui/debugger.h"

namespace ostra::test {
namespace {

constexpr int KEY_CELL = 0xF0F8 - 0xE000;
constexpr int CONTROL_CELL = 0xF125 - 0xE000;
constexpr int REL = 0x80;  // release flag of a key event

using State = std::map<std::string, unsigned>;

// Everything a key may change.
State observe() {
    return {
        {"key", MON[1][KEY_CELL]},      {"control", MON[1][CONTROL_CELL]},
        {"ORA", ORA},                   {"mPA", mirrored(IO_PA)},
        {"port0", port0},               {"mPORT0", mirrored(IO_PORT0)},
        {"PRC", PRC},                   {"mPRC", mirrored(IO_PRC)},
        {"ORA2", ORA2},                 {"mPA2", mirrored(IO_PA2)},
        {"ORB2", ORB2},                 {"mPB2", mirrored(IO_PB2)},
        {"CRA2", CRA2},                 {"mCRA2", mirrored(IO_CRA2)},
        {"kb_state", unsigned(kb_state)}, {"command", unsigned(command)},
        {"TO_keypressed", unsigned(TO_keypressed)},
        {"j0", unsigned(j0_dir[0] * 16 + j0_dir[1])},
    };
}

struct KeyboardTest : MachineTest {
    // Idle keyboard, joystick released, every port showing its output register.
    void SetUp() override {
        MachineTest::SetUp();
        InitKeyboard();
        clear_key_events();
        KeyboardCallBack = KeyboardHandler;
        CRA = CRA2 = CRB2 = 0x04;
        ORA = 0x00;
        ORA2 = ORB2 = 0xFF;
        CRA2 = 0x84;
        port0 = 0x80;
        PRC = 0x08;  // Caps Lock LED off
        const std::pair<unsigned, unsigned> copies[] = {
            {IO_PA, ORA}, {IO_PA2, ORA2}, {IO_PB2, ORB2}, {IO_CRA2, CRA2}, {IO_PORT0, port0}, {IO_PRC, PRC}};
        for (auto [adr, v] : copies) mirror(adr, v);
        MON[1][KEY_CELL] = 0x55;
        MON[1][CONTROL_CELL] = 0;
        j0_dir[0] = j0_dir[1] = 15;
    }
};

struct KeyCase {
    const char *name;
    int kb_state;                            // before the events
    std::vector<std::pair<int, int>> keys;   // scan code, release
    State changes;                           // what differs afterwards; the rest is unchanged
    void (*setup)() = nullptr;
};

const KeyCase key_cases[] = {
    {"A press", 0x200, {{16, 0}},
     {{"key", 0x2A}, {"ORA", 1}, {"mPA", 1}, {"port0", 0x82}, {"mPORT0", 0x82}, {"TO_keypressed", 1}}},
    {"A press, release", 0x200, {{16, 0}, {16, REL}},
     {{"key", 0x2A}, {"port0", 0x82}, {"mPORT0", 0x82}, {"TO_keypressed", 1}}},
    {"Shift inverts bit 7", 0x200, {{42, 0}, {16, 0}},
     {{"key", 0xAA}, {"ORA", 1}, {"mPA", 1}, {"port0", 0x82}, {"mPORT0", 0x82},
      {"TO_keypressed", 1}, {"kb_state", 0x201}}},
    // A release is the key's own, whatever Shift or AltGr did meanwhile.
    {"A, Shift, release A: the key is up", 0x200, {{16, 0}, {54, 0}, {16, REL}},
     {{"key", 0x2A}, {"port0", 0x82}, {"mPORT0", 0x82}, {"TO_keypressed", 1}, {"kb_state", 0x201}}},
    {"Shift, A, release Shift, release A: the key is up", 0x200, {{42, 0}, {16, 0}, {42, REL}, {16, REL}},
     {{"key", 0xAA}, {"port0", 0x82}, {"mPORT0", 0x82}, {"TO_keypressed", 1}}},
    {"AltGr, 0, release AltGr, release 0: the key is up", 0x200, {{184, 0}, {11, 0}, {184, REL}, {11, REL}},
     {{"key", 0xA8}, {"port0", 0x82}, {"mPORT0", 0x82}, {"TO_keypressed", 1}}},
    {"A, Shift, release Q: A still down", 0x200, {{16, 0}, {54, 0}, {30, REL}},
     {{"key", 0x2A}, {"ORA", 1}, {"mPA", 1}, {"port0", 0x82}, {"mPORT0", 0x82},
      {"TO_keypressed", 1}, {"kb_state", 0x201}}},
    {"A, Q, release A: not the last key, still down", 0x200, {{16, 0}, {30, 0}, {16, REL}},
     {{"key", 0x2B}, {"ORA", 1}, {"mPA", 1}, {"port0", 0x82}, {"mPORT0", 0x82}, {"TO_keypressed", 1}}},
    {"Shift press, release", 0x200, {{42, 0}, {42, REL}}, {}},
    {"AltGr 0", 0x200, {{184, 0}, {11, 0}},
     {{"key", 0xA8}, {"ORA", 1}, {"mPA", 1}, {"port0", 0x82}, {"mPORT0", 0x82},
      {"TO_keypressed", 1}, {"kb_state", 0x204}}},
    {"AltGr 1: no AltGr entry, plain code", 0x200, {{184, 0}, {2, 0}},
     {{"key", 0x29}, {"ORA", 1}, {"mPA", 1}, {"port0", 0x82}, {"mPORT0", 0x82},
      {"TO_keypressed", 1}, {"kb_state", 0x204}}},
    {"AltGr Shift 0", 0x200, {{184, 0}, {42, 0}, {11, 0}},
     {{"key", 0x28}, {"ORA", 1}, {"mPA", 1}, {"port0", 0x82}, {"mPORT0", 0x82},
      {"TO_keypressed", 1}, {"kb_state", 0x205}}},
    {"AltGr Left (scan 203): plain code", 0x200, {{184, 0}, {203, 0}},
     {{"key", 0x0D}, {"ORA", 1}, {"mPA", 1}, {"port0", 0x82}, {"mPORT0", 0x82},
      {"TO_keypressed", 1}, {"kb_state", 0x204}}},
    {"AltGr released", 0x204, {{184, REL}}, {{"kb_state", 0x200}}},
    {"Backspace", 0x200, {{14, 0}},
     {{"key", 0x96}, {"ORA", 1}, {"mPA", 1}, {"port0", 0x82}, {"mPORT0", 0x82}, {"TO_keypressed", 1}}},
    {"Shift Backspace", 0x201, {{14, 0}},
     {{"key", 0x16}, {"ORA", 1}, {"mPA", 1}, {"port0", 0x82}, {"mPORT0", 0x82}, {"TO_keypressed", 1}}},
    {"Caps Lock on: LED bit 3 low", 0x200, {{58, 0}, {58, REL}},
     {{"kb_state", 0x600}, {"PRC", 0x00}, {"mPRC", 0x00}}},
    {"Caps Lock off again", 0x200, {{58, 0}, {58, REL}, {58, 0}}, {}},
    {"NumLock off on press only", 0x200, {{69, 0}, {69, REL}}, {{"kb_state", 0x000}}},
    {"NumLock on releases the joystick", 0x000, {{72, 0}, {157, 0}, {69, 0}}, {{"kb_state", 0x200}}},
    {"keypad 8 with NumLock: a key", 0x200, {{72, 0}},
     {{"key", 0x24}, {"ORA", 1}, {"mPA", 1}, {"port0", 0x82}, {"mPORT0", 0x82}, {"TO_keypressed", 1}}},
    {"keypad 0 with NumLock and AltGr: no AltGr layer", 0x204, {{82, 0}},
     {{"key", 0x1E}, {"ORA", 1}, {"mPA", 1}, {"port0", 0x82}, {"mPORT0", 0x82}, {"TO_keypressed", 1}}},
    {"keypad 8 as joystick: up", 0x000, {{72, 0}}, {{"ORA2", 0xFE}, {"mPA2", 0xFE}, {"j0", 0xEF}}},
    {"keypad 9 as joystick: up and right", 0x000, {{73, 0}}, {{"ORA2", 0xF6}, {"mPA2", 0xF6}, {"j0", 0x6F}}},
    {"keypad 8, 4, release 4: back to up", 0x000, {{72, 0}, {75, 0}, {75, REL}},
     {{"ORA2", 0xFE}, {"mPA2", 0xFE}, {"j0", 0xEF}}},
    {"keypad 8, 4, release 4, release 8: none", 0x000, {{72, 0}, {75, 0}, {75, REL}, {72, REL}}, {}},
    {"keypad 8, 4, release 8: left stays", 0x000, {{72, 0}, {75, 0}, {72, REL}},
     {{"ORA2", 0xFB}, {"mPA2", 0xFB}, {"j0", 0xBF}}},
    {"keypad 8 twice: no stack change", 0x000, {{72, 0}, {72, 0}}, {{"ORA2", 0xFE}, {"mPA2", 0xFE}, {"j0", 0xEF}}},
    {"keypad 5 (no direction) changes nothing", 0x000, {{72, 0}, {76, 0}},
     {{"ORA2", 0xFE}, {"mPA2", 0xFE}, {"j0", 0xEF}}},
    {"joystick keeps the port's other bits", 0x000, {{80, 0}}, {{"ORA2", 0x7D}, {"mPA2", 0x7D}, {"j0", 0xDF}},
     [] { ORA2 = 0x7F; }},
    {"fire press", 0x000, {{157, 0}},
     {{"ORB2", 0xBF}, {"mPB2", 0xBF}, {"CRA2", 0x04}, {"mCRA2", 0x04}}},
    {"fire press, release", 0x000, {{157, 0}, {157, REL}}, {}},
    {"fire with NumLock on: nothing", 0x200, {{157, 0}}, {}},
    {"Escape", 0x200, {{1, 0}}, {{"command", 1}}},
    {"F9", 0x200, {{67, 0}}, {{"command", 2}}},
    {"F10", 0x200, {{68, 0}}, {{"command", 3}}},
    {"F5: the quick slot's save, not the TO8's F5", 0x200, {{63, 0}}, {{"command", 4}}},
    {"F6: the quick slot's load", 0x200, {{64, 0}}, {{"command", 5}}},
    {"F5 release: nothing", 0x200, {{63, REL}}, {}},
    {"Escape release: nothing", 0x200, {{1, REL}}, {}},
    {"left Control", 0x200, {{29, 0}}, {{"control", 1}}},
    {"left Control press, release", 0x200, {{29, 0}, {29, REL}}, {}},
    {"untranslated key (scan 0)", 0x200, {{0, 0}}, {{"TO_keypressed", 1}}},
    {"keypad minus: no TO8 key", 0x000, {{74, 0}}, {{"TO_keypressed", 1}}},
    {"key-down bit programmed as output keeps its value", 0x200, {{16, 0}},
     {{"key", 0x2A}, {"port0", 0x82}, {"mPORT0", 0x82}, {"TO_keypressed", 1}}, [] { DDRA = 0x01; }},
    {"port A showing its direction register: copy left alone", 0x200, {{16, 0}},
     {{"key", 0x2A}, {"ORA", 1}, {"port0", 0x82}, {"mPORT0", 0x82}, {"TO_keypressed", 1}}, [] { CRA = 0; }},
};

TEST_F(KeyboardTest, Handler) {
    for (const KeyCase &c : key_cases) {
        SetUp();
        kb_state = c.kb_state;
        if (c.setup) c.setup();
        mirror(IO_PA2, ORA2);
        State expected = observe();
        for (const auto &[name, v] : c.changes) expected.at(name) = v;
        for (auto [key, release] : c.keys) KeyboardHandler(key, release);
        const State got = observe();
        for (const auto &[name, v] : expected) {
            EXPECT_EQ(got.at(name), v) << c.name << ": " << name << "=$" << std::hex << got.at(name)
                                       << " expected $" << v;
        }
    }
}

// The whole road of a host key, from Allegro's key code to the TO8 code in the key cell:
// the translation table of the front end and the key tables together.
TEST_F(KeyboardTest, EveryAllegroKeyDeliversItsCode) {
    struct Row {
        int key;
        int code;   // -1: no TO8 key (only the interrupt request)
        int altgr;  // with AltGr held; -1: the plain code
    };
    const Row rows[] = {
        {KEY_A, 0x2A, -1}, {KEY_B, 0x0F, -1}, {KEY_C, 0x1F, -1}, {KEY_D, 0x1B, -1},
        {KEY_E, 0x1A, -1}, {KEY_F, 0x13, -1}, {KEY_G, 0x0B, -1}, {KEY_H, 0x03, -1},
        {KEY_I, 0x3A, -1}, {KEY_J, 0x33, -1}, {KEY_K, 0x3B, -1}, {KEY_L, 0x43, -1},
        {KEY_M, 0x4B, -1}, {KEY_N, 0x07, -1}, {KEY_O, 0x42, -1}, {KEY_P, 0x4A, -1},
        {KEY_Q, 0x2B, -1}, {KEY_R, 0x12, -1}, {KEY_S, 0x23, -1}, {KEY_T, 0x0A, -1},
        {KEY_U, 0x32, -1}, {KEY_V, 0x17, -1}, {KEY_W, 0x2F, -1}, {KEY_X, 0x27, -1},
        {KEY_Y, 0x02, -1}, {KEY_Z, 0x22, -1},
        {KEY_0, 0x49, 0xA8}, {KEY_1, 0x29, -1}, {KEY_2, 0x21, -1}, {KEY_3, 0x19, 0x28},
        {KEY_4, 0x11, 0xAC}, {KEY_5, 0x09, 0x2C}, {KEY_6, 0x01, -1}, {KEY_7, 0x31, -1},
        {KEY_8, 0x39, 0xC4}, {KEY_9, 0x41, -1},
        {KEY_F1, 0x20, -1}, {KEY_F2, 0x00, -1}, {KEY_F3, 0x08, -1}, {KEY_F4, 0x10, -1},
        {KEY_MINUS, 0x4C, 0x3E}, {KEY_EQUALS, 0x0C, 0xBE},
        {KEY_BACKSPACE, 0x96, -1}, {KEY_TAB, 0x30, -1}, {KEY_OPENBRACE, 0x4D, -1},
        {KEY_CLOSEBRACE, 0x3C, -1}, {KEY_ENTER, 0x46, -1}, {KEY_QUOTE, 0x45, -1},
        {KEY_COMMA, 0x37, -1}, {KEY_STOP, 0x47, -1},
        {KEY_SLASH, 0x44, -1}, {KEY_SPACE, 0x34, -1}, {KEY_DEL, 0x16, -1},
        {KEY_LEFT, 0x0D, -1}, {KEY_RIGHT, 0x05, -1}, {KEY_UP, 0x04, -1}, {KEY_DOWN, 0x3D, -1},
        // The keys the front end adds: keypad (NumLock on), keypad Enter, Home, Insert, Alt.
        {KEY_7_PAD, 0x1C, -1}, {KEY_8_PAD, 0x24, -1}, {KEY_9_PAD, 0x35, -1},
        {KEY_4_PAD, 0x1D, -1}, {KEY_5_PAD, 0x2D, -1}, {KEY_6_PAD, 0x2E, -1},
        {KEY_1_PAD, 0x15, -1}, {KEY_2_PAD, 0x25, -1}, {KEY_3_PAD, 0x4E, -1},
        {KEY_0_PAD, 0x1E, -1}, {KEY_DEL_PAD, 0x26, -1}, {KEY_MINUS_PAD, -1, -1},
        {KEY_PLUS_PAD, -1, -1}, {KEY_ENTER_PAD, 0x36, -1}, {KEY_HOME, 0x06, -1},
        {KEY_INSERT, 0x0E, -1}, {KEY_ALT, 0x14, -1},
        // The French layout's `*` key right of M, its `;` key and its `<` key.
        {KEY_BACKSLASH, 0xBC, -1}, {KEY_COLON, 0x3F, -1}, {KEY_BACKSLASH2, 0xCF, -1},
        {KEY_END, -1, -1}, {KEY_PGUP, -1, -1}, {KEY_F12, -1, -1},
    };
    for (const Row &r : rows) {
        for (bool altgr : {false, true}) {
            SetUp();
            kb_state = 0x200 | (altgr ? 0x004 : 0);
            record_key_event(r.key);
            pollKeyEvent();
            const int want = altgr && r.altgr >= 0 ? r.altgr : r.code;
            EXPECT_EQ(TO_keypressed, 1) << "Allegro key " << r.key;
            EXPECT_EQ(int(MON[1][KEY_CELL]), want < 0 ? 0x55 : want)
                << "Allegro key " << r.key << (altgr ? " with AltGr" : "");
            EXPECT_EQ(ORA & 1, want < 0 ? 0u : 1u) << "Allegro key " << r.key;
        }
    }
}

// Keys as the front end records them: one delivered per frame, in order, none lost.
TEST_F(KeyboardTest, QueueDeliversOneEventPerFrame) {
    static std::vector<std::pair<int, int>> delivered;
    KeyboardCallBack = [](int key, int release) { delivered.push_back({key, release}); };
    struct Case {
        const char *name;
        std::vector<int> recorded;                  // raw codes, all within one frame
        std::vector<std::pair<int, int>> frames;    // delivered per frame (0, 0: nothing)
    };
    const Case cases[] = {
        {"press and release in one frame", {KEY_A, KEY_A | REL}, {{16, 0}, {16, REL}, {0, 0}}},
        {"two keys overlapping", {KEY_A, KEY_Z, KEY_A | REL, KEY_Z | REL},
         {{16, 0}, {17, 0}, {16, REL}, {17, REL}, {0, 0}}},
        {"auto-repeat of a held key delivered once", {KEY_A, KEY_A, KEY_A, KEY_A | REL},
         {{16, 0}, {16, REL}, {0, 0}}},
        {"the key after a repeat is not held back", {KEY_A, KEY_A, KEY_Z}, {{16, 0}, {17, 0}, {0, 0}}},
    };
    for (const Case &c : cases) {
        clear_key_events();
        for (int raw : c.recorded) record_key_event(raw);
        for (size_t f = 0; f < c.frames.size(); f++) {
            delivered.clear();
            pollKeyEvent();
            const bool none = c.frames[f] == std::pair{0, 0};
            ASSERT_EQ(delivered.size(), none ? 0u : 1u) << c.name << ", frame " << f;
            if (!none) {
                EXPECT_EQ(delivered[0], c.frames[f]) << c.name << ", frame " << f;
            }
        }
    }
    EXPECT_EQ(last_scancode, KEY_Z);
    KeyboardCallBack = nullptr;
    record_key_event(KEY_A);
    delivered.clear();
    pollKeyEvent();  // no handler: the event is consumed, nothing delivered
    EXPECT_TRUE(delivered.empty());
}

// A press and release within one frame reaches the TO8 as a key-down frame then a key-up.
TEST_F(KeyboardTest, ShortPressIsSeen) {
    record_key_event(KEY_A);
    record_key_event(KEY_A | REL);
    pollKeyEvent();
    EXPECT_EQ(mirrored(IO_PA) & 1, 1u);
    EXPECT_EQ(MON[1][KEY_CELL], 0x2Au);
    pollKeyEvent();
    EXPECT_EQ(mirrored(IO_PA) & 1, 0u);
}

// Start-up patches, and what reinstalling the keyboard after a menu resets.
TEST_F(KeyboardTest, InitAndInstall) {
    const std::pair<unsigned, unsigned> patches[] = {
        {0xF0A5, 0x7E}, {0xF0A6, 0xF0}, {0xF0A7, 0xE5}, {0xF0F7, 0x86}, {0xF124, 0x86},
        {0xF24F, 0x2D}, {0xF277, 0x26}, {0xF287, 0x5F}, {0xF292, 0x21}, {0xF2DA, 0x2A},
    };
    for (auto [adr, v] : patches) EXPECT_EQ(MON[1][adr - 0xE000], v) << std::hex << adr;
    EXPECT_EQ(MON[0][0xF0F7 - 0xE000], 0xFFu);  // monitor bank 0 untouched
    EXPECT_EQ(kb_state, 0x200);

    // Escape opens a menu; its release goes to the menu, not to the queue.
    record_key_event(KEY_ESC);
    pollKeyEvent();
    ASSERT_EQ(command, 1);
    KeyboardHandler(16, 0);
    KeyboardHandler(29, 0);
    KeyboardHandler(42, 0);
    kb_state |= 0x404;
    set_mirrored(ORA2, IO_PA2, 0xF0);  // joystick 0 held
    j0_dir[0] = 14;
    j0_dir[1] = 11;
    ShutDownKeyboard();
    InstallKeyboard();
    const State s = observe();
    EXPECT_EQ(s.at("port0"), 0x80u);
    EXPECT_EQ(s.at("mPORT0"), 0x80u);
    EXPECT_EQ(s.at("ORA"), 0u);
    EXPECT_EQ(s.at("mPA"), 0u);
    EXPECT_EQ(s.at("control"), 0u);
    EXPECT_EQ(s.at("kb_state"), 0x604u);  // Shift cleared; Caps Lock, AltGr, NumLock kept
    EXPECT_EQ(s.at("mPA2"), 0xFFu);
    EXPECT_EQ(s.at("j0"), 0xFFu);
    EXPECT_EQ(s.at("command"), 0u);
    EXPECT_EQ(KeyboardCallBack, &KeyboardHandler);
    // The next Escape opens the menu again, although its code equals the last one delivered.
    record_key_event(KEY_ESC);
    pollKeyEvent();
    EXPECT_EQ(command, 1);
}

// A breakpoint opens the debugger inside a frame. What is typed there (an address, Escape
// to close it) is the debugger's: none of it reaches the TO8 afterwards, and the Escape that
// closed it does not open the main menu.
TEST_F(KeyboardTest, KeysTypedAtABreakpointStayTheDebuggers) {
    InstallKeyboard();
    RAM[1][0x6100 - 0x6000] = 0x20;  // BRA *
    RAM[1][0x6101 - 0x6000] = 0xFE;
    PC = 0x6100;
    setcc(0x10);
    bkpt_pc = 0x6100;
    open_debugger = [] {
        bkpt_pc = -1;
        // Allegro's keyboard handling, as the user types into the debugger's dialog.
        for (int raw : {int(KEY_1), KEY_1 | REL, int(KEY_B), KEY_B | REL, int(KEY_ESC)}) {
            if (keyboard_lowlevel_callback) keyboard_lowlevel_callback(raw);
        }
    };
    run_frame();
    open_debugger = debugger;
    bkpt_pc = -1;
    const State before = observe();
    for (int frame = 0; frame < 6; frame++) pollKeyEvent();
    EXPECT_EQ(observe(), before);
    GenericAllegro_RemoveKeyboard();
}

// The symbolic keyboard on a US layout: the host's key events and the characters Allegro
// reports for them, as the X event thread gets them, and the TO8 codes that reach the key
// cell, Shift and AltGr of the TO8 pressed and let go around each key as the French layout
// needs.
TEST_F(KeyboardTest, SymbolicKeysTypeTheCharactersOfTheHostLayout) {
    // An event: a raw key (press or release); with a character, the one Allegro reports
    // after the press (0: none, as for a dead key).
    struct Event {
        int raw;
        int c = -1;  // -1: no character callback at all (releases)
    };
    struct Case {
        const char *name;
        std::vector<Event> events;
        std::vector<unsigned> typed;  // the TO8 codes of the key presses, in order
        int shift_after;              // the TO8's Shift at the end
    };
    const int SHIFT = KEY_LSHIFT;
    const Case cases[] = {
        {"6 is Shift and the - key", {{KEY_6, '6'}, {KEY_6 | REL}}, {0x81}, 0},
        {"M 6000, as typed on a QWERTY keyboard",
         {{SHIFT}, {KEY_M, 'M'}, {KEY_M | REL}, {SHIFT | REL}, {KEY_SPACE, ' '}, {KEY_SPACE | REL},
          {KEY_6, '6'}, {KEY_6 | REL}, {KEY_0, '0'}, {KEY_0 | REL}, {KEY_0, '0'}, {KEY_0 | REL}},
         {0xCB, 0x34, 0x81, 0xC9, 0xC9}, 0},
        {"a and A", {{KEY_A, 'a'}, {KEY_A | REL}, {SHIFT}, {KEY_A, 'A'}, {KEY_A | REL}, {SHIFT | REL}},
         {0x2A, 0xAA}, 0},
        {"@ with Shift held: Shift let go, AltGr and the 0 key, Shift back", {{SHIFT}, {KEY_2, '@'}, {KEY_2 | REL}},
         {0xA8}, 1},
        {"( with Shift held is the 5 key alone", {{SHIFT}, {KEY_9, '('}, {KEY_9 | REL}, {SHIFT | REL}}, {0x09}, 0},
        {". is Shift and the ; key", {{KEY_STOP, '.'}, {KEY_STOP | REL}}, {0xBF}, 0},
        {"Control and a letter: the key at its place", {{KEY_LCONTROL}, {KEY_A, 1}, {KEY_A | REL}}, {0x2A}, 0},
        {"a dead key types nothing", {{KEY_QUOTE, 0}, {KEY_QUOTE | REL}, {KEY_B, 'b'}, {KEY_B | REL}}, {0x0F}, 0},
        {"a press whose character never comes reaches nothing", {{KEY_QUOTE}, {KEY_QUOTE | REL}}, {}, 0},
        {"the host's repeats of a held key type it once", {{KEY_6, '6'}, {KEY_6, '6'}, {KEY_6, '6'}, {KEY_6 | REL}},
         {0x81}, 0},
        {"the arrows stay at their place, Shift with them", {{SHIFT}, {KEY_LEFT, 0}, {KEY_LEFT | REL}}, {0x8D}, 1},
        {"Backspace and Entrée at their place", {{KEY_BACKSPACE, 8}, {KEY_BACKSPACE | REL}, {KEY_ENTER, 13}},
         {0x96, 0x46}, 0},
    };
    static std::vector<unsigned> typed;
    for (const Case &c : cases) {
        SetUp();
        typed.clear();
        reset_symbolic_keys();
        KeyboardCallBack = [](int key, int release) {
            KeyboardHandler(key, release);
            if (!release && key != 42 && key != 54 && key != 184 && key != 29) typed.push_back(MON[1][KEY_CELL]);
        };
        for (const Event &e : c.events) {
            symbolic_key_event(e.raw);
            int k = e.raw & 0x7F;
            if (e.c >= 0) symbolic_char(e.c, &k);
        }
        for (int frame = 0; frame < 40; frame++) pollKeyEvent();
        EXPECT_EQ(typed, c.typed) << c.name;
        EXPECT_EQ(kb_state & 0x005, c.shift_after) << c.name << ": the TO8's Shift and AltGr at the end";
    }
    KeyboardCallBack = KeyboardHandler;
}

}  // namespace
}  // namespace ostra::test
