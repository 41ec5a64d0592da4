// Test program entry: Allegro without a display, enough for memory bitmaps and palettes.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

int main(int argc, char **argv) {
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
