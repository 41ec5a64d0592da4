// What a run leaves in files: the screen as a PNG, the whole run's sound as a WAV, the
// instruction trace. Started before the first frame, finished on every way out of the run.
#pragma once
#include <string>
#include <vector>

namespace ostra {

struct Settings;
struct ScriptAction;

// Every file the run is to write (--screenshot, --wav, --trace, the script's screenshots and
// saves) can be written: its folder exists, a screenshot's name ends in .png, and none is one
// of the files the run reads (a medium, the script, the state it starts from and the media
// that state names, a ROM image); the folder of F12's pictures exists. False, with "FILE:
// reason".
bool check_outputs(const Settings &s, const std::vector<ScriptAction> &script, std::string &error);
// Creates the WAV and trace files that the settings ask for (sound is switched on for the
// capture); false, with a message on standard error, when one cannot be created.
bool start_captures(const Settings &s);
// The screen as it is now (the frame buffer through the PC palette) into a PNG file, 640 x
// 400 whatever the window's scale; false, with the reason, when it cannot be written.
bool save_screen_png(const std::string &path, std::string &why);
// The same as a capture of the run: a failure is told on standard error and ends the run
// with status 1.
bool write_screenshot(const std::string &path);
// Something the run was asked to do could not be done (a scripted save or load): the run
// ends with status 1, as when a capture could not be written.
void mark_run_failed();
// On the way out: --screenshot written, the WAV's sizes set and the trace closed. Returns the
// exit status, 1 instead of 0 when a capture could not be written.
int finish_captures(int status);

}  // namespace ostra
