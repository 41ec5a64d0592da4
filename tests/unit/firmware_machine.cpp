#include "firmware_machine.h"

#include <allegro.h>

#include <map>

#include "app/builtin_firmware.h"
#include "asm/assembler.h"
#include "core/hooks.h"
#include "core/machine.h"
#include "cpu/cpu.h"
#include "hw/keyboard.h"
#include "hw/pointer.h"
#include "hw/video.h"

namespace ostra::test {

namespace {

constexpr unsigned FWINFO = 0xEC28;  // version, extra glyphs, cursor, RTI (ostra.inc)
constexpr unsigned PTGENE = 0x60CF;  // the font of $20-$7F

// The 6809 stores the high byte first.
unsigned word_at(unsigned adr) { return (load8(adr) << 8) | load8(adr + 1); }

// The 8 point bytes at adr, stored bottom row first, top row first.
std::vector<uint8_t> glyph_at(unsigned adr) {
    std::vector<uint8_t> g(8);
    for (int i = 0; i < 8; i++) g[i] = load8(adr + 7 - i);
    return g;
}

// The Latin-1 character of each pair of codes that follows $16 in the firmware's table of
// extra glyphs: an accent and a letter, or a code and 0.
uint8_t latin1_of_pair(uint8_t a, uint8_t b) {
    static const std::map<std::pair<uint8_t, uint8_t>, uint8_t> pairs = {
        {{0x42, 'a'}, 0xE0}, {{0x43, 'a'}, 0xE2}, {{0x4B, 'c'}, 0xE7}, {{0x42, 'e'}, 0xE8},
        {{0x41, 'e'}, 0xE9}, {{0x43, 'e'}, 0xEA}, {{0x48, 'e'}, 0xEB}, {{0x43, 'i'}, 0xEE},
        {{0x48, 'i'}, 0xEF}, {{0x43, 'o'}, 0xF4}, {{0x42, 'u'}, 0xF9}, {{0x43, 'u'}, 0xFB},
        {{0x23, 0}, 0xA3}, {{0x27, 0}, 0xA7}, {{0x30, 0}, 0xB0}, {{0x31, 0}, 0xB1},
        {{0x38, 0}, 0xF7}, {{0x7B, 0}, 0xDF},
    };
    auto it = pairs.find({a, b});
    return it == pairs.end() ? 0 : it->second;
}

// What the French keyboard types and how: the key, with Shift or AltGr, after a dead key.
struct Stroke {
    int key;
    bool shift = false, altgr = false;
};

// A dead key is a stroke of its own, so some characters need two: 0xEA is KEY_OPENBRACE then
// KEY_E, and 0xEB is the same with Shift held on the first.
std::vector<Stroke> strokes_of(uint8_t c) {
    static const std::map<uint8_t, std::vector<Stroke>> special = {
        {'&', {{KEY_1}}}, {0xE9, {{KEY_2}}}, {'"', {{KEY_3}}}, {'\'', {{KEY_4}}}, {'(', {{KEY_5}}},
        {'-', {{KEY_6}}}, {0xE8, {{KEY_7}}}, {'_', {{KEY_8}}}, {0xE7, {{KEY_9}}}, {0xE0, {{KEY_0}}},
        {')', {{KEY_MINUS}}}, {'=', {{KEY_EQUALS}}}, {'+', {{KEY_EQUALS, true}}},
        {'#', {{KEY_3, false, true}}}, {'{', {{KEY_4, false, true}}}, {'[', {{KEY_5, false, true}}},
        {'\\', {{KEY_8, false, true}}}, {'@', {{KEY_0, false, true}}},
        {']', {{KEY_MINUS, false, true}}}, {'}', {{KEY_EQUALS, false, true}}},
        {',', {{KEY_COMMA}}}, {'?', {{KEY_COMMA, true}}}, {':', {{KEY_STOP}}},
        {'/', {{KEY_STOP, true}}}, {'!', {{KEY_SLASH}}}, {0xF9, {{KEY_QUOTE}}},
        {'%', {{KEY_QUOTE, true}}}, {'$', {{KEY_CLOSEBRACE}}}, {'*', {{KEY_CLOSEBRACE, true}}},
        {'.', {{KEY_DEL_PAD}}}, {' ', {{KEY_SPACE}}}, {'\n', {{KEY_ENTER}}},
        {'\b', {{KEY_BACKSPACE}}},
        {'^', {{KEY_OPENBRACE}, {KEY_SPACE}}},
        {0xE2, {{KEY_OPENBRACE}, {KEY_A}}}, {0xEA, {{KEY_OPENBRACE}, {KEY_E}}},
        {0xEE, {{KEY_OPENBRACE}, {KEY_I}}}, {0xF4, {{KEY_OPENBRACE}, {KEY_O}}},
        {0xFB, {{KEY_OPENBRACE}, {KEY_U}}}, {0xEB, {{KEY_OPENBRACE, true}, {KEY_E}}},
        {0xEF, {{KEY_OPENBRACE, true}, {KEY_I}}},
    };
    if (c >= 'a' && c <= 'z') return {{KEY_A + (c - 'a')}};
    if (c >= 'A' && c <= 'Z') return {{KEY_A + (c - 'A'), true}};
    // The unshifted top row gives punctuation and accented letters on this layout, so digits need
    // Shift.
    if (c >= '0' && c <= '9') return {{KEY_0 + (c - '0'), true}};
    auto it = special.find(c);
    // An unknown character fails the test but types nothing, and the rest of the text goes on.
    EXPECT_NE(it, special.end()) << "no key types character " << int(c);
    return it == special.end() ? std::vector<Stroke>{} : it->second;
}

}  // namespace

// Decodes two-byte sequences only, so the text must stay within U+00FF. For example 0xC3 0xA9
// gives (3 << 6) | 0x29 = 0xE9. A lead byte at the very end is copied unchanged.
std::string latin1(const std::string &s) {
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        const uint8_t c = s[i];
        if (c >= 0xC0 && i + 1 < s.size()) {
            out += char(((c & 0x1F) << 6) | (uint8_t(s[++i]) & 0x3F));
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string utf8(const std::string &s) {
    std::string out;
    // The unsigned loop variable matters: as a signed char, an accented code would be negative and
    // pass the test for ASCII.
    for (uint8_t c : s) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<uint8_t> firmware_glyph(uint8_t c) {
    if (c >= 0x20 && c < 0x7F) return glyph_at(word_at(PTGENE) + 8 * (c - 0x20));
    for (unsigned e = word_at(FWINFO + 2); load8(e) != 0; e += 10)
        if (latin1_of_pair(load8(e), load8(e + 1)) == c) return glyph_at(e + 2);
    return {};
}

std::vector<uint8_t> firmware_cursor() { return glyph_at(word_at(FWINFO + 4)); }

std::string to8_codes(const std::string &utf8_text) {
    std::string out;
    for (uint8_t c : latin1(utf8_text)) {
        bool found = false;
        for (unsigned e = word_at(FWINFO + 2); load8(e) != 0 && !found; e += 10) {
            if (load8(e + 1) == 0 || latin1_of_pair(load8(e), load8(e + 1)) != c) continue;
            out += {'\x16', char(load8(e)), char(load8(e + 1))};
            found = true;
        }
        if (!found) out += char(c);
    }
    return out;
}

void FirmwareMachine::SetUp() {
    MachineTest::SetUp();
    power_on();
}

void FirmwareMachine::TearDown() {
    GenericAllegro_RemoveKeyboard();
    release_pen_pointer();
    release_graph();
    MachineTest::TearDown();
}

void FirmwareMachine::power_on() {
    reset_machine();
    load_builtin_firmware();
    SetupGraph();
    InitPointer();
    InitKeyboard();
    patch_rom_hooks();
    clear_key_events();
    InstallKeyboard();
    ColdReset();
    // The start screen, past its second of starting a medium by itself: the cursor on
    // (STATUS b2) for a choice.
    ASSERT_TRUE(wait_for_text("Votre choix ?")) << screen();
    ASSERT_TRUE(run_until([] { return RAM[1][0x0019] & 0x04; }, 200)) << "the start screen waits for a key";
}

void FirmwareMachine::frames(int n) {
    for (int i = 0; i < n; i++) {
        run_frame();
        vblupdate();
    }
}

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frame.
bool FirmwareMachine::run_until(const std::function<bool()> &done, int max) {
    for (int i = 0; i < max; i++) {
        if (done()) return true;
        frames(1);
    }
    return done();
}

bool FirmwareMachine::wait_for_text(const std::string &text, int max) {
    return run_until([&] { return screen_has(text); }, max);
}

void FirmwareMachine::key_event(int raw) {
    record_key_event(raw);
    frames(1);
}

void FirmwareMachine::press(int key) {
    key_event(key);
    key_event(key | REL);
}

// A modifier goes down before its key and up after it, each in its own frame: 'a' takes two frames
// and 'A' four.
void FirmwareMachine::type(const std::string &text) {
    for (uint8_t c : latin1(text)) {
        for (const Stroke &s : strokes_of(c)) {
            if (s.shift) key_event(KEY_LSHIFT);
            if (s.altgr) key_event(KEY_ALTGR);
            press(s.key);
            if (s.altgr) key_event(KEY_ALTGR | REL);
            if (s.shift) key_event(KEY_LSHIFT | REL);
        }
    }
    frames(2);
}

namespace {

asm6809::Result assemble_test(const std::string &source, const char *name) {
    auto r = asm6809::assemble(source, name, std::string(OSTRA_SOURCE_DIR) + "/firmware");
    for (const auto &e : r.errors) ADD_FAILURE() << e.text();
    return r;
}

}  // namespace

std::vector<uint8_t> assembled(const std::string &source, unsigned base, unsigned size) {
    return assemble_test(source, "<medium>").range(base, size);
}

void FirmwareMachine::load_program(const std::string &source) {
    const auto r = assemble_test(source, "<test program>");
    for (auto [adr, byte] : r.bytes) MAPPER[adr >> 12][adr & 0xFFF] = byte;
}

void FirmwareMachine::start_at(unsigned adr) { PC = adr; }

namespace {

// Every glyph of the loaded firmware, plain or under the cursor, by its 8 point bytes.
std::map<uint64_t, uint8_t> glyphs_by_bytes() {
    std::map<uint64_t, uint8_t> by_bytes;
    const std::vector<uint8_t> cursor = firmware_cursor();
    // The counter is an int because a uint8_t would wrap at 0xFF and never end the loop.
    for (int code = 0x20; code < 0x100; code++) {
        const std::vector<uint8_t> g = firmware_glyph(code);
        if (g.empty()) continue;
        uint64_t plain = 0, under_cursor = 0;
        for (int i = 0; i < 8; i++) {
            plain = plain << 8 | g[i];
            // The cursor is matched as an exclusive-or over the glyph, so a character under it
            // still reads as itself.
            under_cursor = under_cursor << 8 | (g[i] ^ cursor[i]);
        }
        // emplace keeps the first entry, so when two codes share the same bytes the lower code
        // wins.
        by_bytes.emplace(plain, code);
        by_bytes.emplace(under_cursor, code);
    }
    return by_bytes;
}

std::string decode_row(const std::map<uint64_t, uint8_t> &glyphs, int r) {
    std::string text;
    for (int c = 0; c < 40; c++) {
        uint64_t bytes = 0;
        for (int i = 0; i < 8; i++) bytes = bytes << 8 | (RAM[0][0x2000 + 320 * r + c + 40 * i] & 0xFF);
        auto it = glyphs.find(bytes);
        text += it == glyphs.end() ? "\xEF\xBF\xBD" : utf8(std::string(1, char(it->second)));
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

std::string FirmwareMachine::row(int r) const { return decode_row(glyphs_by_bytes(), r); }

std::vector<std::string> FirmwareMachine::rows() const {
    // The glyph map is built once for all 25 rows, which row() would rebuild on each call.
    const auto glyphs = glyphs_by_bytes();
    std::vector<std::string> all;
    for (int r = 0; r < 25; r++) all.push_back(decode_row(glyphs, r));
    return all;
}

std::string FirmwareMachine::screen() const {
    std::string all;
    for (const std::string &r : rows()) all += r + "\n";
    return all;
}

bool FirmwareMachine::screen_has(const std::string &text) const { return screen().find(text) != std::string::npos; }

}  // namespace ostra::test
