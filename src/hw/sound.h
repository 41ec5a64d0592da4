// TO8 sound: buzzer and 6-bit converter events turned into a 10 kHz 8-bit stream.
#pragma once

namespace ostra {

extern int thomsound;     // non-zero while sound is on
extern int soundbufsize;  // slots in the event ring
extern int *BSTORE;       // the event ring, one slot per 100 cycles

void init_thom_sound();
void CALC_SOUND();
void SWAP_SOUND();
void CLEAR_SOUND();

}  // namespace ostra
