// Loading the six ROM images into their banks, and the hook patches planted over them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/builtin_firmware.h"
#include "app/settings.h"
#include "app/startup.h"
#include "core/hooks.h"
#include "core/machine.h"
#include "machine.h"

namespace ostra {
namespace {

// Fills a bios/ folder with six patterned images, loads them with load_rom_images or
// load_firmware, and checks the cells that land in ROM and MON, then the bytes patch_rom_hooks
// plants there. SetUp makes a temporary folder the working directory, since the paths used here
// are relative, and TearDown goes back. A test spoils or removes images between SetUp and the
// load. Each image is a byte ramp from a seed, so an expected cell follows from its offset alone.
class RomLoading : public test::MachineTest {
  protected:
    // The order counts: write() opens "bios/..." relative to the working directory and ofstream
    // makes no folders, so bios/ must exist and be current-relative before write_images().
    void SetUp() override {
        MachineTest::SetUp();
        old_dir = std::filesystem::current_path();
        dir = test::temp_dir();
        std::filesystem::create_directory(dir + "/bios");
        std::filesystem::current_path(dir);
        write_images();
    }
    void write_images() {
        for (const char *name : {"b512_b0.rom", "b512_b1.rom", "basic1.rom", "fichier.rom"})
            write(name, 16384, 0x10);
        // The monitor seeds differ from each other and from 0x10, so a monitor bank filled from
        // the wrong image shows in its first byte.
        write("to8mon1.rom", 8192, 0x20);
        write("to8mon2.rom", 8192, 0x30);
    }
    void TearDown() override {
        std::filesystem::current_path(old_dir);
        MachineTest::TearDown();
    }
    // An image whose byte i is (seed + i) & 0xFF.
    void write(const std::string &name, int length, int seed) {
        // Opening truncates, so a test can write a name again with a shorter length and none of
        // the old bytes remain.
        std::ofstream f("bios/" + name, std::ios::binary);
        for (int i = 0; i < length; i++) f.put(char((seed + i) & 0xFF));
    }
    std::filesystem::path old_dir;
    std::string dir;
};

TEST_F(RomLoading, EachImageFillsItsBank) {
    ASSERT_TRUE(load_rom_images());
    EXPECT_EQ(ROM[2][0], 0x10u);
    EXPECT_EQ(ROM[3][0x3FFF], (0x10u + 0x3FFF) & 0xFF);
    // 0x20 + 0x1FFE = 0x201E, kept as 0x1E. The processor's view below reads this same cell:
    // 0xFFFE - 0xE000 = 0x1FFE.
    EXPECT_EQ(MON[0][0x1FFE], (0x20u + 0x1FFE) & 0xFF);
    EXPECT_EQ(MON[1][5], 0x35u);
    EXPECT_EQ(load8(0xFFFE), int((0x20 + 0x1FFE) & 0xFF)) << "monitor bank 0 at 0xE000";
}

TEST_F(RomLoading, ShortImagesArePaddedAndLongOnesCut) {
    write("to8mon1.rom", 100, 0x20);
    write("fichier.rom", 20000, 0x40);
    ASSERT_TRUE(load_rom_images());
    EXPECT_EQ(MON[0][99], (0x20u + 99) & 0xFF);
    // An unpadded ramp would go on with 0x84 at cell 100; every cell from there to the end of the
    // bank must be 0xFF instead.
    for (int i = 100; i < MON_CELLS; i++) ASSERT_EQ(MON[0][i], 0xFFu) << i;
    // The last cell holds byte 16383 of the file, 0x403F & 0xFF = 0x3F; the 3616 bytes after it
    // are dropped.
    EXPECT_EQ(ROM[3][0x3FFF], (0x40u + 0x3FFF) & 0xFF);
    EXPECT_EQ(MON[1][0], 0x30u) << "the next image is read from its own start";
}

TEST_F(RomLoading, MissingImageIsNamedOnTheErrorStream) {
    std::filesystem::remove("bios/basic1.rom");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(load_rom_images());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Manque le fichier :bios/basic1.rom\n");
}

// Only a regular file is an image. A folder opens for reading on this host but holds no
// bytes, and a named pipe with no writer would block the open for ever: both are named as
// missing, with what they are, at once.
TEST_F(RomLoading, AnythingButARegularFileIsNamedAsMissing) {
    const struct {
        void (*make)(const char *);
        const char *said;
    } cases[] = {
        {[](const char *p) { std::filesystem::create_directory(p); },
         "Manque le fichier :bios/to8mon2.rom (is a folder)\n"},
        {[](const char *p) { test::make_fifo(p); }, "Manque le fichier :bios/to8mon2.rom (is not a regular file)\n"},
    };
    for (const auto &c : cases) {
        // Clears the real image on the first pass and the empty folder left by the first case on
        // the second; make needs the name free.
        std::filesystem::remove("bios/to8mon2.rom");
        c.make("bios/to8mon2.rom");
        test::Deadline deadline(20);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(load_rom_images());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    }
}

// The --bios folder when given, else bios/ when it is a folder, else the built-in firmware
// (said on standard output unless --builtin-firmware asked for it).
TEST_F(RomLoading, FirmwareComesFromTheFolderOrIsBuiltIn) {
    const std::string line =
        "ostra: no bios/ folder: starting Ostra's built-in firmware (put the six TO8 ROM images in bios/ to run TO8 "
        "software)\n";
    const struct {
        const char *bios;
        bool builtin_flag;
        const char *layout;  // the images in "bios/" or in "roms/"; "file": a file named bios; "": none
        bool loaded, builtin;
        std::string out, err;
    } cases[] = {
        {"", false, "bios/", true, false, "", ""},
        {"", false, "", true, true, line, ""},
        {"", false, "file", true, true, line, ""},
        {"roms", false, "roms/", true, false, "", ""},
        {"", true, "bios/", true, true, "", ""},
        {"roms", true, "", true, true, "", ""},
        {"roms", false, "bios/", false, false, "", "Manque le fichier :roms/b512_b0.rom\n"},
    };
    const std::vector<cell> builtin_monitor(builtin_firmware_images[4].bytes,
                                            builtin_firmware_images[4].bytes + MON_CELLS);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.bios) + (c.builtin_flag ? " --builtin-firmware" : "") + ", folder " + c.layout);
        const std::string layout = c.layout;
        if (layout != "bios/") std::filesystem::rename("bios", "roms");
        if (layout != "roms/") std::filesystem::remove_all("roms");
        if (layout == "file") test::write_file("bios", std::vector<uint8_t>(10));
        std::fill(MON[0], MON[0] + MON_CELLS, 0x5Au);
        Settings s;
        s.bios = c.bios;
        s.builtin_firmware = c.builtin_flag;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(load_firmware(s), c.loaded);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
        if (c.loaded) {
            EXPECT_EQ(std::vector<cell>(MON[0], MON[0] + MON_CELLS) == builtin_monitor, c.builtin);
            EXPECT_EQ(MON[0][0] == 0x20u, !c.builtin) << "the folder's image";
        }
        std::filesystem::remove_all("bios");
        std::filesystem::remove_all("roms");
        std::filesystem::create_directory("bios");
        write_images();
    }
}

