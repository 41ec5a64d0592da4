// The run's captures: a PNG of the screen written with Allegro's loadpng add-on, the WAV of
// the sound stream (sound.cpp writes it block by block) and the instruction trace.
#include "app/captures.h"

#include <allegro.h>
#include <loadpng.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/file_checks.h"
#include "app/settings.h"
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

bool check_outputs(const Settings &s, std::string &error) {
    std::string why;
    for (const std::string *path : {&s.screenshot, &s.wav, &s.trace}) {
        if (path->empty() || output_path_ok(*path, why)) continue;
        error = *path + ": " + why;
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

bool save_screen_png(const std::string &path, std::string &why) {
    PALETTE colours;
    for (int e = 0; e < PAL_SIZE; e++) colours[e] = pc_color(e);
    BITMAP *picture = frame_buffer();
    errno = 0;
    if (picture && save_png(path.c_str(), picture, colours) == 0) return true;
    why = errno ? std::strerror(errno) : "the PNG was not written";
    return false;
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
