// The instruction loop with the processor's state in locals: one function that dispatches
// every opcode of the three pages through tables of labels, made from the opcode map's grids
// (cpu/opcode_map.h), to the instruction's body inline. The bodies are the handlers' own: the
// instruction families' .inc files compiled again inside `Registers`, whose members carry the
// names that the handlers on the global `cpu` use (A, PC, cl, res, fetch_page...), so that the
// same text works on locals here. Only the calls out of the processor differ: before a ROM
// hook the whole state is written back to `cpu`, and read again after it, since the hook may
// look at or change anything; a chip's access (a write that reaches map8: the I/O page, the
// ROM bank select, ROM; a read of the MC6846) sees the cycle count, and may end the stretch.
// A write into video memory draws with neither: the drawing reads nothing of the processor.
// The indexed postbytes are labels of their own, from the postbyte grid, shared by every
// indexed opcode: each such opcode jumps to its postbyte's form, which forms the address and
// jumps back to the opcode's body (a copy of the forms in each of the 62 indexed opcodes made
// the function six times as large, and no faster).
#include "cpu/run_loop.h"

#include "core/hooks.h"
#include "core/memory.h"
#include "cpu/cpu.h"
#include "cpu/opcode_map.h"
#include "cpu/stack_bytes.h"
#include "hw/io.h"

namespace ostra {

namespace {

// A call out of the loop: a chip's access, a hook, the drawing of a video store. Marked cold,
// it moves the paths that lead to it out of the loop's way, and the compiler weighs the
// registers it gives the state by the paths of the instructions alone (the cpu benchmark runs
// in 0.94 of the time, a program that draws at every store in 1.07). What it captures is
// values and the loop's own scratch, never the state itself, whose address would then leave
// the loop.
template <class F>
[[gnu::cold, gnu::noinline]] auto out_of_loop(F f) {
    return f();
}

// The processor's state as the loop holds it, with the page it fetches from (its straight
// stretch's end included). A local of the loop whose address is never taken, so that the
// compiler keeps its members in registers.
struct Registers : Cpu {
    FetchPage fetch_page;

    void take() {
        static_cast<Cpu &>(*this) = cpu;
        fetch_page = ostra::fetch_page;
    }
    void give() const {
        cpu = *this;
        ostra::fetch_page.straight_until = fetch_page.straight_until;
    }
    // Something outside the processor runs (a ROM hook), and may look at or change any of its
    // state.
    template <class F>
    void call_out(F f) {
        give();
        out_of_loop(f);
        take();
    }

    // A chip's register is read or written, or a bank switched: the chip looks at the cycle
    // alone, and may end the stretch (a page-table change, the IRQ line or the timer's next
    // interrupt moved: run_limit and the fetch page's straight_until, cpu/cpu.h).
    template <class F>
    void call_chip(F f) {
        ostra::cl = cl;
        ostra::fetch_page.straight_until = fetch_page.straight_until;
        out_of_loop(f);
        fetch_page.straight_until = ostra::fetch_page.straight_until;
    }

    // Writes as cpu/cpu.h's store8 and store16 make them, the guarded path called out.
    void store8(unsigned a, unsigned v) {
        if (cell *p = PLAIN_PAGE[(a >> 12) & 0xF])
            p[a & 0xFFF] = v & 0xFF;
        else if (!out_of_loop([a, v] { return store8_unguarded(a, v); }))
            call_chip([a, v] { map8(a & 0xFFFF, v & 0xFF); });
    }
    void store16(unsigned a, unsigned v) {
        if (store_plain_word(a, v) || out_of_loop([a, v] { return store16_unguarded(a, v); })) return;
        store8(a, v >> 8);
        store8(a + 1, v);
    }

    // Reads of page 0xE: the MC6846's act on the chip at the current cycle, called out; so does
    // a word that leaves its page or lies in page 0xE.
    int read8_page_e(unsigned a) {
        if (!reads_mc6846(a)) return load8(a);
        int v = 0;
        call_chip([&v, a] { v = read_mc6846(a); });
        return v;
    }

    int read16_bytes(unsigned a) {
        int v = 0;
        call_chip([&v, a] { v = ostra::read16_bytes(a); });
        return v;
    }

