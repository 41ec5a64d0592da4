// A whole machine booting a test monitor (tests/roms/media_monitor.asm) that reads a sector of
// a SAP image into video memory, writes it back elsewhere and reads a cassette, all through
// the monitor entry points that start-up hooks; checked on the frame buffer and the files.
#include <allegro.h>

#include "core/hooks.h"
#include "core/machine.h"
#include "hw/cassette.h"
#include "hw/disk.h"
#include "hw/io.h"
#include "hw/video.h"
#include "machine.h"
#include "sap/tool.h"
#include "sap_image.h"

#include <sstream>

namespace ostra::test {
namespace {

struct MediaMachineTest : MachineTest {
    void TearDown() override {
        release_graph();
        MachineTest::TearDown();
    }
};

TEST_F(MediaMachineTest, MonitorCopiesASectorThroughTheScreenAndReadsTheCassette) {
    const std::vector<uint8_t> rom = read_file(rom_path("media_monitor.rom"));
    ASSERT_EQ(rom.size(), 8192u);
    put_bytes(MON[0], 0, rom);
    patch_rom_hooks();

    const std::string dir = temp_dir();
    const std::string disk = dir + "/disk.sap", tape = dir + "/tape.k7";
    SapImage img(3);
    img.write(disk);
    LoadSAP(disk.c_str(), 0);
    std::vector<uint8_t> tape_bytes(16);
    for (int i = 0; i < 16; i++) tape_bytes[i] = static_cast<uint8_t>(0x30 + 11 * i);
    write_file(tape, tape_bytes);
    ASSERT_TRUE(k7_insert(tape.c_str()));
    // Point bytes of the first positions: the left half of each shows the foreground.
    for (int p = 0; p < 256; p++) RAM[0][0x2000 + p] = 0xF0;

    ColdReset();
    for (int f = 0; f < 5 && load8(0x61FF) != 0xAA; f++) run_frame();
    ASSERT_EQ(load8(0x61FF), 0xAA) << "the monitor did not finish";

    // Controller reset, read, write: statuses and carry.
    EXPECT_EQ(load8(0x6100), 0x44);
    EXPECT_EQ(load8(0x6101), 0x00);
    EXPECT_EQ(load8(0x6102), 0x00);
    for (int n = 0; n < 4; n++) EXPECT_EQ(load8(0x6110 + n) & 0x01, 0) << "carry after call " << n;

    // The image: track 2 sector 5 now holds track 1 sector 3 with its first byte complemented;
    // the header and every other record are as they were.
    std::vector<uint8_t> copied = img.plain(1, 3);
    copied[0] ^= 0xFF;
    SapImage expected = img;
    expected.put_record(2, 5, copied);
    EXPECT_TRUE(read_file(disk) == expected.bytes);

    // The screen: colour byte p of the sector at position p (two frame-buffer lines of 16
    // columns), foreground on the left half, background on the right.
    ASSERT_NE(scr_buffer, nullptr);
    for (int p = 0; p < 256; p++) {
        const unsigned col = copied[p];
        const int fg = ((col >> 3) & 7) + (col & 0x40 ? 0 : 8) + 1;
        const int bg = (col & 7) + (col & 0x80 ? 0 : 8) + 1;
        for (int line = 0; line < 2; line++)
            for (int k = 0; k < 16; k++) {
                const int x = 16 * (p % 40) + k, y = 2 * (p / 40) + line;
                ASSERT_EQ(getpixel(scr_buffer, x, y), k < 8 ? fg : bg) << "position " << p << " x " << x << " y " << y;
            }
    }

    // The cassette: its 16 bytes, then 0xFF past its end.
    for (int i = 0; i < 20; i++) EXPECT_EQ(load8(0x6200 + i), i < 16 ? tape_bytes[i] : 0xFF) << i;
}

// The frame buffer after the monitor has run on the disk in drive 0.
std::vector<int> screen_after_monitor(const std::string &disk) {
    reset_machine();
    put_bytes(MON[0], 0, read_file(rom_path("media_monitor.rom")));
    patch_rom_hooks();
    LoadSAP(disk, 0);
    for (int p = 0; p < 256; p++) RAM[0][0x2000 + p] = 0xF0;
    ColdReset();
    for (int f = 0; f < 5 && load8(0x61FF) != 0xAA; f++) run_frame();
    EXPECT_EQ(load8(0x61FF), 0xAA) << "the monitor did not finish on " << disk;
    std::vector<int> pixels;
    for (int y = 0; y < 400; y++)
        for (int x = 0; x < 640; x++) pixels.push_back(getpixel(scr_buffer, x, y));
    return pixels;
}

int sap_tool(const std::vector<std::string> &args) {
    std::ostringstream out, err;
    const int status = sap::run_tool(args, out, err);
    EXPECT_EQ(status, 0) << err.str();
    return status;
}

// One machine, one program: on a SAP image and on its conversion to FD (and to SD) it shows the
// same screen and writes the same bytes (the FD written by the run is the run's SAP converted).
TEST_F(MediaMachineTest, TheSameRunOnASapAndOnItsFdConversion) {
    const std::string dir = temp_dir();
    const std::string sap = dir + "/disk.sap", fd = dir + "/disk.fd", sd = dir + "/disk.sd";
    SapImage(80).write(sap);
    sap_tool({"convert", sap, fd});
    sap_tool({"convert", sap, sd});
    const std::vector<int> on_sap = screen_after_monitor(sap);
    EXPECT_TRUE(screen_after_monitor(fd) == on_sap) << "the screen differs on the FD";
    EXPECT_TRUE(screen_after_monitor(sd) == on_sap) << "the screen differs on the SD";
    sap_tool({"convert", sap, dir + "/after.fd"});
    sap_tool({"convert", sap, dir + "/after.sd"});
    EXPECT_TRUE(read_file(fd) == read_file(dir + "/after.fd")) << "the written bytes differ on the FD";
    EXPECT_TRUE(read_file(sd) == read_file(dir + "/after.sd")) << "the written bytes differ on the SD";
    EXPECT_FALSE(read_file(sap) == SapImage(80).bytes) << "the program wrote nothing";
}

}  // namespace
}  // namespace ostra::test
