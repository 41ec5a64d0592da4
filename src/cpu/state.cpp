// Register file, deferred condition codes, the page that instructions are fetched from, and
// the processor's byte and word writes.
#include "cpu/cpu.h"

#include "hw/io.h"
#include "hw/video.h"

namespace ostra {

Cpu cpu;
uint32_t run_limit;
uint32_t attend_at;
unsigned *exreg[16];

void look_up_fetch_page(unsigned pc) {
    const unsigned offset = pc & 0xFFF;
    if (offset <= 0x1000 - LONGEST_INSTRUCTION) {
        fetch_page.point_at(MAPPER[(pc >> 12) & 0xF], pc - offset);
        fetch_page.span = 0x1000 - LONGEST_INSTRUCTION + 1;
        return;
    }
    // The bytes past the end of the page lie at offsets 0x1000 and up, as if the page went on.
    static cell across[0x1000 + LONGEST_INSTRUCTION];
    for (unsigned i = 0; i < LONGEST_INSTRUCTION; i++) across[offset + i] = load8(pc + i);
    fetch_page.point_at(across, pc - offset);
    fetch_page.span = 0;  // for this one instruction
}

int read8_page_e(unsigned a) {
    if (reads_mc6846(a)) return read_mc6846(a);
    return load8(a);
}

int read16_bytes(unsigned a) { return (read8(a) << 8) | read8(a + 1); }

// getcc and setcc, shared with the instruction loop.
#include "cpu/condition_codes.inc"

namespace {

// Pages 4 and 5 always show RAM bank 0, which is on the screen only while it is the
// displayed bank; the other flagged pages show the displayed bank itself.
bool drawn_page(unsigned page) { return (page != 4 && page != 5) || displayed_bank() == 0; }

// Out of line, so that the word's own path needs no registers kept across calls.
[[gnu::noinline]] void store16_bytes(unsigned a, unsigned v) {
    store8_routed(a, v >> 8);
    store8_routed(a + 1, v);
}

}  // namespace

// The drawing path stores only where the guarded write would: RAM shown there but write
// protected keeps its byte (and the picture). A flagged page that is not on the screen stores
// the byte and redraws nothing, since the picture shows another bank.
bool store8_unguarded(unsigned a, unsigned v) {
    a &= 0xFFFF;
    const unsigned page = a >> 12;
    if (!IS_VRAM[page] || !stores_writes(page)) return false;
    if (drawn_page(page))
        fdraw(a, v & 0xFF);
    else
        MAPPER[page][a & 0xFFF] = v & 0xFF;
    return true;
}

void store8_routed(unsigned a, unsigned v) {
    if (!store8_unguarded(a, v)) map8(a & 0xFFFF, v & 0xFF);
}

// A word into one page of video memory on the screen is drawn in one go.
bool store16_unguarded(unsigned a, unsigned v) {
    a &= 0xFFFF;
    const unsigned page = a >> 12;
    if ((a & 0xFFF) == 0xFFF || !IS_VRAM[page] || !stores_writes(page) || !drawn_page(page)) return false;
    fdraw_word(&MAPPER[page][a & 0xFFF], a, v);
    return true;
}

void store16_routed(unsigned a, unsigned v) {
    if (!store16_unguarded(a, v)) store16_bytes(a, v);
}

}  // namespace ostra
