// Ostra, an emulator of the Thomson TO8: start-up, then frames for ever.
#include <allegro.h>

#include "core/machine.h"

int main() {
    ostra::start_machine();
    for (;;) ostra::run_frame();
}
END_OF_MAIN()
