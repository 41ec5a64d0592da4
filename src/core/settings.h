// What a run of the emulator is set up with: the ROM folder, the media, the front end, the
// run's length, its captures and scripted input. The command line fills it from one table of
// options (settings.cpp) that also gives --help its lines; a settings file keyed by the same
// option names can fill it the same way.
#pragma once
#include <string>
#include <vector>

namespace ostra {

struct Settings {
    std::string bios = "bios";        // folder of the six ROM images
    std::vector<std::string> media;   // files named without an option, sorted by extension
    std::string disk0, disk1, disk2, disk3;  // SAP images of the four drive faces
    std::string k7;                   // cassette in the reader
    std::string m7;                   // MEMO7 cartridge
    bool headless = false;            // no window, no devices: emulated time only
    long frames = 0;                  // frames to run before exiting; 0 runs until quit
    std::string screenshot;           // PNG of the screen written on exit
    std::string wav;                  // WAV of the whole run's sound
    std::string type;                 // text typed on the keyboard from frame type_at
    long type_at = 100;
    std::string script;               // timed input and actions
    std::string trace;                // instruction trace
    bool unpaced = false;             // frames back to back (the options menu's full speed)
    std::string load_state;           // save state the run starts from

    const std::string &disk(int drive) const;
    std::string &disk(int drive);
};

// The settings of this run, as main() parsed them.
extern Settings settings;

// Parses the command line into s. Returns -1 to go on with the run, or the exit status:
// 0 after --help or --version (printed on standard output), 2 after a bad command line
// (what was wrong and a hint on standard error).
int parse_command_line(int argc, char **argv, Settings &s);

}  // namespace ostra
