// The monitor's entry points for the palette, the joysticks and the pointing devices, called by
// a program: SETP on one colour (read back through the palette step hook) and on the whole
// table, JOYS on every direction of both sticks, and GETL, GEPE, LPIN and PEIN choosing the
// device through ROM bank 3 with the cartridge space put back afterwards, and COMS choosing a
// ROM bank of the firmware or of the cartridge.
#include "core/memory.h"
#include "firmware_machine.h"
#include "hw/io.h"
#include "hw/keyboard.h"
#include "hw/pointer.h"

namespace ostra::test {
namespace {

using FirmwareDevices = FirmwareMachine;

unsigned word(unsigned adr) { return RAM[1][adr - 0x6000] << 8 | RAM[1][adr - 0x5FFF]; }

// SETP: A = colour, (value AND X) OR Y, X the new value; A = $FF the table at X, as written.
TEST_F(FirmwareDevices, SetpChangesOneColourOrTheTable) {
    load_program(R"(
        INCLUDE ostra.inc
        ORG     $7000
        LDA     #15             ; orange, as reset set it: read back with X = $FFFF, Y = 0
        LDX     #$FFFF
        LDY     #0
        JSR     SETP
        STX     $7080
        LDA     #3              ; colour 3: only its red changed
        LDX     #$0FF0
        LDY     #$0005
        JSR     SETP
        STX     $7082
        LDA     #$FF
        LDX     #table
        JSR     SETP
        LDA     #$AA
        STA     $70FF
        BRA     *
table   FDB     $0123,$0456,$0789,$0ABC,$0DEF,$0FED,$0CBA,$0987
        FDB     $0654,$0321,$0111,$0222,$0333,$0444,$0555,$0666
)");
    start_at(0x7000);
    ASSERT_TRUE(run_until([] { return RAM[1][0x10FF] == 0xAA; }, 20));
    EXPECT_EQ(word(0x7080), 0x007Fu);
    EXPECT_EQ(word(0x7082), 0x00F5u) << "yellow's green kept, its red 5";
    const unsigned table[16] = {0x123, 0x456, 0x789, 0xABC, 0xDEF, 0xFED, 0xCBA, 0x987,
                                0x654, 0x321, 0x111, 0x222, 0x333, 0x444, 0x555, 0x666};
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(unsigned(palette[2 * i]), table[i] & 0xFF) << "colour " << i;
        EXPECT_EQ(unsigned(palette[2 * i + 1]) & 0x0F, table[i] >> 8) << "colour " << i;
    }
}

// JOYS: the direction of stick A from the games PIA's port A (each stick's four bits low while
// pushed up, down, left, right) and its button from port B (bit 6 or 7, low while held).
TEST_F(FirmwareDevices, JoysGivesTheDirectionAndTheButton) {
    load_program(R"(
        INCLUDE ostra.inc
        ORG     $7000
loop    CLRA
        JSR     JOYS
        STB     $7080
        TFR     CC,A
        STA     $7081
        LDA     #1
        JSR     JOYS
        STB     $7082
        TFR     CC,A
        STA     $7083
        BRA     loop
)");
    start_at(0x7000);
    struct Case {
        unsigned pushed;  // bits: 1 up, 2 down, 4 left, 8 right
        int direction;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {9, 2}, {8, 3}, {10, 4}, {2, 5}, {6, 6}, {4, 7}, {5, 8}, {3, 0}, {12, 0}};
    for (const Case &c : cases) {
        for (int stick = 0; stick < 2; stick++) {
            SCOPED_TRACE(testing::Message() << "stick " << stick << " pushed " << c.pushed);
            const unsigned low = ~c.pushed & 0x0F;
            merge_ORA2(stick == 0 ? 0xF0 | low : low << 4 | 0x0F);
            merge_ORB2(stick == 0 ? 0x80 : 0x40);  // this stick's button held
            frames(1);
            EXPECT_EQ(RAM[1][0x1080 + 2 * stick], unsigned(c.direction));
            EXPECT_EQ(RAM[1][0x1081 + 2 * stick] & 1, 1u) << "its button held";
            EXPECT_EQ(RAM[1][0x1081 + 2 * (1 - stick)] & 1, 0u) << "the other's not";
        }
    }
}

// The pointing devices: GETL and LPIN the light pen, GEPE and PEIN the mouse, each chosen
// through ROM bank 3 while a RAM bank is in the cartridge space, which is back afterwards;
// the position is the host pointer's as the hook gives it.
TEST_F(FirmwareDevices, PointerEntriesChooseTheirDevice) {
    load_program(R"(
        INCLUDE ostra.inc
        ORG     $7000
        LDA     #$65            ; RAM bank 5 in the cartridge space, writable
        STA     $E7E6
        LDA     #$5A
        STA     >$0000
        JSR     GETL
        STX     $7080
        STY     $7082
        LDA     >$0000
        STA     $7084
        LDA     #$AA
        STA     $70FF
wait    TST     $70FE
        BEQ     wait
        JSR     GEPE
        JSR     PEIN
        TFR     CC,A
        STA     $7085
        LDA     >$0000
        STA     $7086
        LDA     #$BB
        STA     $70FF
        BRA     *
)");
    start_at(0x7000);
    ASSERT_TRUE(run_until([] { return RAM[1][0x10FF] == 0xAA; }, 10));
    EXPECT_EQ(perif_installed, 2) << "the light pen";
    EXPECT_EQ(word(0x7080), unsigned(pointer_x()));
    EXPECT_EQ(word(0x7082), unsigned(pointer_y()));
    EXPECT_EQ(RAM[1][0x1084], 0x5Au) << "the cartridge space as it was";
    RAM[1][0x10FE] = 1;
    ASSERT_TRUE(run_until([] { return RAM[1][0x10FF] == 0xBB; }, 10));
    EXPECT_EQ(perif_installed, 1) << "the mouse";
    EXPECT_EQ(RAM[1][0x1085] & 0x05, 0x00u) << "no button: carry and Z clear";
    EXPECT_EQ(RAM[1][0x1086], 0x5Au);
    EXPECT_EQ(RAM[5][0x2000], 0x5Au) << "the bank's first cell (its halves swapped)";
}

// COMS: A = 00SS00BB, the internal ROM's bank BB (SS = 00) or the cartridge's (SS = 11) into the
// cartridge space, where the routine at U is called (none when U = 0); the bank stays.
TEST_F(FirmwareDevices, ComsPutsARomBankInTheCartridgeSpaceAndCallsThere) {
    EXT[0] = 0x5A;
    load_program(R"(
        INCLUDE ostra.inc
        ORG     $7000
        LDA     #$02            ; internal bank 2, no routine
        LDU     #0
        JSR     COMS
        LDA     >$0020          ; the bank's number in its header
        STA     $7080
        LDA     #$30            ; the cartridge's bank 0, then the routine
        LDU     #there
        JSR     COMS
        LDA     >$0000
        STA     $7082
        LDA     #$01
        LDU     #there
        JSR     COMS
        LDA     #$AA
        STA     $70FF
        BRA     *
there   LDA     >$0020
        STA     $7081
        INC     $7083
        RTS
)");
    start_at(0x7000);
    ASSERT_TRUE(run_until([] { return RAM[1][0x10FF] == 0xAA; }, 10));
    EXPECT_EQ(RAM[1][0x1080], 2u) << "internal bank 2";
    EXPECT_EQ(RAM[1][0x1082], 0x5Au) << "the cartridge, which stays";
    EXPECT_EQ(RAM[1][0x1081], 1u) << "the routine called with internal bank 1 in place";
    EXPECT_EQ(RAM[1][0x1083], 2u) << "the routine called twice";
}

}  // namespace
}  // namespace ostra::test
