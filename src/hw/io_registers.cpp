// Storage of the I/O register globals.
#include "hw/io.h"

namespace ostra {

IoRegisters io;

}  // namespace ostra
