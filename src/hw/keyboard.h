// TO8 keyboard and joystick 0 from the host keyboard.
#pragma once

namespace ostra {

extern int command;        // 0 none, 1 main menu, 2 options menu, 3 debugger
extern int TO_keypressed;  // a keyboard interrupt is pending
extern int kb_state;       // 0x001 Shift, 0x004 AltGr, 0x200 NumLock, 0x400 Caps Lock

void InitKeyboard();
void InstallKeyboard();
void ShutDownKeyboard();
void pollKeyEvent();
void ResetPortManette0();
// Lights the host keyboard's NumLock and Caps Lock LEDs from kb_state (0x200, 0x400).
void set_host_leds(int state);

}  // namespace ostra
