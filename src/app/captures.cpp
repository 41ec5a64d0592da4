// The run's captures: a PNG of the screen written with Allegro's loadpng add-on, the WAV of
// the sound stream (sound.cpp writes it block by block) and the instruction trace.
#include "app/captures.h"

#include <allegro.h>
#include <loadpng.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/file_checks.h"
#include "app/savestate.h"
#include "app/script.h"
#include "app/settings.h"
#include "app/startup.h"
#include "base/host_file.h"
#include "core/rom_images.h"
#include "app/trace.h"
#include "hw/sound.h"
#include "hw/video.h"

namespace ostra {

namespace {

bool failed;   // a capture of this run could not be written
bool running;  // the captures have started: the run is under way

bool cannot_write(const std::string &path, const char *what) {
    failed = true;
    std::fprintf(stderr, "ostra: cannot write %s: %s\n", path.c_str(), errno ? std::strerror(errno) : what);
    return false;
}

}  // namespace

bool check_outputs(const Settings &s, const std::vector<ScriptAction> &script, std::string &error) {
    std::vector<NamedFile> outputs = {{s.screenshot, "--screenshot"}, {s.wav, "--wav"}, {s.trace, "--trace"}};
    for (const ScriptAction &a : script) {
        if (a.kind == ScriptAction::SCREENSHOT) outputs.push_back({a.file, "the script's screenshot"});
        if (a.kind == ScriptAction::SAVE_STATE) outputs.push_back({a.file, "the script's save-state"});
    }
    std::vector<NamedFile> inputs = {{s.k7, "the cassette"}, {s.m7, "the cartridge"}, {s.script, "the script"},
                                     {s.load_state, "the state to start from"}};
    for (int d = 0; d < 4; d++) inputs.push_back({s.disk(d), "the disk in drive " + std::to_string(d)});
    MediaSlots state;  // the media of the state the run starts from are read too
    if (!s.load_state.empty() && read_state_media(s.load_state, state)) {
        for (int d = 0; d < 4; d++) inputs.push_back({state.disk[d], "the disk in drive " + std::to_string(d) + " of the state"});
        inputs.push_back({state.k7, "the cassette of the state"});
        inputs.push_back({state.m7, "the cartridge of the state"});
    }
    for (const RomImage &rom : rom_images)
        inputs.push_back({(s.bios.empty() ? DEFAULT_BIOS : s.bios) + std::string("/") + rom.file, "a ROM image"});
    if (!outputs_spare_inputs(outputs, inputs, error)) return false;
    std::string why;
    for (const std::string *path : {&s.screenshot, &s.wav, &s.trace}) {
        if (path->empty() || output_path_ok(*path, why)) continue;
        error = *path + ": " + why;
        return false;
    }
    if (!s.screenshot.empty() && !png_name(s.screenshot)) {
        error = s.screenshot + ": --screenshot writes a PNG picture, its name ends in .png";
        return false;
    }
    std::error_code ec;
    if (!s.screenshot_folder.empty() && !std::filesystem::is_directory(s.screenshot_folder, ec)) {
        error = "pictures into " + s.screenshot_folder + ": no such folder (--screenshot-folder)";
        return false;
    }
    return true;
}

bool start_captures(const Settings &s) {
    errno = 0;
    if (!s.wav.empty()) {
        if (!start_wav_capture(s.wav.c_str())) return cannot_write(s.wav, "cannot be created");
        switch_sound(true);
    }
    if (!s.trace.empty() && !start_trace(s.trace.c_str())) return cannot_write(s.trace, "cannot be created");
    return running = true;
}

void mark_run_failed() { failed = true; }

// Through a new file beside the picture, renamed over it once whole: a write cut short leaves
// the old picture, and no part of a PNG.
bool save_screen_png(const std::string &path, std::string &why) {
    PALETTE colours;
    for (int e = 0; e < PAL_SIZE; e++) colours[e] = pc_color(e);
    BITMAP *picture = frame_buffer();
    if (!picture) return (why = "the PNG was not written", false);
    return replace_file_with(
        path, true, [&](int, const std::string &temporary) { return save_png(temporary.c_str(), picture, colours) == 0; },
        why);
}

bool write_screenshot(const std::string &path) {
    std::string why;
    return save_screen_png(path, why) || cannot_write(path, why.c_str());
}

int finish_captures(int status) {
    if (running && !settings.screenshot.empty()) write_screenshot(settings.screenshot);
    running = false;
    errno = 0;
    if (!stop_wav_capture()) cannot_write(settings.wav, "the WAV was not written completely");
    if (!stop_trace()) cannot_write(settings.trace, "the trace was not written completely");
    return failed && status == 0 ? 1 : status;
}

}  // namespace ostra
