// A TO8 running Ostra's built-in firmware, for the firmware's machine tests: the images loaded
// and patched as start-up does, frames run (50 a second of TO8 time), keys typed one event a
// frame through the keyboard's event queue as a French AZERTY keyboard types them, small
// programs assembled against firmware/ostra.inc, and the text screen read back through the
// firmware's own font.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine.h"

namespace ostra::test {

constexpr int REL = 0x80;  // release flag of a raw key event

struct FirmwareMachine : MachineTest {
    void SetUp() override;
    void TearDown() override;

    // Power-on with the built-in firmware, up to the start screen's wait for a choice.
    void power_on();
    void frames(int n);
    // Runs frames until done() holds; false when it still does not after max frames.
    bool run_until(const std::function<bool()> &done, int max = 600);
    bool wait_for_text(const std::string &utf8, int max = 600);
    // One raw key event (Allegro key, REL for a release), then a frame to deliver it.
    void key_event(int raw);
    void press(int key);              // press and release
    // Each character as the French keyboard types it ("\n" Entrée, "\b" Backspace).
    void type(const std::string &utf8);

    // The bytes that `source` assembles to (ostra.inc may be INCLUDEd), written into memory.
    void load_program(const std::string &source);
    // The processor goes on at `adr` (the firmware's stack and interrupts as they are).
    void start_at(unsigned adr);

    // Screen text: row r as UTF-8 without trailing blanks ("\xEF\xBF\xBD" where no glyph fits).
    std::string row(int r) const;
    std::string screen() const;       // the 25 rows, each followed by "\n"
    bool screen_has(const std::string &utf8) const;
    std::vector<std::string> rows() const;
};

// The bytes `source` assembles to (ostra.inc may be INCLUDEd), from `base`, `size` of them
// (0xFF where nothing is): a medium's contents.
std::vector<uint8_t> assembled(const std::string &source, unsigned base, unsigned size);
// The firmware's glyph of a Latin-1 character (8 point bytes), read from the loaded image.
std::vector<uint8_t> firmware_glyph(uint8_t c);
std::vector<uint8_t> firmware_cursor();
// UTF-8 text to ISO 8859-1 and back (the screen's characters as the tests name them).
std::string latin1(const std::string &utf8);
std::string utf8(const std::string &latin1);
// UTF-8 text as GETC gives it and PUTC takes it: an accented letter as $16, accent, letter.
std::string to8_codes(const std::string &utf8);

}  // namespace ostra::test
