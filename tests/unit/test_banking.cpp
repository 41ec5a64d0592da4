// Banking sequences run as programs: what the windows show afterwards, seen through a byte
// written at 0xA000 or into the cartridge space, and whether that write reached the picture.
// The displayed-page change keeps whatever banking mode mapped a window; every way of mapping
// the displayed bank makes its writes redraw; write-protected RAM stays unwritten even when
// it is the displayed bank.
#include <string>

#include "core/step.h"
#include "cpu/cpu.h"
#include "cpu_cases.h"
#include "frame_buffer.h"
#include "hw/video.h"

namespace ostra::test {
namespace {

constexpr int UNTOUCHED = 255;

struct BankingCase {
    const char *name;
    const char *sequence;  // ends with the marker write
    int bank;              // RAM bank and cell where the marker is looked for
    unsigned cell, value;
    bool drawn;            // the marker's screen position was redrawn
};

// Compatible banking: a port B direction write ($E7C9, CRB bit 2 clear) with $E7E7 bit 4 clear.
const BankingCase CASES[] = {
    {"compatible bank 3 stays through a page change",
     "lda #$10\n sta $E7C9\n lda #$40\n sta $E7DD\n lda #$5A\n sta $A000", 3, 0x0000, 0x5A, false},
    {"0xE7E5 bank, then compatible bank 4, then a page change",
     "lda #$05\n sta $E7E5\n lda #$E0\n sta $E7C9\n lda #$80\n sta $E7DD\n lda #$5A\n sta $A000",
     4, 0x0000, 0x5A, false},
    {"compatible banking of the displayed bank draws",
     "lda #$C0\n sta $E7DD\n lda #$10\n sta $E7C9\n lda #$5A\n sta $A000", 3, 0x0000, 0x5A, true},
    {"a page change onto the compatible bank draws",
     "lda #$10\n sta $E7C9\n lda #$C0\n sta $E7DD\n lda #$5A\n sta $A001", 3, 0x0001, 0x5A, true},
    {"write-protected cartridge RAM of the displayed bank keeps its byte",
     "lda #$20\n sta $E7E6\n lda #$5A\n sta $0005", 0, 0x2005, 0x00, false},
    {"write-enabled cartridge RAM of the displayed bank stores and draws",
     "lda #$60\n sta $E7E6\n lda #$5A\n sta $0005", 0, 0x2005, 0x5A, true},
    {"a page change keeps the cartridge shown over cartridge RAM",
     "lda #$21\n sta $E7E6\n clr $E7C3\n lda #$40\n sta $E7DD\n lda $0010\n sta $A000",
     2, 0x0000, 0xFF, false},
};

TEST_F(MachineTest, BankingSequences) {
    for (const BankingCase &c : CASES) {
        reset_machine();
        clear_frame_buffer(UNTOUCHED);
        const auto program = load_program(std::string(" org $8000\n ") + c.sequence + "\ndone bra done\n");
        const unsigned done = program.symbols.at("done");
        PC = 0x8000;
        setcc(0x50);
        for (int i = 0; i < 100 && PC != done; i++) instruction_step();
        ASSERT_EQ(PC, done) << c.name;
        EXPECT_EQ(RAM[c.bank][c.cell], c.value) << c.name;
        const unsigned p = c.cell & 0x1FFF;
        EXPECT_EQ(scr_buffer->line[2 * (p / 40)][16 * (p % 40)] != UNTOUCHED, c.drawn) << c.name;
    }
}

}  // namespace
}  // namespace ostra::test
