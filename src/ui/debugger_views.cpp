// The debugger's texts (listing, registers, I/O registers, processor state, page table) and
// its steps. Nothing here draws: the dialog shows these texts.
#include <cctype>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include "core/host.h"
#include "core/step.h"
#include "hw/disk.h"
#include "hw/io.h"
#include "ui/debugger.h"
#include "ui/disassembler.h"

namespace ostra {

char breakpoint_str[BREAKPOINT_STR];
char disass_box[DISASS_BOX];
char registers_box[REGISTERS_BOX];
char keys_box[KEYS_BOX];

const char debugger_help[] =
    "Touches et commandes du débogueur\n"
    "\n"
    "F7   pas à pas : une instruction\n"
    "F8   pas à pas principal : jusqu'à l'instruction\n"
    "     qui suit un appel (Espace ou Échap tenu\n"
    "     l'arrête)\n"
    "G    aller : jusqu'à ce que PC atteigne l'adresse\n"
    "     du champ, le point d'arrêt\n"
    "R    effacer le point d'arrêt\n"
    "P    où la page mène l'adresse du champ\n"
    "M    la mémoire : voir et changer les octets\n"
    "L    vider la boîte du journal\n"
    "Échap  fermer le débogueur, le TO8 repart\n"
    "\n"
    "Le champ prend des chiffres hexadécimaux (0 à\n"
    "FFFF) ; les touches marchent où que soit le\n"
    "curseur. Repartir du point d'arrêt exécute\n"
    "d'abord son instruction. Commands > Go to\n"
    "breakpoint demande avant de partir.\n";

namespace {

char periph_text[TEXT_BOX];
char log_text[TEXT_BOX];

constexpr int LISTING_LINES = 20;
constexpr unsigned STEPOVER_WINDOW = 4;  // a subroutine call is at most four bytes long

// Appends a formatted text to a box of TEXT_BOX characters. The compiler checks each call's
// format against its arguments.
[[gnu::format(printf, 3, 4)]] void append(char *box, size_t size, const char *format, ...) {
    // The length is measured again on each call, so successive calls continue one text. Once only
    // the terminator fits, nothing more is added; a text that is too long is cut by vsnprintf,
    // which still terminates the box.
    const size_t used = std::strlen(box);
    if (used + 1 >= size) return;
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(box + used, size - used, format, args);
    va_end(args);
}

// One instruction exactly as the frame loop runs it, without interrupts, timing or
// breakpoint check.
void execute_one() { execute_instruction(); }

// The pointers may belong to unrelated arrays, where the built-in < gives no dependable order;
// std::less and std::greater_equal order them all.
bool within(const cell *p, const cell *bank, int cells) {
    return std::greater_equal<const cell *>()(p, bank) && std::less<const cell *>()(p, bank + cells);
}

}  // namespace

char *periph_box = periph_text;
char *log_box = log_text;

void disass_debugger() {
    disass_box[0] = '\0';
    // The listing walks its own cursor, so PC stays put. desass2 moves P_PC past each instruction,
    // operands included, and the next line starts there.
    P_PC = PC & 0xFFFF;
    for (int i = 0; i < LISTING_LINES; i++) {
        log_box[0] = '\0';
        desass2(disass_box);
        std::strcat(disass_box, "\n");
    }
}

void regs_debugger() { std::snprintf(registers_box, REGISTERS_BOX, "PC=%02x\n", PC & 0xFFFF); }

void periph_debugger() {
    // DisplayHardRegisters only appends, so without this each refresh would add another copy.
    periph_box[0] = '\0';
    DisplayHardRegisters(periph_box);
}

void DisplayHardRegisters(char *str) {
    append(str, TEXT_BOX, "GATE MODE PAGE\n");
    append(str, TEXT_BOX, "E7E5=%02X\nE7E6=%02X\nE7E7=%02X\n", GE7E5, GE7E6, GE7E7);
    append(str, TEXT_BOX, "GATE VIDEO\n");
    append(str, TEXT_BOX, "E7DA=%02X\nE7DB=%02X\nE7DC=%02X\nE7DD=%02X\n", GE7DA, GE7DB, GE7DC, GE7DD);
    append(str, TEXT_BOX, "6846\n");
    append(str, TEXT_BOX, "E7C0=%02X\nE7C1=%02X\nE7C2=%02X\nE7C3=%02X\n", port0, CRC, mirrored(0xE7C2), PRC);
    append(str, TEXT_BOX, "E7C4=%02X\nE7C5=%02X\nE7C6=%02X\nE7C7=%02X\n", mirrored(0xE7C4), mirrored(0xE7C5),
           mirrored(0xE7C6), mirrored(0xE7C7));
    append(str, TEXT_BOX, "crc=%08x\ncrc2=%8x\n", static_cast<unsigned>(crc), static_cast<unsigned>(crc2));
}

void log_processor_state(char *str) {
    // The flags are taken from one CC byte, E in bit 7 down to C in bit 0: CC=84 shows E=1 and
    // Z=1, the others 0.
    const int cc = getcc();
    std::snprintf(str, TEXT_BOX,
                  "A=%02X B=%02X D=%04X\n"
                  "X=%04X Y=%04X U=%04X S=%04X\n"
                  "PC=%04X DP=%02X\n"
                  "CC=%02X E=%d F=%d H=%d I=%d N=%d Z=%d V=%d C=%d\n"
                  "cycles=%u\n",
                  A & 0xFF, B & 0xFF, ((A & 0xFF) << 8) | (B & 0xFF), X & 0xFFFF, Y & 0xFFFF, U & 0xFFFF,
                  S & 0xFFFF, PC & 0xFFFF, DP & 0xFF, cc & 0xFF, (cc >> 7) & 1, (cc >> 6) & 1, (cc >> 5) & 1,
                  (cc >> 4) & 1, (cc >> 3) & 1, (cc >> 2) & 1, (cc >> 1) & 1, cc & 1, static_cast<unsigned>(cl));
}

void keys_debugger() {
    char set[24] = "aucun";
    if (bkpt_pc >= 0) std::snprintf(set, sizeof set, "%04X", bkpt_pc & 0xFFFF);
    std::snprintf(keys_box, KEYS_BOX,
                  "Point d'arrêt : %s\n"
                  "F7 pas   F8 pas principal   Échap retour au TO8\n"
                  "G  aller à l'adresse du champ (point d'arrêt)\n"
                  "R  effacer le point d'arrêt   L  vider le journal\n"
                  "P  où mène l'adresse du champ   M  la mémoire\n",
                  set);
}

void refresh_views() {
    // The listing must come before the log: disass_debugger empties log_box, which would wipe a
    // processor state written earlier.
    disass_debugger();
    regs_debugger();
    periph_debugger();
    log_processor_state(log_box);
    keys_debugger();
}

bool parse_address(const char *field, unsigned *adr) {
    while (std::isspace(static_cast<unsigned char>(*field))) field++;
    if (field[0] == '0' && (field[1] == 'x' || field[1] == 'X')) field += 2;
    // Refuses an empty field, a lone "0x" and a sign, which strtoul would accept: "-1" stops here.
    if (!std::isxdigit(static_cast<unsigned char>(*field))) return false;
    char *end;
    const unsigned long v = std::strtoul(field, &end, 16);
    while (std::isspace(static_cast<unsigned char>(*end))) end++;
    // Text after the digits is refused, and so is 10000 or more. A number too long for strtoul
    // comes back as its maximum and fails the same test; *adr is then left untouched.
    if (*end != '\0' || v > 0xFFFF) return false;
    *adr = static_cast<unsigned>(v);
    return true;
}

std::string mapping_of(unsigned adr) {
    adr &= 0xFFFF;
    const cell *p = MAPPER[adr >> 12] + (adr & 0xFFF);
    struct Bank {
        const char *name;
        cell *const *banks;
        int count, cells;
    };
    const Bank families[] = {
        {"banque ROM", ROM, 4, BANK_CELLS},
        {"banque RAM", RAM, 32, BANK_CELLS},
        {"banque de la cartouche", &EXT, 1, BANK_CELLS},
        {"banque du moniteur", MON, 2, MON_CELLS},
    };
    char line[80];
    for (const Bank &f : families) {
        for (int b = 0; b < f.count; b++) {
            if (!f.banks[b] || !within(p, f.banks[b], f.cells)) continue;
            const long at = p - f.banks[b];
            if (f.count == 1) {
                std::snprintf(line, sizeof line, "%04X : %s, case %04lX", adr, f.name, at);
            } else {
                std::snprintf(line, sizeof line, "%04X : %s %d, case %04lX", adr, f.name, b, at);
            }
            return line;
        }
    }
    std::snprintf(line, sizeof line, "%04X : aucune banque", adr);
    return line;
}

std::string byte_at(unsigned adr) {
    char line[32];
    std::snprintf(line, sizeof line, "octet %02X", load8(adr & 0xFFFF));
    return line;
}

int step() {
    execute_one();
    refresh_views();
    return 2;
}

int stepover() {
    const unsigned start = PC & 0xFFFF;
    for (;;) {
        execute_one();
        // The instruction after a call of up to four bytes ends it; so do a held key and the
        // end of the run (the window's close button).
        const unsigned ahead = (PC - start) & 0xFFFF;
        // With a three-byte call at 6000, a subroutine at 7000 gives 1000 and the run goes on; the
        // return to 6003 gives 3 and ends it. The mask keeps this right across FFFF: from FFFE to
        // 0001 is also 3. A jump to itself gives 0 and runs until stopped otherwise.
        if (ahead >= 1 && ahead <= STEPOVER_WINDOW) break;
        if (key_held(HeldKey::space) || key_held(HeldKey::escape) || pending_quit() >= 0) break;
    }
    while (key_held(HeldKey::escape)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Emptied only after Escape is released, as a key still down could type again.
    forget_typed_keys();
    refresh_views();
    return 2;
}

int clear_breakpoint() {
    bkpt_pc = -1;
    // Only this text shows the breakpoint, so the other views need no rebuilding.
    keys_debugger();
    return 2;
}

int quit() { return 1; }

int clear_log() {
    // The log stays empty until the next refresh_views writes the processor state again.
    log_box[0] = '\0';
    return 2;
}

}  // namespace ostra
