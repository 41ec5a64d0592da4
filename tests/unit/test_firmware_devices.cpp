// The firmware's entry points for the display, the palette, the timer and the pointing device,
// called by a program: the palette read back through the monitor's palette step hook, the
// pointing device chosen through ROM bank 3 with the cartridge space put back afterwards.
#include "core/memory.h"
#include "firmware_machine.h"
#include "hw/io.h"
#include "hw/pointer.h"

namespace ostra::test {
namespace {

using FirmwareDevices = FirmwareMachine;

TEST_F(FirmwareDevices, EntryPointsSetAndReadWhatTheyName) {
    load_program(R"(
        INCLUDE ostra.inc
        ORG     $7000
        LDA     #15             ; orange, as start-up set it
        JSR     RDPAL
        STX     $7080
        LDA     #3
        LDX     #$0ABC
        JSR     SETPAL
        JSR     RDPAL
        STX     $7082
        CLRA                    ; the light pen
        JSR     PTRSEL
        LDA     >$0000          ; the cartridge space shows ROM bank 0 again
        STA     $7084
        LDX     TICKS
        LDB     #10
        JSR     WAIT
        TFR     X,D
        SUBD    TICKS
        STD     $7086           ; minus the ticks waited
        LDA     #$7B
        LDB     #2
        JSR     SETMODE
        LDA     #$AA
        STA     $70FF
        BRA     *
)");
    ROM[0][0] = 0x5A;
    start_at(0x7000);
    ASSERT_TRUE(run_until([] { return RAM[1][0x10FF] == 0xAA; }, 40));
    EXPECT_EQ(RAM[1][0x1080] << 8 | RAM[1][0x1081], 0x007Fu);
    EXPECT_EQ(RAM[1][0x1082] << 8 | RAM[1][0x1083], 0x0ABCu);
    EXPECT_EQ(perif_installed, 2);
    EXPECT_EQ(RAM[1][0x1084], 0x5Au);
    EXPECT_EQ((RAM[1][0x1086] << 8 | RAM[1][0x1087]), 0x10000u - 10);
    EXPECT_EQ(GE7DC, 0x7Bu);
    EXPECT_EQ(GE7DD & 0x0F, 2u);
}

}  // namespace
}  // namespace ostra::test
