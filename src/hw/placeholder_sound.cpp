// Placeholder until the sound is built: a ring that records, and silence.
#include "hw/sound.h"

namespace ostra {

int thomsound;
int soundbufsize = 250;
int B1[250];
int *BSTORE = B1;

void init_thom_sound() {}
void CALC_SOUND() {}
void SWAP_SOUND() {}
void CLEAR_SOUND() {}

}  // namespace ostra
