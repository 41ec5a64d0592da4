// MC6809E processor state: registers, deferred condition codes, dispatch tables and the
// memory accesses that every instruction handler uses.
#pragma once
#include <cstdint>

#include "base/state_fields.h"
#include "core/memory.h"
#include "hw/io.h"

namespace ostra {

// The processor's state, whole: the register file, the deferred condition codes, the
// cycle position within the frame and the wait of CWAI or SYNC. The names below are
// references into it, so that every handler reads and writes the struct directly.
struct Cpu {
    // Registers; only the low 8 or 16 bits carry the value. D is a working copy of A:B that
    // handlers rebuild before reading it.
    unsigned A, B, D, X, Y, U, S, PC, DP, CC;
    unsigned m;  // last byte fetched: the opcode on entry to a handler, then postbytes
    unsigned M;  // effective address of the current memory operand
    // Deferred condition codes: instructions store these, getcc() assembles the CC byte.
    //   C = bit 8 of res, Z = (res & 0xFF) == 0, N = bit 7 of sign,
    //   V = bit 7 of ~(m1 ^ m2) & (m1 ^ ovfl), H = bit 4 of (h1 & 15) + (h2 & 15),
    //   E, F, I held literally in ccrest.
    int res, m1, m2, sign, ovfl, h1, h2, ccrest;
    uint32_t cl;  // cycle counter within the current frame
    // The processor's waits: while `wait` is non-zero no instruction runs, but the frame loop
    // keeps its lines, beam bits and the timer, so time passes. CWAI has stacked the whole
    // state and waits for an interrupt it accepts; SYNC waits for any interrupt request,
    // masked or not. The wait lasts across frames until an interrupt ends it (or a reset);
    // the halt of HCF until a reset.
    int wait;

