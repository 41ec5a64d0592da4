// The picture drawn at write time: each byte written into displayed video memory redraws
// its screen position, 16 frame-buffer columns on the two lines of its TO8 line, in the
// current display mode. The colour byte of position p is cell p of the displayed RAM bank,
// the point byte cell p + 0x2000.
#include <allegro.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/memory.h"
#include "hw/io.h"
#include "hw/video.h"

namespace ostra {

namespace {

constexpr unsigned POSITIONS = 8000;          // 200 lines of 40 bytes
constexpr unsigned RECOLOURED_END = 6680;     // TO8 lines 0-166 are recoloured
constexpr uint8_t RECOLOUR_BLUE = 21;         // entries of the recoloured 40-column mode
constexpr uint8_t RECOLOUR_GREY = 22;

// Pixel j of an 8-pixel byte is bit 7-j.
inline unsigned bit(unsigned byte, int j) { return (byte >> (7 - j)) & 1; }

// The two frame-buffer lines of a TO8 line. Both are written as the pixels are found: copying
// the first line into the second would read back bytes just stored in pieces, which stalls.
struct Lines {
    uint8_t *top, *bottom;
    // w columns of one entry from column x of the position.
    inline void put(int x, int w, uint8_t entry) const {
        std::memset(top + x, entry, w);
        std::memset(bottom + x, entry, w);
    }
    // TO8 pixel j of an 8-pixel byte: 2 columns.
    inline void put8(int j, uint8_t entry) const { put(2 * j, 2, entry); }
    // Eight columns from x, one entry each.
    inline void put_half(int x, const std::array<uint8_t, 8> &columns) const {
        std::memcpy(top + x, columns.data(), 8);
        std::memcpy(bottom + x, columns.data(), 8);
    }
};

// The 16-colour mode's byte: two pixels of four columns, the high nibble on the left, each in
// entry 1 + nibble; the eight columns of every byte value.
constexpr std::array<uint8_t, 8> nibble_pixels(unsigned byte) {
    const uint8_t left = 1 + (byte >> 4), right = 1 + (byte & 0xF);
    return {left, left, left, left, right, right, right, right};
}
template <unsigned... B>
constexpr std::array<std::array<uint8_t, 8>, sizeof...(B)> nibble_table(std::integer_sequence<unsigned, B...>) {
    return {nibble_pixels(B)...};
}
constexpr auto NIBBLE_PIXELS = nibble_table(std::make_integer_sequence<unsigned, 256>());

// Where each screen position's pixels start: frame-buffer line 2 x (p / 40), column 16 x (p % 40).
struct Place {
    uint32_t line, column;
};
template <unsigned... P>
constexpr std::array<Place, sizeof...(P)> place_table(std::integer_sequence<unsigned, P...>) {
    return {Place{2 * (P / 40), 16 * (P % 40)}...};
}
constexpr auto PLACES = place_table(std::make_integer_sequence<unsigned, POSITIONS>());

// Foreground on the set bits of pt, background on the clear ones.
inline void two_colours(const Lines &l, unsigned pt, uint8_t fg, uint8_t bg) {
    for (int j = 0; j < 8; j++) l.put8(j, bit(pt, j) ? fg : bg);
}

// Foreground colour of a 40-column colour byte: bits 5-3, +8 (the pastel half) when bit 6
// is clear.
inline unsigned foreground(unsigned col) { return ((col >> 3) & 7) + (col & 0x40 ? 0 : 8); }

// The colour byte of the 40-column modes: foreground bits 5-3, background bits 2-0, each
// +8 (the pastel half) when its bit 6 or 7 is clear; entries are colour + 1.
inline void attribute(const Lines &l, unsigned col, unsigned pt) {
    const uint8_t fg = foreground(col) + 1;
    const uint8_t bg = (col & 7) + (col & 0x80 ? 0 : 8) + 1;
    two_colours(l, pt, fg, bg);
}

// The 16 palette entries of a position in each display mode, on both of its lines.
inline void bitmap4(const Lines &l, unsigned, unsigned col, unsigned pt) {
    for (int j = 0; j < 8; j++) l.put8(j, 1 + 2 * bit(pt, j) + bit(col, j));
}
inline void point_page(const Lines &l, unsigned, unsigned, unsigned pt) { two_colours(l, pt, 2, 1); }
inline void colour_page(const Lines &l, unsigned, unsigned col, unsigned) { two_colours(l, col, 3, 1); }
inline void overlay2(const Lines &l, unsigned, unsigned col, unsigned pt) {
    for (int j = 0; j < 8; j++) l.put8(j, bit(pt, j) ? 2 : bit(col, j) ? 3 : 1);
}
inline void columns80(const Lines &l, unsigned, unsigned col, unsigned pt) {
    for (int j = 0; j < 8; j++) {
        l.put(j, 1, 1 + bit(pt, j));
        l.put(8 + j, 1, 1 + bit(col, j));
    }
}
// Four one-bit pages, the first set bit wins: pt high, pt low, col high, col low.
inline void overlay4(const Lines &l, unsigned, unsigned col, unsigned pt) {
    for (int j = 0; j < 4; j++) {
        const uint8_t e = bit(pt, j) ? 2 : bit(pt, j + 4) ? 3 : bit(col, j) ? 4 : bit(col, j + 4) ? 5 : 1;
        l.put(4 * j, 4, e);
    }
}
inline void bitmap4_2bit(const Lines &l, unsigned, unsigned col, unsigned pt) {
    for (int j = 0; j < 4; j++) {
        l.put8(j, 1 + ((pt >> (6 - 2 * j)) & 3));
        l.put8(j + 4, 1 + ((col >> (6 - 2 * j)) & 3));
    }
}
inline void bitmap16(const Lines &l, unsigned, unsigned col, unsigned pt) {
    l.put_half(0, NIBBLE_PIXELS[pt]);
    l.put_half(8, NIBBLE_PIXELS[col]);
}
inline void recoloured40(const Lines &l, unsigned p, unsigned col, unsigned pt) {
    if (p >= RECOLOURED_END) {
        attribute(l, col, pt);
    } else if (foreground(col) == 14) {
        two_colours(l, pt, RECOLOUR_BLUE, RECOLOUR_GREY);  // colour 14: blue on grey
    } else {
        two_colours(l, pt, RECOLOUR_GREY, RECOLOUR_BLUE);  // any other: grey on blue
    }
}
inline void attributes40(const Lines &l, unsigned, unsigned col, unsigned pt) { attribute(l, col, pt); }

// The lines of position p in the frame buffer, from its first column.
inline Lines lines_at(BITMAP *fb, unsigned p) {
    const Place at = PLACES[p];
    return {fb->line[at.line] + at.column, fb->line[at.line + 1] + at.column};
}

// Positions p .. p + n - 1 (those on the screen) in one mode's drawing. The next position of
// a TO8 line lies 16 columns to the right; a new line starts from the table again.
template <void (*DRAW)(const Lines &, unsigned, unsigned, unsigned)>
[[gnu::noinline]] void draw_each(unsigned p, unsigned n) {
    if (p >= POSITIONS) return;
    const cell *bank = RAM[displayed_bank()];
    BITMAP *const fb = scr_buffer;
    const unsigned end = p + n < POSITIONS ? p + n : POSITIONS;
    Lines l = lines_at(fb, p);
    for (;;) {
        DRAW(l, p, bank[p] & 0xFF, bank[p + 0x2000] & 0xFF);
        if (++p == end) return;
        if (p % 40) {
            l.top += 16;
            l.bottom += 16;
        } else {
            l = lines_at(fb, p);
        }
    }
}

// Positions p and p + 1, the two bytes of a word: side by side on one TO8 line, drawn without
// the line walk of draw_each, unless p ends its line or the screen (past 7999 nothing shows).
constexpr uint32_t LAST_COLUMN = 16 * 39;
template <void (*DRAW)(const Lines &, unsigned, unsigned, unsigned)>
[[gnu::noinline]] void draw_pair(unsigned p) {
    if (p + 1 >= POSITIONS || PLACES[p].column == LAST_COLUMN) return draw_each<DRAW>(p, 2);
    const cell *bank = RAM[displayed_bank()];
    const Lines l = lines_at(scr_buffer, p);
    DRAW(l, p, bank[p] & 0xFF, bank[p + 0x2000] & 0xFF);
    DRAW(Lines{l.top + 16, l.bottom + 16}, p + 1, bank[p + 1] & 0xFF, bank[p + 0x2001] & 0xFF);
}

// The drawing of one display mode: its positions one by one, and a word's pair.
struct ModeDrawing {
    void (*each)(unsigned p, unsigned n);
    void (*pair)(unsigned p);
};
template <void (*DRAW)(const Lines &, unsigned, unsigned, unsigned)>
constexpr ModeDrawing drawing_of() {
    return {draw_each<DRAW>, draw_pair<DRAW>};
}

ModeDrawing mode_drawing(unsigned mode) {
    switch (mode) {
        case MODE_BITMAP4: return drawing_of<bitmap4>();
        case MODE_POINT_PAGE: return drawing_of<point_page>();
        case MODE_COLOUR_PAGE: return drawing_of<colour_page>();
        case MODE_OVERLAY2: return drawing_of<overlay2>();
        case MODE_80COL: return drawing_of<columns80>();
        case MODE_OVERLAY4: return drawing_of<overlay4>();
        case MODE_BITMAP4_2BIT: return drawing_of<bitmap4_2bit>();
        case MODE_BITMAP16: return drawing_of<bitmap16>();
        case MODE_RECOLOURED40: return drawing_of<recoloured40>();
        default: return drawing_of<attributes40>();
    }
}

// The drawing of the mode in 0xE7DC, chosen again whenever the register holds another mode
// than the one it was chosen for (the register is written in many places, restored states
// among them, so the choice follows its value rather than its writes).
struct CurrentDrawing {
    unsigned mode = ~0u;
    ModeDrawing drawing{};
};
CurrentDrawing current;

// The drawing for a write, or none while there is no frame buffer to draw into (one is made
// on the first write if it can be).
const ModeDrawing *drawing_for_write() {
    if (!scr_buffer && !frame_buffer()) return nullptr;
    if (current.mode != GE7DC) current = {GE7DC, mode_drawing(GE7DC)};
    return &current.drawing;
}
// Whether the drawing chosen last serves: a frame buffer and the mode unchanged, the common
// case, the only one the writes below take inline. The others go through the calls out of
// line, so that the writes' own path keeps nothing across a call.
inline bool drawing_holds() { return __builtin_expect(scr_buffer && current.mode == GE7DC, 1); }
[[gnu::noinline]] void draw_one_after_change(unsigned p) {
    if (const ModeDrawing *d = drawing_for_write()) d->each(p, 1);
}
[[gnu::noinline]] void draw_pair_after_change(unsigned p) {
    if (const ModeDrawing *d = drawing_for_write()) d->pair(p);
}

}  // namespace

void fdraw(unsigned adr, unsigned val) {
    if (val != FDRAW_REDRAW) MAPPER[(adr >> 12) & 0xF][adr & 0xFFF] = val;
    if (drawing_holds())
        current.drawing.each(adr & 0x1FFF, 1);
    else
        draw_one_after_change(adr & 0x1FFF);
}

// Both bytes of the word lie in one page: neither is the other's partner in a position (the
// partner is 0x2000 away), so storing both before drawing both draws what two fdraw calls do.
void fdraw_word(cell *c, unsigned adr, unsigned v) {
    c[0] = (v >> 8) & 0xFF;
    c[1] = v & 0xFF;
    if (drawing_holds())
        current.drawing.pair(adr & 0x1FFF);
    else
        draw_pair_after_change(adr & 0x1FFF);
}

}  // namespace ostra
