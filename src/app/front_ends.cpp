// What the window and headless front ends share: the end of a run, the dialogs behind the
// frame loop's requests, the quick slot, and the signals that end a run.
#include "app/front_ends.h"

#include <csignal>

#include "app/settings.h"
#include "app/startup.h"
#include "ui/debugger.h"
#include "ui/menus.h"
#include "ui/state_menu.h"

namespace ostra {

namespace {

volatile std::sig_atomic_t quit_signal;

// Only records the signal: the frame loop ends the run at the top of the next frame, so the
// captures are finished on the way out.
extern "C" void on_quit_signal(int sig) { quit_signal = sig; }

}  // namespace

void ProgramHost::end_run(int status) { quit_program(status); }

bool ProgramHost::quick_state(bool save) { return save ? quick_save() : quick_load(); }

void (*dialog_function(Dialog d))() {
    switch (d) {
        case Dialog::options_menu: return menu2;
        case Dialog::debugger: return open_debugger;
        case Dialog::state_problem: return tell_state_problem;
        case Dialog::main_menu: break;
    }
    return menu;
}

int run_end_status(int frame) {
    if (quit_signal) return 128 + quit_signal;
    if (settings.frames > 0 && frame >= settings.frames) return 0;
    return -1;
}

void catch_quit_signals() {
    std::signal(SIGINT, on_quit_signal);
    std::signal(SIGTERM, on_quit_signal);
}

}  // namespace ostra
