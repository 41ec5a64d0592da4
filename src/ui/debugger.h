// The integrated debugger: listing, register and I/O views, single step, step over and a
// breakpoint.
#pragma once
#include <string>

#include "core/breakpoint.h"
#include "cpu/cpu.h"

namespace ostra {

void debugger();     // opens the debugger; returns when it is closed
extern void (*open_debugger)();  // what F10 and a breakpoint open: debugger, or a test's probe

// Texts of the debugger screen.
constexpr int BREAKPOINT_STR = 25;
constexpr int DISASS_BOX = 4801;
constexpr int REGISTERS_BOX = 2401;
constexpr int TEXT_BOX = 65536;
extern char breakpoint_str[BREAKPOINT_STR];  // the address field
extern char disass_box[DISASS_BOX];          // 20 instructions from PC
extern char registers_box[REGISTERS_BOX];    // PC
extern char *periph_box;                     // gate array and MC6846 registers, disk CRCs
extern char *log_box;                        // processor state after each refresh
constexpr int KEYS_BOX = 512;
extern char keys_box[KEYS_BOX];              // the breakpoint and the command keys
extern const char debugger_help[];           // the Help menu's text: keys and commands

void disass_debugger();
void regs_debugger();
void periph_debugger();
void DisplayHardRegisters(char *str);  // appends the I/O registers and the disk CRCs
void log_processor_state(char *str);   // replaces str by every register, the flags and cl
void keys_debugger();                  // the breakpoint set (or none) and the command keys
void refresh_views();                  // listing, registers, I/O registers, the log, the keys

// The address field read as a hexadecimal address 0..FFFF; false when it holds none.
bool parse_address(const char *field, unsigned *adr);
// Which bank and cell the page table maps adr to, and the byte there: two lines of text.
std::string mapping_of(unsigned adr);
std::string byte_at(unsigned adr);

// Host keys that step over and the screen preview poll. Allegro's key array unless a test
// puts its own answer in.
enum class HeldKey { space, escape };
extern bool (*key_held)(HeldKey);
// Empties the host's key buffer, so that the Space or Escape that stopped a step over does
// not reach the dialog as well (Escape would close the debugger).
void forget_typed_keys();

// Dialog callbacks; each answers 2 (redraw and go on) or 1 (close the debugger).
int step();
int stepover();
int tobreak();
int tobreaknoconfirm();
int clear_breakpoint();
int show_help();
int quit();
int preview();
int clear_log();
int call_memory_explorer_mmu();
int info_address_mmu();

}  // namespace ostra
