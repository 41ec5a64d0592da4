// The keys of the window that never reach the TO8: F11 switches full speed on and off, F12
// writes a screenshot, Pause pauses and resumes, Alt+Enter switches full screen. Allegro's
// keyboard callback takes them as they come; the frame loop acts on them at the top of the
// next frame.
#pragma once
#include <string>

namespace ostra {

// Allegro's event thread: true when the raw key code (an Allegro key, bit 7 set for a release)
// is a window key, which then goes no further.
bool take_window_key(int raw);
// Top of a frame: the screenshot, speed and full-screen switches asked for; a pause holds the
// frame loop here, the sound silent, until Pause is pressed again or the run is to end.
void do_window_keys(int frame);
// Start-up state: no window key pending, not paused.
void clear_window_keys();

// The next free name "ostra-NNNN.png" (from 0001) in folder ("" the current one).
std::string next_screenshot_path(const std::string &folder);
// F12: the screen as --screenshot writes it, into the settings' screenshot folder, with a
// line on standard output naming the file (or one on standard error saying why not).
bool save_numbered_screenshot();
// F11: real-time speed on or off for this run.
void switch_speed();

}  // namespace ostra
