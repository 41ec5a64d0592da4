// The command line, declared once: every option with the value it takes, the setting it
// fills, its help text and its default (the setting's initial value), from which CLI11 parses
// the command line and writes --help. A settings file keyed by the same names fills the same
// settings.
#include "app/settings.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <variant>

#include "app/media.h"
#include "hw/typing.h"

#ifndef OSTRA_VERSION
#define OSTRA_VERSION "0"
#endif

namespace ostra {

Settings settings;

const std::string &Settings::disk(int drive) const {
    const std::string *d[4] = {&disk0, &disk1, &disk2, &disk3};
    return *d[drive & 3];
}

std::string &Settings::disk(int drive) {
    return const_cast<std::string &>(static_cast<const Settings *>(this)->disk(drive));
}

namespace {

using Field = SettingField;

constexpr bool KEPT = true;

struct Option {
    const char *name;   // on the command line, and the key of the setting in a file
    const char *value;  // what the value is, in --help; none for a switch
    Field field;
    const char *help;
    long least = 0;     // smallest value of a number
    long most = LONG_MAX;  // and its largest
    bool kept = false;  // remembered in the settings file
    const char *negation = nullptr;  // the switch that turns a kept switch off for the run
};

// A value of one of the words its name gives ("positional|symbolic").
bool is_choice(const Option &o) { return o.value && std::strchr(o.value, '|'); }

const Option options[] = {
    {"--bios", "DIR", &Settings::bios,
     "Folder of the six TO8 ROM images (default bios/; without it, the built-in firmware)"},
    {"--builtin-firmware", nullptr, &Settings::builtin_firmware,
     "Start Ostra's own firmware, whatever the ROM folder holds"},
    {"--disk0", "FILE", &Settings::disk0,
     "Disk image (.sap, .fd, .sd) in drive 0 (internal drive, lower face); a two-face image takes drive 1 too"},
    {"--disk1", "FILE", &Settings::disk1,
     "Disk image (.sap, .fd, .sd) in drive 1 (internal drive, upper face)"},
    {"--disk2", "FILE", &Settings::disk2,
     "Disk image (.sap, .fd, .sd) in drive 2 (external drive, lower face); a two-face image takes drive 3 too"},
    {"--disk3", "FILE", &Settings::disk3,
     "Disk image (.sap, .fd, .sd) in drive 3 (external drive, upper face)"},
    {"--k7", "FILE", &Settings::k7, "K7 image in the cassette reader"},
    {"--m7", "FILE", &Settings::m7, "Cartridge image (.m7, or .rom of up to 2 MiB: a T.2), started by the reset"},
    {"--cart", "FILE", &Settings::m7, "The same as --m7"},
    {"--headless", nullptr, &Settings::headless,
     "No window, no sound device, no X server: frames are drawn in memory and never paced"},
    {"--verbose", nullptr, &Settings::verbose,
     "Headless runs: print the start-up banner and lines, as window runs do"},
    {"--frames", "N", &Settings::frames, "Run N frames (50 a second of TO8 time), then exit with status 0", 1},
    {"--screenshot", "FILE.png", &Settings::screenshot, "On exit, the TO8 screen (640 x 400) as a PNG picture"},
    {"--wav", "FILE.wav", &Settings::wav, "The whole run's sound as a WAV file (10000 Hz, 8-bit, mono)"},
    {"--type", "TEXT", &Settings::type,
     "Type TEXT on the French keyboard, a key every few frames (\\n is the Entrée key; headless runs)"},
    {"--type-at", "FRAME", &Settings::type_at, "Frame at which --type starts typing", 0, LAST_FRAME},
    {"--script", "FILE", &Settings::script,
     "Timed input and actions, one 'FRAME ACTION ARGS' a line (headless runs; see the README)"},
    {"--trace", "FILE", &Settings::trace, "One line per executed instruction into FILE"},
    {"--unpaced", nullptr, &Settings::unpaced, "Run as fast as the host allows (the options menu's \"a donf...\")",
     0, 0, KEPT, "--paced"},
    {"--sound", nullptr, &Settings::sound, "Play the TO8's sound (on by default)", 0, 0, KEPT, "--no-sound"},
    {"--border", nullptr, &Settings::border, "Show the TO8's border around the picture", 0, 0, KEPT, "--no-border"},
    {"--scale", "N", &Settings::scale,
     "Draw each pixel of the 640 x 400 picture as N x N (1 to 3; 0, the default: the largest that fits the screen)",
     0, 3, KEPT},
    {"--fullscreen", nullptr, &Settings::fullscreen, "Use the whole screen (Alt+Enter switches)", 0, 0, KEPT,
     "--windowed"},
    {"--disk-folder", "DIR", &Settings::disk_folder, "Folder the disk selector opens in", 0, 0, KEPT},
    {"--k7-folder", "DIR", &Settings::k7_folder, "Folder the cassette selector opens in", 0, 0, KEPT},
    {"--m7-folder", "DIR", &Settings::m7_folder, "Folder the cartridge selector opens in", 0, 0, KEPT},
    {"--screenshot-folder", "DIR", &Settings::screenshot_folder,
     "Folder of the pictures F12 writes (ostra-0001.png...)", 0, 0, KEPT},
    {"--keyboard", "positional|symbolic", &Settings::keyboard,
     "positional: the PC's keys by their place on a French keyboard; symbolic: the character each key types "
     "on this computer's layout (default: positional on a French layout, symbolic on any other)",
     0, 0, KEPT},
    {"--load-state", "FILE", &Settings::load_state,
     "Start from the machine saved in FILE (its media replace those named here)"},
};

const char *key_of(const Option &o) { return o.name + 2; }  // without "--"

const Option *kept_option(const std::string &key) {
    for (const Option &o : options)
        if (o.kept && key == key_of(o)) return &o;
    return nullptr;
}

// A whole number from least to most; says so when it is not, a number past what a long holds
// included (CLI11's own conversion would take it as the largest long).
CLI::Validator in_range(long least, long most) {
    return CLI::Validator(
        [least, most](std::string &text) {
            long v = 0;
            if (!CLI::detail::lexical_cast(text, v)) return "'" + text + "' is not a whole number";
            errno = 0;
            v = std::strtol(text.c_str(), nullptr, 0);  // as CLI11 reads it: 0x hexadecimal too
            const bool past = errno == ERANGE;
            if (v < least) return "must be " + std::to_string(least) + " or more, not " + text;
            return v > most || (past && v > 0) ? "must be " + std::to_string(most) + " or less, not " + text
                                               : std::string();
        },
        "");
}

// One of the words of the option's value.
CLI::Validator one_of(const char *words) {
    return CLI::Validator(
        [words](std::string &text) {
            const std::string bar = std::string("|") + words + "|";
            if (!text.empty() && text.find('|') == std::string::npos && bar.find("|" + text + "|") != std::string::npos)
                return std::string();
            return "'" + text + "' is none of " + words;
        },
        "");
}

std::string help_of(const Option &o) { return std::string(o.help) + (o.kept ? " [kept]" : ""); }

void declare(CLI::App &app, Settings &s, const Option &o) {
    std::visit(
        [&](auto field) {
            using T = std::remove_reference_t<decltype(s.*field)>;
            if constexpr (std::is_same_v<T, bool>) {
                app.add_flag(o.name, s.*field, help_of(o));
                if (o.negation)
                    app.add_flag_callback(o.negation, [&s, field] { s.*field = false; },
                                          std::string("The opposite of ") + o.name + ", for this run");
            } else {
                CLI::Option *opt = app.add_option(o.name, s.*field, help_of(o))->type_name(o.value);
                if constexpr (std::is_same_v<T, long>) opt->check(in_range(o.least, o.most));
                if (is_choice(o)) opt->check(one_of(o.value));
                if (s.*field != T{}) opt->capture_default_str();
            }
        },
        o.field);
}

bool named(const CLI::App &app, const Option &o) {
    return app.get_option(o.name)->count() > 0 || (o.negation && app.get_option(o.negation)->count() > 0);
}

// A value as the settings file writes it and the command line reads it.
std::string text_of(const Settings &s, const Option &o) {
    return std::visit(
        [&](auto field) {
            using T = std::decay_t<decltype(s.*field)>;
            if constexpr (std::is_same_v<T, bool>) {
                return std::string(s.*field ? "yes" : "no");
            } else if constexpr (std::is_same_v<T, long>) {
                return std::to_string(s.*field);
            } else {
                return s.*field;
            }
        },
        o.field);
}

int bad_command_line(const std::string &what) {
    std::fprintf(stderr, "ostra: %s\nRun 'ostra --help' for the options.\n", what.c_str());
    return 2;
}

}  // namespace

int parse_command_line(int argc, char **argv, Settings &s) {
    CLI::App app("Ostra, an emulator of the Thomson TO8.", "ostra");
    app.set_version_flag("--version", "ostra " OSTRA_VERSION, "Print the version and exit");
    app.set_help_flag("--help", "Print this help and exit");
    for (const Option &o : options) declare(app, s, o);
    app.add_option("MEDIA", s.media, "Media by extension: .sap, .fd, .sd into drive 0 then 1, .k7, .m7 or .rom")
        ->type_name("");
    app.footer(
        "[kept]: remembered between runs in $XDG_CONFIG_HOME/ostra/ostra.cfg (~/.config/ostra/ostra.cfg),\n"
        "written by the options menu and the file selectors; an option given here wins for this run.\n\n"
        "Examples:\n"
        "  ostra disks/game.sap\n"
        "  ostra --headless --type 'RUN\"GAME\"\\n' --frames 1000 --screenshot game.png disks/game.sap\n"
        "  ostra --headless --type 'RUN\"CASS:\"\\n' --frames 3000 --wav music.wav k7/music.k7");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion &e) {
        return app.exit(e);
    } catch (const CLI::ParseError &e) {
        return bad_command_line(e.what());
    }
    for (const Option &o : options)
        if (o.kept && named(app, o)) s.given.insert(key_of(o));
    std::string why;
    if (!sort_media(s, why)) return bad_command_line(why);
    std::u32string chars;
    if (!s.type.empty() && !text_to_type(s.type, chars, why)) return bad_command_line("--type: " + why);
    if (!s.headless && (!s.type.empty() || !s.script.empty()))
        return bad_command_line(std::string(s.script.empty() ? "--type" : "--script") +
                                " needs --headless: in the window the keyboard and mouse are yours");
    return -1;
}

