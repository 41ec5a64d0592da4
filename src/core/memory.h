// TO8 memory: 4 ROM banks, 32 RAM banks, the cartridge bank and 2 monitor banks, seen by the
// processor through a table of sixteen 4 KB pages.
#pragma once
#include <cstdint>

#include "base/state_fields.h"

namespace ostra {

// One emulated byte: writers store 0..255, readers take the low 8 bits.
using cell = uint32_t;

constexpr int BANK_CELLS = 16384;     // ROM, RAM and cartridge banks
constexpr int MON_CELLS = 8192;       // monitor banks

extern cell *ROM[4];                  // cartridge-space ROM banks 0..3
extern cell *RAM[32];                 // RAM banks 0..31 (0..3 displayable)
extern cell *EXT;                     // the cartridge (MEMO7) bank
extern cell *MON[2];                  // monitor banks, seen at 0xE000-0xFFFF

// The page table and the page flags as the banking registers set them. A save state writes
// each page as the bank and quarter it shows, never the pointer.
struct PageTable {
    cell *MAPPER[16];  // page p -> cell holding address p*4096

    template <class F>
    constexpr void visit(F &&f) { f("MAPPER", MAPPER); }
};
struct PageFlags {
    int IS_VRAM[16];   // non-zero: the page shows the displayed video bank
    int baROM;         // ROM bank last selected for the cartridge space

    template <class F>
    constexpr void visit(F &&f) { f("IS_VRAM", IS_VRAM), f("baROM", baROM); }
};
STATE_LISTS_EVERY_MEMBER(PageTable);
STATE_LISTS_EVERY_MEMBER(PageFlags);

extern PageTable memory_map;
extern PageFlags page_flags;
inline cell *(&MAPPER)[16] = memory_map.MAPPER;

// The cells of each page that the processor's writes store into straight: pages 4-13 while
// they do not show the displayed bank (plain RAM); null for every other page (ROM and the
// cartridge space, video memory on the screen, the monitor and I/O page), whose writes take
// the guarded path. Derived from the page table and the page flags, never saved:
// find_plain_pages() makes it again after every change of either.
extern cell *PLAIN_PAGE[16];
void find_plain_pages();
inline int (&IS_VRAM)[16] = page_flags.IS_VRAM;
inline int &baROM = page_flags.baROM;

// Allocates every bank once (with one line per bank on standard output when telling), then
// sets the power-on page table.
void setup_mem(bool tell = true);
// The power-on page table and page flags alone (setup_mem's last step).
void reset_page_table();

// Whether a page-table entry points into a bank of 16 KiB.
inline bool within_bank(const cell *page, const cell *bank) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(page), first = reinterpret_cast<uintptr_t>(bank);
    return at >= first && at < first + BANK_CELLS * sizeof(cell);
}
// Whether page p (0-3) shows the cartridge, or the cartridge or an internal ROM bank, whatever
// the registers that mapped it say: such a page is never written.
inline bool shows_cartridge(unsigned p) { return within_bank(MAPPER[p], EXT); }
inline bool shows_rom(unsigned p) {
    return shows_cartridge(p) || within_bank(MAPPER[p], ROM[0]) || within_bank(MAPPER[p], ROM[1]) ||
           within_bank(MAPPER[p], ROM[2]) || within_bank(MAPPER[p], ROM[3]);
}

// Byte read through the page table; no side effects.
inline int load8(unsigned ADR) {
    return MAPPER[(ADR >> 12) & 0xF][ADR & 0xFFF] & 0xFF;
}
// Guarded byte write: I/O page, bank select, write-enabled cartridge RAM, ROM protection.
void map8(unsigned ADR, unsigned OP);

// The video page flags of the pages that show a RAM bank the gate array may display: the
// banked windows (pages 0-3 and 10-13) and RAM bank 1, always at 0x6000-0x9FFF (pages 6-9),
// set while a page shows the displayed bank (0xE7DD bits 6-7). Every path that maps a bank
// there, or displays another, calls it.
void flag_video_pages();

// The page that the processor fetches its instructions from: the cells of the page that
// holds PC, looked up in the page table when PC enters the page and kept while PC stays in
// it, so that the opcode and operand fetches index one pointer with PC itself. Instructions
// that start at first .. first + span - 1 are read from it; span is 0 while none is looked up.
// It is derived from the page table, never saved: every change of the page table forgets it.
struct FetchPage {
    // Where the cell of address 0 would lie if the page's cells went down to it: at(PC) is the
    // byte at PC. An address, not a pointer, since it points outside the page's cells.
    uintptr_t origin;
    unsigned first;  // the address of the page's first cell
    unsigned span;
    // The cycle before which the instruction loop runs on without looking at PC. Every
    // instruction takes at least one cycle per byte, so PC going on straight cannot leave the
    // span before then; a jump shortens or ends the stretch (jump_to, cpu/cpu.h), and so does
    // every change of the page table, a wait, and a ROM hook.
    uint32_t straight_until;

    const cell &at(unsigned pc) const {
        return *reinterpret_cast<const cell *>(origin + uintptr_t(pc) * sizeof(cell));
    }
    void point_at(const cell *cells, unsigned address) {
        origin = reinterpret_cast<uintptr_t>(cells) - uintptr_t(address) * sizeof(cell);
        first = address;
    }
};
extern FetchPage fetch_page;
inline void page_table_changed() {
    fetch_page.span = 0;
    fetch_page.straight_until = 0;
}

// Points pages first..first+count-1 at consecutive 4 KB quarters of a bank, from cell `from`.
inline void map_pages(int first, int count, cell *bank, int from = 0) {
    for (int i = 0; i < count; i++) MAPPER[first + i] = bank + from + 0x1000 * i;
    page_table_changed();
    find_plain_pages();
}

}  // namespace ostra
