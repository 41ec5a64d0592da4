// Where the user saves and restores the machine: the options menu's "Sauver l'état" and
// "Charger l'état" with the file selector, and the quick slot of F5 and F6.
#pragma once

namespace ostra {

void menu_save_state();  // the file selector, then the save
void menu_load_state();  // the file selector, then the restore

// F5 and F6, between two frames: true when done without a word; false when something is to
// be told, which tell_state_problem then shows in a dialog (and standard error has).
bool quick_save();
bool quick_load();
void tell_state_problem();

}  // namespace ostra
