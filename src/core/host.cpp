// The front end in use.
#include "core/host.h"

#include "core/machine.h"
#include "hw/pointer.h"

namespace ostra {

namespace {

Host *current;

}  // namespace

Host &host() { return *current; }

void use_host(Host &h) { current = &h; }

int pending_quit() { return host().quit_request(frames_run); }

int pointer_x() { return host().pointer_x(); }
int pointer_y() { return host().pointer_y(); }

}  // namespace ostra
