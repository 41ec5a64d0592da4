// The frame buffer for tests that look at pixels: created as the first drawing creates it,
// then filled with one entry so that untouched pixels stand out.
#pragma once
#include <allegro.h>

#include "hw/video.h"

namespace ostra::test {

inline BITMAP *clear_frame_buffer(int entry) {
    if (!scr_buffer) fdraw(0x5FFF, FDRAW_REDRAW);  // position 8191 is not drawn
    clear_to_color(scr_buffer, entry);
    return scr_buffer;
}

}  // namespace ostra::test
