// What a run of the emulator is set up with: the ROM folder, the media, the front end, the
// run's length, its captures and scripted input, and the window's choices that are kept
// between runs. The command line fills it from one table of options (settings.cpp) that also
// gives --help its lines and the settings file (settings_file.cpp) its keys and values.
#pragma once
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace ostra {

struct Settings {
    std::string bios;                 // folder of the six ROM images; none given: bios/
    bool builtin_firmware = false;    // Ostra's own firmware, whatever bios/ holds
    std::vector<std::string> media;   // files named without an option, sorted by extension
    std::string disk0, disk1, disk2, disk3;  // SAP images of the four drive faces
    std::string k7;                   // cassette in the reader
    std::string m7;                   // MEMO7 cartridge
    bool headless = false;            // no window, no devices: emulated time only
    bool verbose = false;             // a headless run prints the start-up lines too
    long frames = 0;                  // frames to run before exiting; 0 runs until quit
    std::string screenshot;           // PNG of the screen written on exit
    std::string wav;                  // WAV of the whole run's sound
    std::string type;                 // text typed on the keyboard from frame type_at
    long type_at = 100;
    std::string script;               // timed input and actions
    std::string trace;                // instruction trace
    std::string load_state;           // save state the run starts from

    // Kept in the settings file.
    bool unpaced = false;             // frames back to back (the options menu's full speed)
    bool sound = true;                // the TO8's sound played (when the host has a device)
    bool border = false;              // the TO8's border drawn around the picture
    long scale = 0;                   // window pixels per frame-buffer pixel, 1 to 3; 0 the
                                      // largest that fits the screen
    bool fullscreen = false;          // the whole host screen rather than a window
    std::string disk_folder;          // folder last used by each file selector; empty: the
    std::string k7_folder;            // media's own folder (disks, k7, memo7) or the current one
    std::string m7_folder;
    std::string screenshot_folder;    // where F12 writes its pictures; empty: the current folder
    std::string keyboard;             // "positional", "symbolic"; empty: positional on a French
                                      // layout of the X server, symbolic on any other

    // Names (without "--") of the kept settings that the command line gave: they win over the
    // settings file for this run.
    std::set<std::string> given;

    const std::string &disk(int drive) const;
    std::string &disk(int drive);
};

// A setting, as the member it is.
using SettingField = std::variant<std::string Settings::*, bool Settings::*, long Settings::*>;

// The settings of this run, as main() parsed them.
extern Settings settings;

// Parses the command line into s. Returns -1 to go on with the run, or the exit status:
// 0 after --help or --version (printed on standard output), 2 after a bad command line
// (what was wrong and a hint on standard error).
int parse_command_line(int argc, char **argv, Settings &s);

// The kept settings as the settings file writes them: key (the option's name without "--")
// and value ("yes" or "no", a number, a folder), in the table's order.
std::vector<std::pair<std::string, std::string>> kept_values(const Settings &s);
// The key of a kept setting (its option's name without "--"); "" for a setting not kept.
std::string setting_key(const SettingField &field);
// One line of a settings file, read as the command line reads "--key=value": true, or false
// with the reason (an unknown key, a value the option refuses).
bool set_kept_value(Settings &s, const std::string &key, const std::string &value, std::string &why);

}  // namespace ostra
