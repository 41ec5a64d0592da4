// Scripted input of a headless run: timed key presses, typed text, joystick 0, the mouse,
// screenshots and the end of the run, read from a script of lines "FRAME ACTION ARGS":
//   press KEY | release KEY          KEY an Allegro key name without KEY_ (A, ENTER, LSHIFT)
//   type TEXT                        typed on the French keyboard; \n is Entrée
//   joystick up|down|left|right|up-left|up-right|down-left|down-right|centre
//   fire down|up                     joystick 0's button
//   mouse X Y                        pointer moved to (X, Y), 0-639 and 0-399
//   click left|right                 button pressed, released 3 frames later
//   screenshot FILE.png              the screen at that frame
//   save-state FILE | load-state FILE  the whole machine saved to FILE, or restored from it
//   quit                             the run ends there, status 0
// Blank lines and lines starting with # are skipped. FRAME counts the frames run before the
// action, from 0.
#pragma once
#include <string>
#include <vector>

namespace ostra {

struct ScriptAction {
    enum Kind { KEY, JOYSTICK, FIRE, POINTER, SCREENSHOT, SAVE_STATE, LOAD_STATE, QUIT };
    long frame;
    Kind kind;
    int value;         // KEY raw code, JOYSTICK nibble (active low), FIRE 1 down, POINTER flags
    int x = 0, y = 0;  // POINTER position of a move
    std::string file;  // SCREENSHOT, SAVE_STATE, LOAD_STATE
};

// Reads a script; false, with "FILE:LINE: reason" when a line cannot be read, or "cannot read
// FILE: reason" when the file cannot.
bool read_script(const std::string &path, std::vector<ScriptAction> &out, std::string &error);

// One script line; false, with the reason, when it cannot be read. Blank and comment lines
// add nothing.
bool read_script_line(const std::string &line, std::vector<ScriptAction> &out, std::string &why);

// The key events that type text from a frame on. Every character must be typeable.
void add_typing(const std::u32string &text, long frame, std::vector<ScriptAction> &out);

// Allegro key code of a key name without KEY_ ("A", "ENTER"), or -1.
int key_by_name(const std::string &name);

}  // namespace ostra
