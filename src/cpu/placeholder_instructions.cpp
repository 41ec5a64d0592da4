// Placeholder until the instruction set is built: no indexed postbytes, no interrupt entry.
#include "cpu/cpu.h"

namespace ostra {

handler INDEX[256];

void setup_index() {
    for (auto &h : INDEX) h = unknown;
}
void IRQ() {}

}  // namespace ostra