std::vector<std::pair<std::string, std::string>> kept_values(const Settings &s) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const Option &o : options)
        if (o.kept) values.emplace_back(key_of(o), text_of(s, o));
    return values;
}

std::string setting_key(const SettingField &field) {
    for (const Option &o : options)
        if (o.kept && o.field == field) return key_of(o);
    return "";
}

bool set_kept_value(Settings &s, const std::string &key, const std::string &value, std::string &why) {
    const Option *o = kept_option(key);
    if (!o) {
        why = "unknown setting";
        return false;
    }
    if (value.empty() && std::holds_alternative<std::string Settings::*>(o->field)) {
        s.*std::get<std::string Settings::*>(o->field) = "";  // a folder not chosen yet
        return true;
    }
    CLI::App app;
    declare(app, s, *o);
    try {
        app.parse(std::vector<std::string>{std::string(o->name) + "=" + value});
    } catch (const CLI::ConversionError &) {
        why = std::holds_alternative<bool Settings::*>(o->field) ? "'" + value + "' is not yes or no"
                                                                 : "'" + value + "' is not a whole number";
        return false;
    } catch (const CLI::ParseError &e) {
        why = e.what();
        const std::string prefix = std::string(o->name) + ": ";
        if (why.compare(0, prefix.size(), prefix) == 0) why.erase(0, prefix.size());
        return false;
    }
    return true;
}

}  // namespace ostra
