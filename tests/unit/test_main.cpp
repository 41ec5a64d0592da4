// Test program entry: Allegro without a display, enough for memory bitmaps and palettes, and the
// window front end as the program has it. The settings file goes to a folder of the test run's own, never the user's.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/front_ends.h"

int main(int argc, char **argv) {
    std::string config = (std::filesystem::temp_directory_path() / "ostra-config-XXXXXX").string();
    if (mkdtemp(config.data())) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    ostra::use_host(ostra::window_host());  // the program's front end unless a test chooses another
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(config, ec);
    return status;
}
