// The host mouse as the TO8 mouse or light pen.
#pragma once

namespace ostra {

extern int perif_installed;  // 1 mouse, 2 light pen

void InitPointer();
void InstallPointer(int perif);
void ShutDownPointer();
// Host pointer position in window pixels, as the ROM's position hooks read it.
int pointer_x();
int pointer_y();

}  // namespace ostra
