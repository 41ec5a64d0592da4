// The command line, declared once: every option with the value it takes, the setting it
// fills, its help text and its default (the setting's initial value), from which CLI11 parses
// the command line and writes --help. A settings file keyed by the same names fills the same
// settings.
#include "core/settings.h"

#include <CLI/CLI.hpp>

#include <climits>
#include <cstdio>
#include <variant>

#include "core/media.h"
#include "hw/typing.h"

#ifndef OSTRA_VERSION
// Used when the build defines no version. It must be a string literal, because --version joins it
// to "ostra " by literal concatenation.
#define OSTRA_VERSION "0"
#endif

namespace ostra {

Settings settings;

const std::string &Settings::disk(int drive) const {
    // The order of this array is the drive numbering.
    const std::string *d[4] = {&disk0, &disk1, &disk2, &disk3};
    // The mask keeps the index inside the array: drive 5 would give disk1.
    return *d[drive & 3];
}

std::string &Settings::disk(int drive) {
    // Shares the const version's lookup. Casting const away is allowed because this overload is
    // only called on a Settings that is not const.
    return const_cast<std::string &>(static_cast<const Settings *>(this)->disk(drive));
}

namespace {

using Field = std::variant<std::string Settings::*, bool Settings::*, long Settings::*>;

struct Option {
    const char *name;   // on the command line, and the key of the setting in a file
    const char *value;  // what the value is, in --help; none for a switch
    Field field;
    const char *help;
    long least = 0;     // smallest value of a number
};

const Option options[] = {
    {"--bios", "DIR", &Settings::bios, "Folder of the six ROM images"},
    {"--disk0", "FILE", &Settings::disk0, "SAP image in drive 0 (internal drive, lower face)"},
    {"--disk1", "FILE", &Settings::disk1, "SAP image in drive 1 (internal drive, upper face)"},
    {"--disk2", "FILE", &Settings::disk2, "SAP image in drive 2 (external drive, lower face)"},
    {"--disk3", "FILE", &Settings::disk3, "SAP image in drive 3 (external drive, upper face)"},
    {"--k7", "FILE", &Settings::k7, "K7 image in the cassette reader"},
    {"--m7", "FILE", &Settings::m7, "MEMO7 cartridge image, started by the reset"},
    {"--headless", nullptr, &Settings::headless,
     "No window, no sound device, no X server: frames are drawn in memory and never paced"},
    {"--frames", "N", &Settings::frames, "Run N frames (50 a second of TO8 time), then exit with status 0", 1},
    {"--screenshot", "FILE.png", &Settings::screenshot, "On exit, the TO8 screen (640 x 400) as a PNG picture"},
    {"--wav", "FILE.wav", &Settings::wav, "The whole run's sound as a WAV file (10000 Hz, 8-bit, mono)"},
    {"--type", "TEXT", &Settings::type,
     "Type TEXT on the French keyboard, a key every few frames (\\n is the Entrée key; headless runs)"},
    {"--type-at", "FRAME", &Settings::type_at, "Frame at which --type starts typing", 0},
    {"--script", "FILE", &Settings::script,
     "Timed input and actions, one 'FRAME ACTION ARGS' a line (headless runs; see the README)"},
    {"--trace", "FILE", &Settings::trace, "One line per executed instruction into FILE"},
    {"--unpaced", nullptr, &Settings::unpaced,
     "Run as fast as the host allows (the options menu's \"a donf...\")"},
    {"--load-state", "FILE", &Settings::load_state,
     "Start from the machine saved in FILE (its media replace those named here)"},
};

// A whole number no smaller than least; says so when it is not.
CLI::Validator at_least(long least) {
    return CLI::Validator(
        [least](std::string &text) {
            long v = 0;
            if (!CLI::detail::lexical_cast(text, v)) return "'" + text + "' is not a whole number";
            return v < least ? "must be " + std::to_string(least) + " or more, not " + text : std::string();
        },
        "");
}

void declare(CLI::App &app, Settings &s, const Option &o) {
    std::visit(
        [&](auto field) {
            using T = std::remove_reference_t<decltype(s.*field)>;
            if constexpr (std::is_same_v<T, bool>) {
                app.add_flag(o.name, s.*field, o.help);
            } else {
                CLI::Option *opt = app.add_option(o.name, s.*field, o.help)->type_name(o.value);
                if constexpr (std::is_same_v<T, long>) opt->check(at_least(o.least));
                if (s.*field != T{}) opt->capture_default_str();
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
    app.add_option("MEDIA", s.media, "Media by extension: .sap into drive 0 then 1, .k7, .m7")
        ->type_name("");
    app.footer(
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
    std::string why;
    if (!sort_media(s, why)) return bad_command_line(why);
    std::u32string chars;
    if (!s.type.empty() && !text_to_type(s.type, chars, why)) return bad_command_line("--type: " + why);
    if (!s.headless && (!s.type.empty() || !s.script.empty()))
        return bad_command_line(std::string(s.script.empty() ? "--type" : "--script") +
                                " needs --headless: in the window the keyboard and mouse are yours");
    return -1;
}

}  // namespace ostra
