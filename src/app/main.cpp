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
#include "app/start_refusal.h"
#include "app/startup.h"
#include "core/host.h"
#include "core/machine.h"
#include "hw/typing.h"

namespace {

// On standard error, and in a window run in a window too.
int refuse(const std::string &what, const std::string &in_french) {
    std::fprintf(stderr, "ostra: %s\n", what.c_str());
    ostra::show_start_refusal(in_french);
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
    std::string error, french;
    if (!check_media(settings, error, &french)) {
        const std::string path = error.substr(0, error.find(": "));
        return refuse("cannot load " + error, "Impossible de charger " + path + " : " + french);
    }
    if (!settings.load_state.empty() && !input_path_ok(settings.load_state, error))
        return refuse("cannot load " + settings.load_state + ": " + error,
                      "Impossible de charger l'état " + file_problem_in_french(settings.load_state + ": " + error));
    std::vector<ScriptAction> script;
    // Scripts are headless runs' alone: nothing to show in a window.
    if (!settings.script.empty() && !read_script(settings.script, script, error)) return refuse(error, "");
    std::u32string typed;
    if (text_to_type(settings.type, typed, error)) add_typing(typed, settings.type_at, script);
    if (!check_outputs(settings, script, error))
        return refuse("cannot write " + error, "Impossible d'écrire " + file_problem_in_french(error));

    use_host(settings.headless ? headless_host(script) : window_host());
    start_machine();
    for (;;) run_frame();
}
END_OF_MAIN()
