// Storage of the I/O register globals.
#include "hw/io.h"

namespace ostra {

unsigned port0, CRC, PRC;
unsigned DDRA, ORA, DDRB, ORB, CRA, CRB;
unsigned DDRA2, ORA2, DDRB2, ORB2, CRA2, CRB2;
unsigned GE7DA, GE7DB, GE7DC, GE7DD, GE7E5, GE7E6, GE7E7;
int palette[32];

}  // namespace ostra