    template <class F>
    constexpr void visit(F &&f) {
        f("A", A), f("B", B), f("D", D), f("X", X), f("Y", Y), f("U", U), f("S", S);
        f("PC", PC), f("DP", DP), f("CC", CC), f("m", m), f("M", M);
        f("res", res), f("m1", m1), f("m2", m2), f("sign", sign), f("ovfl", ovfl);
        f("h1", h1), f("h2", h2), f("ccrest", ccrest), f("cl", cl), f("wait", wait);
    }
};
STATE_LISTS_EVERY_MEMBER(Cpu);

extern Cpu cpu;
inline unsigned &A = cpu.A, &B = cpu.B, &D = cpu.D, &X = cpu.X, &Y = cpu.Y, &U = cpu.U, &S = cpu.S;
inline unsigned &PC = cpu.PC, &DP = cpu.DP, &CC = cpu.CC, &m = cpu.m, &M = cpu.M;
inline int &res = cpu.res, &m1 = cpu.m1, &m2 = cpu.m2, &sign = cpu.sign, &ovfl = cpu.ovfl;
inline int &h1 = cpu.h1, &h2 = cpu.h2, &ccrest = cpu.ccrest;
inline uint32_t &cl = cpu.cl;
inline int &wait = cpu.wait;
constexpr int WAIT_CWAI = -1;
constexpr int WAIT_SYNC = 1;
constexpr int WAIT_HALT = 2;  // HCF: nothing but a reset starts the processor again
// The cycle that the running instruction loop stops at (core/step.h), and the cycle from
// which the frame loop attends to the machine's events (the timer's time-outs, the IRQ line)
// before its next stretch: the cycle at which the timer next raises IRQ. An instruction that
// starts a wait, or changes what the frame loop schedules (the timer, the IRQ line against the
// I mask), sets both to 0: the loop ends after it, and the frame loop attends at once (it asks
// so itself when a key or pointer event may have come). The loop's, not the machine's: a state
// never holds either.
extern uint32_t run_limit;
extern uint32_t attend_at;
// The cycle at which the gate array's line bit (bit 5 of 0xE7E7, set over the 40 cycles of a
// line's picture) next changes while the frame loop runs a span of lines, UINT32_MAX outside
// one. The instruction loops make the change themselves, through beam_reached, at the first
// instruction boundary at or past that cycle, as the frame loop would between two stretches;
// the change reads and writes nothing of the processor.
extern uint32_t beam_at;
void beam_reached(uint32_t now);

using handler = void (*)();
extern handler PFONCT[256];    // page 0
// Set while PFONCT's entries are not the handlers themselves (the trace puts its own in front
// of them): the frame loop then runs every instruction through the table.
extern bool dispatch_table_swapped;
extern handler PFONCTS[256];   // page 2, after 0x10
extern handler PFONCTSS[256];  // page 3, after 0x11
// Indexed postbytes: each forms the effective address in M, consuming its offset bytes and
// extra cycles, and returns it.
using index_handler = unsigned (*)();
extern index_handler INDEX[256];
extern unsigned *exreg[16];    // EXG/TFR register codes; null: D (0), CC (0xA), none (others)

int getcc();
void setcc(int i);

void setup_6809();
void setup_index();
void CODE10xx();
void CODE11xx();
void IRQ();

// Memory accesses of the processor; the instruction's own bytes are fetched below.
// The big-endian word in two cells, each taken to its low 8 bits.
inline unsigned word_of(const cell *p) { return (p[0] & 0xFF) << 8 | (p[1] & 0xFF); }
// Big-endian 16-bit read through the page table, with no side effects; both bytes from one
// page unless the word straddles a page end.
inline int load16(unsigned a) {
    if ((a & 0xFFF) != 0xFFF) return word_of(&MAPPER[(a >> 12) & 0xF][a & 0xFFF]);
    return (load8(a) << 8) | load8(a + 1);
}
// The processor's reads (read8, read16 in cpu/fetch.inc): through the page table, but for the
// MC6846's registers, whose reads act on the chip (hw/io.h). Page 0xE, which holds them, is
// read out of line.
int read8_page_e(unsigned a);
// A word byte by byte, high byte first as the processor reads them.
[[gnu::noinline]] int read16_bytes(unsigned a);
// The offsets of a page at which a word lies whole in it and is read straight: none in page 0xE.
inline constexpr uint16_t STRAIGHT_WORDS[16] = {0xFFF, 0xFFF, 0xFFF, 0xFFF, 0xFFF, 0xFFF, 0xFFF, 0xFFF,
                                                0xFFF, 0xFFF, 0xFFF, 0xFFF, 0xFFF, 0xFFF, 0, 0xFFF};
// Byte write: the pages of plain RAM (PLAIN_PAGE, core/memory.h), which carry almost every
// write a program makes, are stored straight; every other page takes the guarded path, video
// pages to fdraw and the rest to map8 (store8_routed).
void store8_routed(unsigned a, unsigned v);
// The part of the guarded path that needs nothing of the processor: a write into a page
// flagged as video memory that stores (drawn when it is on the screen). False, with nothing
// done, for a write that goes to map8 (the I/O page, the ROM bank select, ROM).
bool store8_unguarded(unsigned a, unsigned v);
inline void store8(unsigned a, unsigned v) {
    if (cell *p = PLAIN_PAGE[(a >> 12) & 0xF])
        p[a & 0xFFF] = v & 0xFF;
    else
        store8_routed(a, v);
}
// High byte first, as the processor writes it. A word in one page of plain RAM is stored in
// one go; one that leaves plain RAM or straddles a page end is written byte by byte, out of
// line.
void store16_routed(unsigned a, unsigned v);
// A word into one page of video memory on the screen, drawn in one go; false, with nothing
// done, for any other word.
bool store16_unguarded(unsigned a, unsigned v);
inline bool store_plain_word(unsigned a, unsigned v) {
    cell *p = PLAIN_PAGE[(a >> 12) & 0xF];
    if (!p || (a & 0xFFF) == 0xFFF) return false;
    p += a & 0xFFF;
    p[0] = (v >> 8) & 0xFF;
    p[1] = v & 0xFF;
    return true;
}
inline void store16(unsigned a, unsigned v) {
    if (!store_plain_word(a, v)) store16_routed(a, v);
}

// Instruction fetch through the page that holds the instruction (fetch_page, core/memory.h).
// The instruction step makes it the page of PC before the opcode is read; an instruction has
// at most five bytes (prefix, opcode, postbyte, 16-bit offset), so every byte of one that
// starts five bytes or more before the end of its page lies in that page. One that starts in
// the last four bytes is read from a copy of its five bytes taken through the page table, laid
// out at the same offsets, so that no fetch looks for the end of a page. The instruction's own
// writes come after its fetches: the copy holds what the bytes are when they are read.
constexpr unsigned LONGEST_INSTRUCTION = 5;
void look_up_fetch_page(unsigned pc);
// The opcode when PC is known to lie in the span of `page` (the loop's straight stretch).
inline unsigned fetch_opcode_in_page(const FetchPage &page) {
    const unsigned pc = PC;
    PC = pc + 1;
    return page.at(pc) & 0xFF;
}
// The opcode: the first byte of the instruction at PC, through its page.
inline unsigned fetch_opcode() {
    if (PC - fetch_page.first >= fetch_page.span) look_up_fetch_page(PC);
    return fetch_opcode_in_page(fetch_page);
}

// Something outside the processor runs (a ROM hook, a chip's read): on `cpu` the state it
// sees is already where it looks.
template <class F>
inline void call_out(F f) {
    f();
}

// The processor's own steps on its state (fetch, jumps, reads, waits, flag tests), written
// once for the handlers on `cpu` and for the instruction loop that holds the state in locals.
#include "cpu/fetch.inc"

}  // namespace ostra
