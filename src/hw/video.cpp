// TO8 colours on the PC: the gamma table, the PC palette the program keeps in step with the
// gate array's palette, the border, and the display modes with the deferred 80-column
// switch-over.
#include <allegro.h>

#include <initializer_list>

#include "core/host.h"
#include "core/machine.h"
#include "core/memory.h"
#include "hw/io.h"
#include "hw/video.h"

namespace ostra {

BITMAP *scr_buffer;
Video video;
unsigned pc_palette_writes;

namespace {

// 4-bit TO8 intensity to 6-bit PC intensity.
constexpr int gamma[16] = {0, 25, 32, 37, 41, 44, 46, 49, 51, 53, 55, 57, 59, 61, 62, 63};

constexpr int BLACK_ENTRY = 17;  // the border in 80-column mode
constexpr int LAST_LOADED = PC_ENTRIES - 1;  // entries 23-255 are never drawn

int &border_color = video.border_color;
Colour (&display_palette)[PC_ENTRIES] = video.display_palette;
Colour (&pc_palette)[PC_ENTRIES] = video.pc_palette;  // handed to the host once per frame
bool pc_palette_changed;

bool same(const Colour &a, const Colour &b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The host is handed the palette only when a colour differs: a new palette makes the host
// show the whole display anew, which costs milliseconds at the larger scales.
void write_pc(int entry, const Colour &c) {
    if (!same(pc_palette[entry], c)) pc_palette_changed = true;
    pc_palette[entry] = c;
    pc_palette_writes++;
}

void save_pc(int first, int last) {
    for (int e = first; e <= last; e++) display_palette[e] = pc_palette[e];
}

// Opening the display resets the host palette: the TO8 colours and the fixed entries come
// back from the display palette, and the host has them at once (menus may draw before the
// next frame). The border (entry 0) is black in 80 columns after the switch-over, otherwise
// the border colour as it is now: the display palette's entry 0 is only the copy saved at the
// switch-over, and would put back a border colour the TO8 has since changed.
void open_and_load(bool black_border) {
    host().open_display();
    for (int e = 1; e <= LAST_LOADED; e++) write_pc(e, display_palette[e]);
    write_pc(0, black_border ? display_palette[BLACK_ENTRY] : pc_palette[border_color + 1]);
    apply_pc_palette();
}

void open_80_columns() { open_and_load(true); }
void open_with_border() { open_and_load(false); }

}  // namespace

void reset_palettes() {
    const Colour black = {0, 0, 0, 0};
    for (int e = 0; e < PC_ENTRIES; e++) display_palette[e] = pc_palette[e] = black;
    display_palette[17] = {0, 0, 0, 0};     // 80-column border; light pen dark colour
    display_palette[18] = {63, 63, 63, 0};  // light pen light colour
    display_palette[19] = {0, 0, 63, 0};    // menus: foreground
    display_palette[20] = {0, 63, 63, 0};   // menus: background
    display_palette[21] = {0, 0, 63, 0};    // recoloured 40 columns
    display_palette[22] = {51, 62, 57, 0};  // recoloured 40 columns
    border_color = 0;
    pc_palette_changed = true;
    pc_palette_writes = 0;
}

RGB pc_color(int entry) {
    entry &= 0xFF;
    if (entry >= PC_ENTRIES) return {0, 0, 0, 0};
    const Colour &c = pc_palette[entry];
    return {c.r, c.g, c.b, 0};
}

void apply_pc_palette() {
    if (!pc_palette_changed || !display_is_open()) return;
    PALETTE host;
    for (int e = 0; e < PAL_SIZE; e++) host[e] = pc_color(e);
    set_palette_range(host, 0, PAL_SIZE - 1, FALSE);
    pc_palette_changed = false;
}

void resend_pc_palette() {
    pc_palette_changed = true;
    apply_pc_palette();
}

void video_restored() {
    resend_pc_palette();
    for (unsigned p = 0; p < 8000; p++) fdraw(0x4000 + p, FDRAW_REDRAW);  // 200 lines of 40 bytes
}

BITMAP *frame_buffer() {
    if (!scr_buffer) {
        scr_buffer = create_bitmap_ex(8, 640, 400);
        if (scr_buffer) clear_bitmap(scr_buffer);  // what no write has drawn yet is the same on every run
    }
    return scr_buffer;
}

void SetupGraph() {
    set_color_depth(8);
    // ROM bank 3: a JMP to 0x3910 at 0x38EB and four NOPs over the display code at
    // 0x395F-0x3960 and 0x396F-0x3970.
    ROM[3][0x38EB] = 0x7E;
    ROM[3][0x38EC] = 0x39;
    ROM[3][0x38ED] = 0x10;
    for (int a : {0x395F, 0x3960, 0x396F, 0x3970}) ROM[3][a] = 0x12;
    reset_palettes();
}

void SetColor(int index, int v) {
    index &= 0xF;
    const Colour c = {static_cast<unsigned char>(gamma[v & 0xF]),
                   static_cast<unsigned char>(gamma[(v >> 4) & 0xF]),
                   static_cast<unsigned char>(gamma[(v >> 8) & 0xF]), 0};
    if (!same(pc_palette[index + 1], c)) write_pc(index + 1, c);
    if (index == border_color) SetBorderColor(index);
}

void SetBorderColor(int index) {
    index &= 0xF;
    if (!same(pc_palette[index + 1], pc_palette[0])) write_pc(0, pc_palette[index + 1]);
    border_color = index;
}

void SetGraphicMode(unsigned mode) {
    switch (mode) {
        case MODE_SWITCH80:
            save_pc(0, 16);
            open_80_columns();
            mode80_vbl = 0;
            return;
        case MODE_REOPEN:
            if (GE7DC == MODE_80COL) {
                open_80_columns();
            } else {
                open_with_border();
            }
            return;
    }
    if (mode == GE7DC) return;
    set_mirrored(GE7DC, IO_E7DC, mode);
    if (mode == MODE_80COL) {
        // The gate array draws 80 columns at once; the PC display follows three seconds later.
        mode80_vbl = vbl + SWITCH80_DELAY;
        screen_refresh = -1;
        return;
    }
    mode80_vbl = 0;
    save_pc(1, 16);
    open_with_border();
    // The gate array reads video memory every frame: the whole picture shows the new mode at
    // once, not only the bytes written from now on.
    screen_refresh = -1;
}

}  // namespace ostra
