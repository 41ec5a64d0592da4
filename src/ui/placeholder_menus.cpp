// Placeholder until the menus are built: a menu returns at once.
#include "ui/menus.h"

namespace ostra {

void menu() {}
void menu2() {}

}  // namespace ostra
