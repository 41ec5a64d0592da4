// The French menus: media, resets, speed and sound.
#pragma once

namespace ostra {

void menu();       // main menu (Escape)
void menu2();      // options menu (F9, and "&Options && RESET..." of the main menu)
void menudisk();   // the four drive faces
void menuk7();     // the cassette reader
void menumemo7();  // the MEMO7 cartridge

// "&Réinitialiser le TO8": the processor restarts at the reset vector of the mapped monitor
// bank; registers, memory and hardware keep their state.
void soft_reset();

}  // namespace ostra
