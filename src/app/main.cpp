// Ostra, an emulator of the Thomson TO8: the command line, its files checked, start-up, then
// frames until the run ends.
#include <allegro.h>

#include <csignal>
#include <cstdio>

#include "app/captures.h"
#include "app/file_checks.h"
#include "app/front_ends.h"
#include "app/media.h"
#include "app/script.h"
#include "app/settings.h"
#include "app/startup.h"
#include "core/host.h"
#include "core/machine.h"
#include "hw/typing.h"

namespace {

int refuse(const std::string &what) {
    std::fprintf(stderr, "ostra: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char **argv) {
    using namespace ostra;
    // A file-size limit makes a write fail with an error instead of killing the program in the
    // middle of it: the state or picture is told as not written, the captures are finished.
    std::signal(SIGXFSZ, SIG_IGN);
    const int status = parse_command_line(argc, argv, settings);
    if (status >= 0) return status;
    // Every file is checked before anything is loaded or written.
    std::string error;
    if (!check_media(settings, error)) return refuse("cannot load " + error);
    if (!settings.load_state.empty() && !input_path_ok(settings.load_state, error))
        return refuse("cannot load " + settings.load_state + ": " + error);
    std::vector<ScriptAction> script;
    if (!settings.script.empty() && !read_script(settings.script, script, error)) return refuse(error);
    std::u32string typed;
    if (text_to_type(settings.type, typed, error)) add_typing(typed, settings.type_at, script);
    if (!check_outputs(settings, script, error)) return refuse("cannot write " + error);

    use_host(settings.headless ? headless_host(script) : window_host());
    start_machine();
    for (;;) run_frame();
}
END_OF_MAIN()
