// Placeholder until the ROM hooks are built: every 0x02 does nothing.
#include "core/hooks.h"

namespace ostra {

void perif() {}

}  // namespace ostra
