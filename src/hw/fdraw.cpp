// The picture drawn at write time: each byte written into displayed video memory redraws
// its screen position, 16 frame-buffer columns on the two lines of its TO8 line, in the
// current display mode. The colour byte of position p is cell p of the displayed RAM bank,
// the point byte cell p + 0x2000.
#include <allegro.h>

#include <cstdint>
#include <cstring>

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
};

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

// The 16 palette entries of a position, on both of its lines.
void draw(const Lines &l, unsigned p, unsigned col, unsigned pt) {
    switch (GE7DC) {
        case MODE_BITMAP4:
            for (int j = 0; j < 8; j++) l.put8(j, 1 + 2 * bit(pt, j) + bit(col, j));
            break;
        case MODE_POINT_PAGE:
            two_colours(l, pt, 2, 1);
            break;
        case MODE_COLOUR_PAGE:
            two_colours(l, col, 3, 1);
            break;
        case MODE_OVERLAY2:
            for (int j = 0; j < 8; j++) l.put8(j, bit(pt, j) ? 2 : bit(col, j) ? 3 : 1);
            break;
        case MODE_80COL:
            for (int j = 0; j < 8; j++) {
                l.put(j, 1, 1 + bit(pt, j));
                l.put(8 + j, 1, 1 + bit(col, j));
            }
            break;
        case MODE_OVERLAY4:
            // Four one-bit pages, the first set bit wins: pt high, pt low, col high, col low.
            for (int j = 0; j < 4; j++) {
                const uint8_t e = bit(pt, j) ? 2 : bit(pt, j + 4) ? 3 : bit(col, j) ? 4
                                : bit(col, j + 4) ? 5 : 1;
                l.put(4 * j, 4, e);
            }
            break;
        case MODE_BITMAP4_2BIT:
            for (int j = 0; j < 4; j++) {
                l.put8(j, 1 + ((pt >> (6 - 2 * j)) & 3));
                l.put8(j + 4, 1 + ((col >> (6 - 2 * j)) & 3));
            }
            break;
        case MODE_BITMAP16:
            l.put(0, 4, 1 + (pt >> 4));
            l.put(4, 4, 1 + (pt & 0xF));
            l.put(8, 4, 1 + (col >> 4));
            l.put(12, 4, 1 + (col & 0xF));
            break;
        case MODE_RECOLOURED40:
            if (p < RECOLOURED_END) {
                // Foreground colour 14 shows blue on grey, any other grey on blue.
                if (foreground(col) == 14) {
                    two_colours(l, pt, RECOLOUR_BLUE, RECOLOUR_GREY);
                } else {
                    two_colours(l, pt, RECOLOUR_GREY, RECOLOUR_BLUE);
                }
                break;
            }
            attribute(l, col, pt);
            break;
        default:
            attribute(l, col, pt);
            break;
    }
}

}  // namespace

void fdraw(unsigned adr, unsigned val) {
    if (val != FDRAW_REDRAW) MAPPER[(adr >> 12) & 0xF][adr & 0xFFF] = val;
    if (!scr_buffer && !frame_buffer()) return;
    const unsigned p = adr & 0x1FFF;
    if (p >= POSITIONS) return;  // the last 192 bytes of each half are never shown
    const cell *bank = RAM[(GE7DD >> 6) & 3];
    const unsigned col = bank[p] & 0xFF;
    const unsigned pt = bank[p + 0x2000] & 0xFF;
    const unsigned y0 = 2 * (p / 40), x0 = 16 * (p % 40);
    draw({scr_buffer->line[y0] + x0, scr_buffer->line[y0 + 1] + x0}, p, col, pt);
}

}  // namespace ostra
