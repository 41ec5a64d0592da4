// Placeholder until the video display is built: the display opens, video writes are stored
// but not drawn.
#include <allegro.h>

#include "core/memory.h"
#include "hw/video.h"

namespace ostra {

BITMAP *scr_buffer;
int screen_refresh;
int mode80_vbl;

void SetupGraph() { set_color_depth(8); }
void SetColor(int, int) {}
void SetBorderColor(int) {}
void SetGraphicMode(unsigned) { open_display(); }

void fdraw(unsigned adr, unsigned val) {
    if (val != FDRAW_REDRAW) MAPPER[(adr >> 12) & 0xF][adr & 0xFFF] = val;
}

}  // namespace ostra
