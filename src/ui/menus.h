// The French menus: media, resets, speed and sound.
#pragma once

namespace ostra {

void menu();
void menu2();

}  // namespace ostra
