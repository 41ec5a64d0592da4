// The firmware's machine-code monitor, worked from the keyboard: each case types its command
// lines at the prompt and compares the screen's transcript and the memory it names; a line it
// cannot read changes nothing.
#include <string>
#include <utility>
#include <vector>

#include "core/memory.h"
#include "firmware_machine.h"
#include "sap_image.h"

namespace ostra::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Memory = std::vector<std::pair<unsigned, Bytes>>;  // address, bytes from there

// A program for G: known registers, then RTS (or SWI in its place).
const Bytes REGISTERS = {0x86, 0x12, 0xC6, 0x34, 0x8E, 0x56, 0x78, 0x10, 0x8E, 0x9A, 0xBC,
                         0xCE, 0xDE, 0xF0, 0x1C, 0x00, 0x1A, 0x05, 0x39};
// Takes its argument by value, so REGISTERS itself keeps its RTS. Only the last byte changes,
// which leaves the registers loaded the same way under both endings.
Bytes with_swi(Bytes b) {
    b.back() = 0x3F;
    return b;
}
// Four bytes with a guard on each side, 0x55 at 6FFF and 0x66 at 7004, so a command that runs one
// byte past either end of 7000-7003 is caught.
const Memory SAMPLE = {{0x7000, {0x11, 0x22, 0x33, 0x44}}, {0x6FFF, {0x55}}, {0x7004, {0x66}}};
const char *BAD = "Commande incorrecte.";

// One session on a freshly started machine. The `after` list is checked only at the addresses it
// names, and left empty it checks no memory at all.
struct MonitorCase {
    const char *name;
    Memory before;
    std::vector<std::string> typed;
    std::vector<std::string> transcript;  // from the first prompt, as the screen shows it
    Memory after = {};
};

// A full dump line puts its characters at column 29: 4 for the address, 8 x 3 for the bytes, 1
// space. Three bytes end at column 13, hence 16 spaces; four end at 16, hence the 13 of the
// wrapping case.
const std::string PAD16(16, ' ');

const MonitorCase CASES[] = {
    {"D with a count: hex and characters",
     {{0x7000, {'B', 'o', 'n', 'j', 'o', 'u', 'r', ',', ' ', 'T', 'O', '8', ' ', '!', 0x00, 0xFF}}},
     {"d 7000 10\n"},
     {"> d 7000 10", "7000 42 6F 6E 6A 6F 75 72 2C Bonjour,", "7008 20 54 4F 38 20 21 00 FF  TO8 !..", ">"}},
    {"D of fewer bytes than a line", {{0x7000, {'A', 'B', 'C'}}}, {"D 7000 3\n"},
     {"> D 7000 3", "7000 41 42 43" + PAD16 + "ABC", ">"}},
    {"D wraps past FFFF (to ROM bank 0's name)", {{0xFFFE, {0xE0, 0x56}}}, {"d fffe 4\n"},
     {"> d fffe 4", "FFFE E0 56 4F 73" + std::string(13, ' ') + ".VOs", ">"}},
    {"lines it cannot read", SAMPLE,
     {"d 12345\n", "d 70g0\n", "d 7000 0\n", "f 7000 7003 100\n", "f 7003 7000 aa\n", "z\n", "m\n", "r 1\n"},
     {"> d 12345", BAD, "> d 70g0", BAD, "> d 7000 0", BAD, "> f 7000 7003 100", BAD, "> f 7003 7000 aa", BAD,
      "> z", BAD, "> m", BAD, "> r 1", BAD, ">"},
     SAMPLE},
    {"F fills from to, both included", SAMPLE, {"f 7000 7003 aa\n"}, {"> f 7000 7003 aa", ">"},
     {{0x6FFF, {0x55}}, {0x7000, {0xAA, 0xAA, 0xAA, 0xAA}}, {0x7004, {0x66}}}},
    {"M and F refuse the system's RAM and the start screen's ($6000-$61FF)", {{0x9F00, {0x77}}, {0x5F80, {0x88}}},
     {"f 9f00 9f00 0\n", "f 5f80 6000 0\n", "m 61ff\n", "1\n"},
     {"> f 9f00 9f00 0", "> f 5f80 6000 0", "Zone réservée au micrologiciel.", "> m 61ff", "61FF 00 1",
      "Zone réservée au micrologiciel.", ">"},
     {{0x9F00, {0x00}}, {0x5F80, {0x88}}}},
    {"M: a new value, then space to go on, Entrée to end", SAMPLE, {"m 7000\n", "12 34 5\n"},
     {"> m 7000", "7000 11 12", "7001 22 34", "7002 33 5", ">"}, {{0x7000, {0x12, 0x34, 0x05, 0x44}}}},
    {"M: space keeps the byte", SAMPLE, {"m 7000\n", "  \n"}, {"> m 7000", "7000 11", "7001 22", "7002 33", ">"},
     SAMPLE},
    {"M: Backspace takes a digit back", SAMPLE, {"m 7000\n", "1\b2f\n"}, {"> m 7000", "7000 11 2F", ">"},
     {{0x7000, {0x2F, 0x22}}}},
    {"G, then R: the registers it returned with", {{0x7000, REGISTERS}}, {"g 7000\n", "r\n"},
     {"> g 7000", "A=12 B=34 X=5678 Y=9ABC", "U=DEF0 S=60CC DP=00 CC=05", "> r", "A=12 B=34 X=5678 Y=9ABC",
      "U=DEF0 S=60CC DP=00 CC=05", ">"}},
    {"SWI stops a program that G called into the monitor", {{0x7000, with_swi(REGISTERS)}}, {"g 7000\n"},
     {"> g 7000", "Arrêt (SWI) en 7013", "A=12 B=34 X=5678 Y=9ABC", "U=DEF0 S=60C8 DP=00 CC=85", ">"}},
    {"? lists the commands", {}, {"?\n"},
     {"> ?", "D adr [n]    afficher n octets", "M adr        modifier : hexa, espace,",
      "             Entrée pour finir", "F de à octet remplir", "G adr        appeler un programme",
      "R            registres au retour", "B            démarrer la disquette", "Q            revenir au menu",
      "?            cette aide", ">"}},
    {"B with no disk", {}, {"b\n"}, {"> b", "Pas de disquette dans le lecteur 0.", ">"}},
};