TEST_F(RomLoading, HookSitesArePatched) {
    ASSERT_TRUE(load_rom_images());
    patch_rom_hooks();
    const struct {
        cell *bank;
        int offset;
        // True where 0x39, the 6809's RTS, must follow the planted 0x02.
        bool rts;
    } sites[] = {
        {MON[0], 0x0FE, true},   {MON[0], 0x177, true},   {MON[0], 0x3A7, true},
        {MON[0], 0x1A59, true},  {MON[0], 0x1CF4, false}, {MON[1], 0x1429, true},
        {ROM[3], 0x3159, false}, {ROM[3], 0x337D, true},  {ROM[3], 0x3579, false},
        {ROM[3], 0x3685, false}, {ROM[3], 0x3F96, true},
    };
    for (const auto &s : sites) {
        EXPECT_EQ(s.bank[s.offset], 0x02u) << std::hex << s.offset;
        if (s.rts) {
            EXPECT_EQ(s.bank[s.offset + 1], 0x39u) << std::hex << s.offset;
        }
    }
    // The ramp's own byte, 0x1D15 & 0xFF = 0x15, must survive after a site whose rts is false.
    EXPECT_EQ(MON[0][0x1CF5], (0x20u + 0x1CF5) & 0xFF) << "a lone 0x02 keeps the operand";
}

}  // namespace
}  // namespace ostra