    // Indexed: the loop forms the address before the instruction's body runs (run_in_locals'
    // postbyte labels), so that the body finds it in M. The handlers on `cpu` form it as their
    // first step too (ea_x in cpu/handlers.cpp): nothing of a body comes before it.
    unsigned ea_x() const { return M; }

#define OUT_OF_LINE
#include "cpu/fetch.inc"
#include "cpu/condition_codes.inc"
#include "cpu/operands.inc"
#include "cpu/stack.inc"
#include "cpu/indexed.inc"
#include "cpu/load_store.inc"
#include "cpu/logic.inc"
#include "cpu/arithmetic.inc"
#include "cpu/branches.inc"
#undef OUT_OF_LINE
};

// The handler names give the addressing mode by their last letter, x for indexed
// (cpu/opcode_map.h); the prefixes' CODE10xx and CODE11xx are no mode.
template <size_t N>
constexpr bool indexed_form(const char (&name)[N]) {
    return N > 2 && name[N - 2] == 'x' && name[N - 3] != 'x';
}
static_assert(indexed_form("LDAx") && indexed_form("LEAXx") && !indexed_form("CODE10xx") && !indexed_form("LDAi"));

}  // namespace

// Flattened: every call to a member above is inlined, so that no member's address leaves the
// loop. Between two instructions the loop compares cl with the stretch's end alone; at the
// end it looks the next stretch up as the frame loop's stretches always have.
[[gnu::flatten]] void run_in_locals() {
    // Each page's bodies, and the postbyte forms of the indexed mode.
#define LABEL_ADDRESS(code, name) &&code,
#define ADDRESS_ROW(page, high, ...) ROW_OF_16(LABEL_ADDRESS, page##high, __VA_ARGS__)
#define PAGE0_ROW(high, ...) ADDRESS_ROW(page0_, high, __VA_ARGS__)
#define PAGE2_ROW(high, ...) ADDRESS_ROW(page2_, high, __VA_ARGS__)
#define PAGE3_ROW(high, ...) ADDRESS_ROW(page3_, high, __VA_ARGS__)
#define POSTBYTE_ROW(high, ...) ADDRESS_ROW(postbyte_, high, __VA_ARGS__)
    static void *const page0[256] = {OPCODES_PAGE0(PAGE0_ROW)};
    static void *const page2[256] = {OPCODES_PAGE2(PAGE2_ROW)};
    static void *const page3[256] = {OPCODES_PAGE3(PAGE3_ROW)};
    static void *const postbyte_forms[256] = {INDEXED_POSTBYTES(POSTBYTE_ROW)};
#undef POSTBYTE_ROW
#undef PAGE3_ROW
#undef PAGE2_ROW
#undef PAGE0_ROW
#undef ADDRESS_ROW
#undef LABEL_ADDRESS

    Registers r;
    r.take();
    void *indexed_body;  // the body that an indexed opcode's postbyte form goes on to

#define DISPATCH               \
    do {                       \
        r.m = r.fetch8();      \
        goto *page0[r.m];      \
    } while (0)
#define NEXT                                                      \
    do {                                                          \
        if (r.cl >= r.fetch_page.straight_until) goto stretch;    \
        DISPATCH;                                                 \
    } while (0)

stretch:
    if (r.cl >= beam_at) beam_reached(r.cl);
    if (r.cl >= run_limit) {
        r.give();
        return;
    }
    // The bytes left in the fetch page's span bound the cycles the stretch may run without
    // looking at PC (an instruction takes a cycle per byte at least); an instruction in the last
    // bytes of a page, read from a copy of them, runs alone. The line bit's next change ends
    // it too.
    // The page is read field by field: a copy of the whole struct just after its last field was
    // stored would wait for the store to retire (a store to load forwarding failure).
    if (r.PC - fetch_page.first >= fetch_page.span) look_up_fetch_page(r.PC);
    r.fetch_page.origin = fetch_page.origin;
    r.fetch_page.first = fetch_page.first;
    r.fetch_page.span = fetch_page.span;
    if (const unsigned offset = r.PC - r.fetch_page.first; offset < r.fetch_page.span) {
        const uint32_t ahead = r.fetch_page.span - offset;
        const uint32_t limit = beam_at < run_limit ? beam_at : run_limit;
        r.fetch_page.straight_until = limit - r.cl > ahead ? r.cl + ahead : limit;
    } else {
        r.fetch_page.straight_until = r.cl + 1;
    }
    DISPATCH;

    // The postbyte forms of the indexed mode, one piece for each postbyte, shared by every
    // indexed opcode: the address formed in M, then the opcode's body.
#define FORM(code, form)     \
    code:                    \
    r.form();                \
    goto *indexed_body;
#define FORM_ROW(high, ...) ROW_OF_16(FORM, postbyte_##high, __VA_ARGS__)
#define ___ i_undoc
    INDEXED_POSTBYTES(FORM_ROW)
#undef ___
#undef FORM_ROW
#undef FORM

    // Every opcode's body; the prefixes dispatch on the second byte through their page's table,
    // an opcode that pages 2 and 3 do not define through page 0's, and a second prefix (rare)
    // runs the handler on `cpu`, the state called out. An indexed opcode first goes through its
    // postbyte's form, each opcode from a jump of its own, so that the host's predictor learns
    // the postbytes that each opcode takes.
#define BODY(code, name)                       \
    code:                                      \
    if (indexed_form(#name)) {                 \
        indexed_body = &&code##_body;          \
        r.m = r.fetch8();                      \
        goto *postbyte_forms[r.m];             \
    }                                          \
    code##_body:                               \
    r.name();                                  \
    NEXT;
#define BODY_ROW(page, high, ...) ROW_OF_16(BODY, page##high, __VA_ARGS__)
#define PAGE0_ROW(high, ...) BODY_ROW(page0_, high, __VA_ARGS__)
#define PAGE2_ROW(high, ...) BODY_ROW(page2_, high, __VA_ARGS__)
#define PAGE3_ROW(high, ...) BODY_ROW(page3_, high, __VA_ARGS__)
#define ___ unknown
#define CODE10xx() \
    m = r.fetch8(); \
    goto *page2[r.m]
#define CODE11xx() \
    m = r.fetch8(); \
    goto *page3[r.m]
#define P0()    \
    cl += 1;    \
    goto *page0[r.m]
#define AGAIN2() call_out(PFONCTS[r.m])
#define AGAIN3() call_out(PFONCTSS[r.m])
    OPCODES_PAGE0(PAGE0_ROW)
    OPCODES_PAGE2(PAGE2_ROW)
    OPCODES_PAGE3(PAGE3_ROW)
#undef AGAIN3
#undef AGAIN2
#undef P0
#undef CODE11xx
#undef CODE10xx
#undef ___
#undef PAGE3_ROW
#undef PAGE2_ROW
#undef PAGE0_ROW
#undef BODY_ROW
#undef BODY

#undef NEXT
#undef DISPATCH
}

}  // namespace ostra