// Writes straight into the mapped pages, and the masks wrap an address past FFFF round to 0000.
void poke(const Memory &m) {
    for (const auto &[adr, bytes] : m)
        for (size_t i = 0; i < bytes.size(); i++) MAPPER[(adr + i) >> 12 & 0xF][(adr + i) & 0xFFF] = bytes[i];
}

struct FirmwareMonitor : FirmwareMachine {
    // The start screen takes & for its entry 1. A failed ASSERT here returns from this helper
    // alone, not from the test that called it.
    void enter_monitor() {
        type("&");
        ASSERT_TRUE(wait_for_text("Moniteur Ostra. Tapez ? pour l'aide.\n>\n")) << screen();
    }
    // The rows from the first prompt to the last one written.
    std::vector<std::string> transcript() const {
        std::vector<std::string> all = rows();
        while (!all.empty() && all.back().empty()) all.pop_back();
        // Row 0 holds the banner and is dropped. This holds only while nothing has scrolled: the
        // longest case writes 17 rows under the banner, out of 25.
        return std::vector<std::string>(all.begin() + 1, all.end());
    }
    // A row with a command echoed on it, such as "> r", does not count: the last row in use must
    // be the bare prompt, which means the previous command has finished.
    bool at_prompt() const {
        const std::vector<std::string> all = rows();
        int last = 24;
        while (last > 0 && all[last].empty()) last--;
        return all[last] == ">";
    }
};

TEST_F(FirmwareMonitor, CommandsShowAndChangeWhatTheyName) {
    for (const MonitorCase &c : CASES) {
        SCOPED_TRACE(c.name);
        power_on();
        enter_monitor();
        // Poked once the monitor is up, so that nothing done during start-up can overwrite the
        // bytes of the case.
        poke(c.before);
        for (const std::string &line : c.typed) type(line);
        // A case that never gets back to the prompt ends the whole test here, while a wrong
        // transcript or byte below lets the remaining cases run.
        ASSERT_TRUE(run_until([&] { return at_prompt(); }, 100)) << screen();
        EXPECT_EQ(transcript(), c.transcript);
        for (const auto &[adr, bytes] : c.after)
            for (size_t i = 0; i < bytes.size(); i++) EXPECT_EQ(load8(adr + i), bytes[i]) << std::hex << adr + i;
    }
}

TEST_F(FirmwareMonitor, QuitGoesBackToTheStartScreen) {
    enter_monitor();
    type("q\n");
    EXPECT_TRUE(wait_for_text(" 1  Moniteur en langage machine"));
}

}  // namespace
}  // namespace ostra::test
