// Placeholder until the mouse and light pen are built: no pointer, position 0, 0.
#include "hw/pointer.h"

namespace ostra {

int perif_installed;

void InitPointer() {}
void InstallPointer(int perif) {
    if (perif == 1 || perif == 2) perif_installed = perif;
}
void ShutDownPointer() {}
int pointer_x() { return 0; }
int pointer_y() { return 0; }

}  // namespace ostra
