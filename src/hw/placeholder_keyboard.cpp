// Placeholder until the keyboard is built: no key reaches the machine.
#include "hw/keyboard.h"

namespace ostra {

int command;
int TO_keypressed;
int kb_state;

void InitKeyboard() { kb_state = 0x200; }
void InstallKeyboard() { command = 0; }
void ShutDownKeyboard() {}
void pollKeyEvent() {}
void ResetPortManette0() {}
void set_host_leds(int) {}

}  // namespace ostra
