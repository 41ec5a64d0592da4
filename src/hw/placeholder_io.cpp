// Placeholder until the I/O register decoding is built: writes to page 0xE are dropped.
#include "hw/io.h"

namespace ostra {

void hardware(unsigned, unsigned) {}

}  // namespace ostra
