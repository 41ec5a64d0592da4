// The program's two front ends of the host seam (core/host.h), and what they share: the
// window (Allegro's screen, keyboard, mouse and sound voice) and headless runs (the memory
// frame buffer, a script as input, files as output).
#pragma once
#include <vector>

#include "app/script.h"
#include "core/host.h"

namespace ostra {

// What both front ends do alike: the run's end (captures finished), the menus and debugger
// behind each dialog, the quick slot of F5 and F6.
class ProgramHost : public Host {
  public:
    [[noreturn]] void end_run(int status) override;
    bool quick_state(bool save) override;
};

Host &window_host();
// The headless front end, acting out the script's actions at the top of their frames.
Host &headless_host(std::vector<ScriptAction> script);

// The menu or debugger function behind a dialog of the frame loop.
void (*dialog_function(Dialog d))();

// What ends a run on either front end: the frame count of --frames reached (status 0), or
// SIGINT or SIGTERM received (status 128 + the signal). -1 while neither.
int run_end_status(int frame);
void catch_quit_signals();

}  // namespace ostra
