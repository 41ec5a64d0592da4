// The dialogs of the menus, as Allegro dialog arrays.
#pragma once
#include <allegro.h>

#include "app/settings.h"

namespace ostra {

extern DIALOG menudial[];   // main menu
extern DIALOG menudial2[];  // options and resets
extern DIALOG diskdial[];   // drive faces
extern DIALOG newdiskdial[];  // the drive face for a new blank disk
extern DIALOG k7dial[];     // cassette

// The options menu's buttons: preset from exact, thomsound and the window's settings, and read
// back into them (whatever closed the dialog). Sound switched on without a device stays off.
void preset_options();
void read_back_options();
// The keyboard mode the settings ask for: symbolic when chosen, or when none is chosen and the
// X server's layout is not French.
bool symbolic_chosen();
// The run's settings with the speed, sound, border, full screen, scale and keyboard mode that
// the buttons show now.
Settings shown_options();

}  // namespace ostra
