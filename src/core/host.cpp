// The front end in use, and what ends a run on any front end.
#include "core/host.h"

#include <csignal>

#include "core/machine.h"
#include "core/settings.h"
#include "hw/pointer.h"

namespace ostra {

namespace {

Host *current;
volatile std::sig_atomic_t quit_signal;

// Only records the signal: the frame loop ends the run at the top of the next frame, so the
// captures are finished on the way out.
extern "C" void on_quit_signal(int sig) { quit_signal = sig; }

}  // namespace

Host &host() { return current ? *current : window_host(); }

void use_host(Host &h) { current = &h; }

int run_end_status(int frame) {
    if (quit_signal) return 128 + quit_signal;
    if (settings.frames > 0 && frame >= settings.frames) return 0;
    return -1;
}

int pending_quit() { return host().quit_request(frames_run); }

void catch_quit_signals() {
    std::signal(SIGINT, on_quit_signal);
    std::signal(SIGTERM, on_quit_signal);
}

int pointer_x() { return host().pointer_x(); }
int pointer_y() { return host().pointer_y(); }

}  // namespace ostra
