// Writes into the I/O page: every register action, the readable copies in both monitor
// banks, the banking windows with their video page flags, the beam bits and the sound events.
#include <allegro.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cpu/cpu.h"
#include "frame_buffer.h"
#include "hw/io.h"
#include "hw/keyboard.h"
#include "hw/sound.h"
#include "hw/video.h"
#include "machine.h"

namespace ostra::test {
namespace {

// Monitor bank 0 is indexed by the distance from 0xE000, so register 0xE7DB is read at
// MON[0][0x7DB]. An address below 0xE000 would index before the bank, and nothing here checks for
// it.
unsigned copy0(unsigned adr) { return MON[0][adr - 0xE000]; }
unsigned copy1(unsigned adr) { return MON[1][adr - 0xE000]; }

// A fresh machine with a clean sound ring that records.
void fresh() {
    // The machine reset comes first so that the settings below it are the ones the case starts
    // with.
    reset_machine();
    reset_palettes();
    kb_state = 0;
    thomsound = 1;
    // Sound cases look at single ring positions, and some expect 0 there, so samples left by an
    // earlier case would falsify them.
    for (int i = 0; i < soundbufsize; i++) BSTORE[i] = 0;
}

// One scenario: given prepares state on a fresh machine, the writes are applied in list order,
// then expect checks the result. given may be left empty, but expect is called without a test and
// has to be set.
struct IoCase {
    const char *name;
    std::function<void()> given;
    std::vector<std::pair<unsigned, unsigned>> writes;  // (address, byte), through map8
    std::function<void()> expect;
};

void run(const std::vector<IoCase> &cases) {
    for (const IoCase &c : cases) {
        // The checks sit in lambdas shared by one loop, so a failure is tied to its case by this
        // name.
        SCOPED_TRACE(c.name);
        fresh();
        if (c.given) c.given();
        // The bytes go straight to map8, bypassing store8; cases that need the processor's own
        // write path call store8 from expect.
        for (auto [adr, v] : c.writes) map8(adr, v);
        c.expect();
    }
}

using IoTest = MachineTest;

// Addresses without an action of their own: stored as written in both copies, or ignored
// (the MC6846's timer registers are the timer's tests).
TEST_F(IoTest, PlainAndIgnoredAddresses) {
    struct Case {
        unsigned adr;
        bool stored;
    };
    const Case cases[] = {
        {0xE7C0, false}, {0xE7C2, true}, {0xE7C4, false},
        {0xE7D0, true},  {0xE7D9, true}, {0xE7DE, true}, {0xE7E4, true}, {0xE7E8, true},
        {0xE7FF, true},  {0xE000, false}, {0xE7BF, false}, {0xE800, false}, {0xEFFF, false},
    };
    for (const Case &c : cases) {
        fresh();
        port0 = 0x80;
        map8(c.adr, 0x55);
        const unsigned want = c.stored ? 0x55 : 0xFF;  // 0xFF: the monitor image's byte
        EXPECT_EQ(copy0(c.adr), want) << std::hex << c.adr;
        EXPECT_EQ(copy1(c.adr), want) << std::hex << c.adr;
    }
    EXPECT_EQ(port0, 0x80u);  // the status register is the machine's alone
}

TEST_F(IoTest, RegisterActions) {
    run({
        // ---- gate array: palette
        {"palette pair 0x12 0x34 at pointer 4",
         [] { GE7DB = 4; },
         {{0xE7DA, 0x12}, {0xE7DA, 0x34}},
         [] {
             // The even entry keeps its whole byte, while the odd one keeps its low four bits and
             // reads back with the upper four set: 0x34 becomes 0xE4. The pointer moves on by one
             // per byte, from 4 to 6.
             EXPECT_EQ(palette[4], 0x12);
             EXPECT_EQ(palette[5], 0xE4);
             EXPECT_EQ(GE7DB, 6u);
             EXPECT_EQ(copy0(0xE7DB), 6u);
             EXPECT_EQ(copy1(0xE7DA), 0u);  // palette[6]
             // Colour 2 = 0xE412: red 2, green 1, blue 4, one PC entry written.
             EXPECT_EQ(pc_color(3).r, 32);
             EXPECT_EQ(pc_color(3).g, 25);
             EXPECT_EQ(pc_color(3).b, 41);
             EXPECT_EQ(pc_palette_writes, 1u);
         }},
        {"first byte of a pair changes no colour",
         [] { GE7DB = 6; },
         {{0xE7DA, 0xFF}},
         [] {
             // The even byte is stored and the pointer advances at once, but the PC colour waits
             // for the odd byte that completes the pair.
             EXPECT_EQ(palette[6], 0xFF);
             EXPECT_EQ(pc_palette_writes, 0u);
             EXPECT_EQ(GE7DB, 7u);
         }},
        {"pointer 31 wraps to 0 and the data copy shows entry 0",
         [] { palette[0] = 0x5A; },
         {{0xE7DB, 0xFF}, {0xE7DA, 0x0F}},
         [] {
             // 0xFF written to the pointer keeps its low five bits, 31. The data byte 0x0F is then
             // stored as 0xEF, and the pointer goes from 31 to 0.
             EXPECT_EQ(palette[31], 0xEF);
             EXPECT_EQ(GE7DB, 0u);
             EXPECT_EQ(copy0(0xE7DB), 0u);
             EXPECT_EQ(copy0(0xE7DA), 0x5Au);
             // Entries 30 and 31 are colour 15, hence PC entry 16; blue is the low half of the odd
             // byte, here F, full brightness.
             EXPECT_EQ(pc_color(16).b, 63);
         }},
        {"pointer write keeps 5 bits and shows its entry",
         [] { palette[3] = 0xE7; },
         {{0xE7DB, 0x23}},
         [] {
             EXPECT_EQ(GE7DB, 3u);
             EXPECT_EQ(copy1(0xE7DB), 3u);
             EXPECT_EQ(copy1(0xE7DA), 0xE7u);
         }},
        {"32 bytes from pointer 0 set all 16 colours",
         [] {},
         [] {
             // This lambda is called on the spot to build the list: one pointer write, then
             // sixteen pairs. Thirty-two steps bring the pointer back to 0.
             std::vector<std::pair<unsigned, unsigned>> w{{0xE7DB, 0}};
             for (int i = 0; i < 16; i++) {
                 w.push_back({0xE7DA, 0xFF});
                 w.push_back({0xE7DA, 0x0F});
             }
             return w;
         }(),
         [] {
             for (int e = 1; e <= 16; e++) EXPECT_EQ(pc_color(e).g, 63) << e;
             EXPECT_EQ(GE7DB, 0u);
         }},
        // ---- gate array: border and displayed page
        {"border bits only: border colour, no full redraw",
         [] {
             // Colour 5 is made full red so the border is recognisable. The old and new register
             // values differ only in the low bits, so the displayed page stays the same.
             SetColor(5, 0x00F);
             GE7DD = 0x01;
         },
         {{0xE7DD, 0x05}},
         [] {
             EXPECT_EQ(pc_color(0).r, 63);
             EXPECT_EQ(screen_refresh, 0);
             EXPECT_EQ(GE7DD, 0x05u);
             EXPECT_EQ(copy1(0xE7DD), 0x05u);
         }},
        {"displayed page change moves the page flags and asks for a full redraw",
         [] { PRC = 0x04; },
         {{0xE7E5, 0x01}, {0xE7E6, 0x21}, {0xE7DD, 0x40}},
         [] {
             // 0x40 has 1 in bits 7-6, so bank 1 becomes the displayed one. Both windows were
             // given bank 1 beforehand, so the last write has to flag pages 0-3 and 10-13 without
             // remapping them.
             EXPECT_EQ(screen_refresh, -1);
             EXPECT_EQ(MAPPER[0], RAM[1] + 0x2000);
             EXPECT_EQ(MAPPER[10], RAM[1]);
             for (int p : {0, 1, 2, 3, 10, 11, 12, 13}) EXPECT_EQ(IS_VRAM[p], -1) << p;
             EXPECT_EQ(copy0(0xE7DD), 0x40u);
         }},
        {"leaving the displayed page clears the flags and keeps the mapping",
         [] { GE7DD = 0x40; },
         {{0xE7E5, 0x01}, {0xE7DD, 0x80}},
         [] {
             // The first write shows bank 1, displayed at that moment; the second displays bank 2
             // instead. Only the flags may change, since the window still belongs to bank 1.
             for (int p = 10; p < 14; p++) EXPECT_EQ(IS_VRAM[p], 0) << p;
             EXPECT_EQ(MAPPER[13], RAM[1] + 0x3000);
         }},
        // ---- memory controller
        {"0xE7E6 = 0x20 puts RAM bank 0 in the cartridge space, halves swapped, as video",
         [] {},
         {{0xE7E6, 0x20}},
         [] {
             EXPECT_EQ(MAPPER[0], RAM[0] + 0x2000);
             EXPECT_EQ(MAPPER[1], RAM[0] + 0x3000);
             EXPECT_EQ(MAPPER[2], RAM[0]);
             EXPECT_EQ(MAPPER[3], RAM[0] + 0x1000);
             for (int p = 0; p < 4; p++) EXPECT_EQ(IS_VRAM[p], -1) << p;
             EXPECT_EQ(copy1(0xE7E6), 0x20u);
             // Write-protected: a processor write there neither stores nor draws.
             clear_frame_buffer(0);
             RAM[0][5] = 0x07;  // attribute mode: background colour 15, entry 16
             // With every point set, the byte would show only foreground, so the later write of 0
             // visibly turns the whole position to background.
             RAM[0][0x2005] = 0xFF;
             // Page 0 shows the bank from 0x2000 on, so address 0x0005 means RAM[0][0x2005].
             store8(0x0005, 0x00);
             EXPECT_EQ(RAM[0][0x2005], 0xFFu);
             // Each position is 16 buffer pixels wide, so position 5 begins at pixel 80. It still
             // holds the 0 of the cleared buffer.
             EXPECT_EQ(scr_buffer->line[0][80], 0);
             // Write-enabled, it goes to the point byte of position 5 and draws it.
             map8(0xE7E6, 0x60);
             // 0x60 is 0x20 with bit 6 added, and bit 6 is what lets writes through.
             store8(0x0005, 0x00);
             EXPECT_EQ(RAM[0][0x2005], 0u);
             EXPECT_EQ(scr_buffer->line[0][80], 16);
         }},
        {"0xE7E6 = 0x65 maps RAM bank 5, not video",
         [] {},
         {{0xE7E6, 0x65}, {0x0010, 0xAB}},
         [] {
             // 0x65 splits into write enable (0x40), RAM select (0x20) and bank 5. With the halves
             // swapped, the byte for 0x0010 lands at 0x2010 in the bank.
             EXPECT_EQ(MAPPER[0], RAM[5] + 0x2000);
             for (int p = 0; p < 4; p++) EXPECT_EQ(IS_VRAM[p], 0) << p;
             EXPECT_EQ(RAM[5][0x2010], 0xABu);
         }},
        {"0xE7E6 without RAM shows the last ROM bank when ROM is on",
         [] {
             PRC = 0x04;
             baROM = 2;
             // A stale video flag is planted so that the check for 0 proves the remapping cleared
             // it.
             IS_VRAM[0] = -1;
         },
         {{0xE7E6, 0x00}},
         [] {
             EXPECT_EQ(MAPPER[0], ROM[2]);
             EXPECT_EQ(MAPPER[3], ROM[2] + 0x3000);
             EXPECT_EQ(IS_VRAM[0], 0);
         }},
        {"0xE7E6 without RAM shows the cartridge when ROM is off",
         [] {},
         {{0xE7E6, 0x1F}},
         [] { EXPECT_EQ(MAPPER[2], EXT + 0x2000); }},
        {"0xE7E5 maps its bank at 0xA000, flagged when displayed",
         [] { GE7DD = 0xC0; },
         {{0xE7E5, 0xE3}},
         [] {
             // The low five bits of 0xE3 give bank 3, and 0xC0 in the display register also
             // selects 3, so the window is flagged. Unlike the cartridge space, this window shows
             // the bank's halves in their natural order.
             EXPECT_EQ(MAPPER[10], RAM[3]);
             EXPECT_EQ(MAPPER[12], RAM[3] + 0x2000);
             for (int p = 10; p < 14; p++) EXPECT_EQ(IS_VRAM[p], -1) << p;
             // The upper bits take no part in choosing the bank, yet the register and its copy
             // keep the byte whole.
             EXPECT_EQ(GE7E5, 0xE3u);
             EXPECT_EQ(copy1(0xE7E5), 0xE3u);
         }},
        {"0xE7E5 with a bank not displayed clears the flags",
         [] { IS_VRAM[10] = -1; },
         {{0xE7E5, 0x1F}},
         [] {
             EXPECT_EQ(MAPPER[11], RAM[31] + 0x1000);
             EXPECT_EQ(IS_VRAM[10], 0);
         }},
        {"0xE7E7 = 0xFF keeps the beam bits (both set)",
         [] { GE7E7 = 0xA0; },
         {{0xE7E7, 0xFF}},
         [] { EXPECT_EQ(copy0(0xE7E7), 0xFFu); }},
        {"0xE7E7 = 0xFF keeps the beam bits (both clear)",
         [] {},
         {{0xE7E7, 0xFF}},
         [] {
             // The beam bits are 7 and 5, mask 0xA0. Both were clear, so 0xFF is stored as 0x5F.
             EXPECT_EQ(GE7E7, 0x5Fu);
             EXPECT_EQ(copy1(0xE7E7), 0x5Fu);
         }},
        {"0xE7E7 = 0x00 keeps beam bit 5",
         [] { GE7E7 = 0x30; },
         {{0xE7E7, 0x00}},
         [] { EXPECT_EQ(GE7E7, 0x20u); }},
        // ---- system PIA
        {"port B direction write with the memory controller banking only sets DDRB",
         [] { GE7E7 = 0x10; },
         {{0xE7C9, 0x10}},
         [] {
             EXPECT_EQ(DDRB, 0x10u);
             EXPECT_EQ(copy0(0xE7C9), 0x10u);
             // Under compatible banking the same byte, 0x10, would have brought in bank 3; the
             // window staying on bank 2 shows that bit 4 of 0xE7E7 disabled that route.
             EXPECT_EQ(MAPPER[10], RAM[2]);
         }},
        {"compatible banking of a bank not displayed clears the page flags",
         [] { IS_VRAM[10] = -1; },
         {{0xE7C9, 0x10}},
         [] {
             EXPECT_EQ(MAPPER[10], RAM[3]);
             for (int p = 10; p < 14; p++) EXPECT_EQ(IS_VRAM[p], 0) << p;
         }},
        {"compatible banking of the displayed bank flags its pages",
         [] { GE7DD = 0xC0; },
         {{0xE7C9, 0x10}},
         [] {
             EXPECT_EQ(MAPPER[13], RAM[3] + 0x3000);
             for (int p = 10; p < 14; p++) EXPECT_EQ(IS_VRAM[p], -1) << p;
         }},
        {"port B output write merges the output bits, no banking",
         [] {
             // Bit 2 of the control register makes the data address reach the output register;
             // with it clear, the same write would go to the direction register.
             CRB = 0x04;
             DDRB = 0x0F;
             ORB = 0xA0;
         },
         {{0xE7C9, 0x5F}},
         [] {
             // Bits set in DDRB come from the written byte, the others from the old value: 0x0F
             // from 0x5F and 0xA0 from before give 0xAF.
             EXPECT_EQ(ORB, 0xAFu);
             EXPECT_EQ(copy1(0xE7C9), 0xAFu);
             EXPECT_EQ(MAPPER[10], RAM[2]);
         }},
        {"port A direction then output",
         [] { ORA = 0xFF; },
         {{0xE7C8, 0xF0}, {0xE7CA, 0x04}, {0xE7C8, 0x00}},
         [] {
             // The same address is written twice with a control write in between. The first byte
             // sets the direction, then 0x04 selects the output register, and the final 0x00
             // clears just the four output bits, turning 0xFF into 0x0F.
             EXPECT_EQ(DDRA, 0xF0u);
             EXPECT_EQ(ORA, 0x0Fu);
             EXPECT_EQ(copy0(0xE7C8), 0x0Fu);
         }},
        {"system PIA control keeps bits 7-6 and leaves the data copy alone",
         [] {
             CRA = 0xC0;
             DDRA = 0x12;
             ORA = 0x34;
             // 0x99 matches neither DDRA nor ORA, so any refresh of the data copy by the control
             // writes would show.
             mirror(0xE7C8, 0x99);
         },
         {{0xE7CA, 0x3F}, {0xE7CB, 0xFF}},
         [] {
             EXPECT_EQ(CRA, 0xFFu);
             EXPECT_EQ(CRB, 0x3Fu);
             EXPECT_EQ(copy0(0xE7CB), 0x3Fu);
             EXPECT_EQ(copy0(0xE7C8), 0x99u);
         }},
        // ---- music-and-games PIA
        {"games PIA control write shows the register its data address now selects",
         [] {
             // Four different values make it clear which register each data copy was taken from.
             DDRA2 = 0x11;
             ORA2 = 0x22;
             DDRB2 = 0x33;
             ORB2 = 0x44;
         },
         {{0xE7CE, 0x04}, {0xE7CF, 0xC0}},
         [] {
             // 0x04 has bit 2 set, so port A2 shows its output register. 0xC0 has it clear, so
             // port B2 shows its direction register, and bits 7-6 of the written byte are dropped,
             // leaving CRB2 at 0.
             EXPECT_EQ(copy0(0xE7CC), 0x22u);
             EXPECT_EQ(copy1(0xE7CD), 0x33u);
             EXPECT_EQ(CRB2, 0x00u);
         }},
        {"converter level: output bits merged, one sample 0x80 | level",
         [] {
             CRB2 = 0x04;
             DDRB2 = 0x3F;
             ORB2 = 0xC0;
             // The cycle count decides where the sample goes: 5000 cycles at 100 per sample is
             // ring position 50.
             cl = 5000;
         },
         {{0xE7CD, 0x2A}},
         [] {
             EXPECT_EQ(ORB2, 0xEAu);
             EXPECT_EQ(copy0(0xE7CD), 0xEAu);
             // Only the six output bits form the level: 0x80 | 0x2A is 0xAA, without the upper
             // bits kept in ORB2.
             EXPECT_EQ(BSTORE[50], 0xAA);
         }},
        {"port A2 output and B2 direction",
         [] {
             CRA2 = 0x04;
             DDRA2 = 0xF0;
         },
         {{0xE7CC, 0xAB}, {0xE7CD, 0x3F}},
         [] {
             EXPECT_EQ(ORA2, 0xA0u);
             EXPECT_EQ(copy1(0xE7CC), 0xA0u);
             EXPECT_EQ(DDRB2, 0x3Fu);
             // CRB2 has bit 2 clear, so the write to 0xE7CD set a direction and must not make a
             // sound.
             EXPECT_EQ(BSTORE[0], 0);
         }},
        // ---- MC6846: buzzer and keyboard handshake
        {"buzzer: two writes of 0x08 give one sample",
         [] { mirror(0xE7C1, 0x02); },
         {{0xE7C1, 0x0A}},
         [] {
             // Bit 3 went from clear to set, which gives the high sample. Bit 1 stays set in all
             // these bytes, so the keyboard handshake never joins in.
             EXPECT_EQ(BSTORE[0], 0x8100);
             // The clock is moved here, between writes, because the writes list cannot advance it.
             // The repeated 0x0A leaves position 100 empty; only clearing bit 3 puts the low
             // sample there.
             cl = 10000;
             map8(0xE7C1, 0x0A);
             EXPECT_EQ(BSTORE[100], 0);
             map8(0xE7C1, 0x02);
             EXPECT_EQ(BSTORE[100], 0x8000);
             EXPECT_EQ(copy1(0xE7C1), 0x02u);
         }},
        {"buzzer silent while sound is off",
         [] {
             mirror(0xE7C1, 0x00);
             thomsound = 0;
         },
         {{0xE7C1, 0x08}},
         [] {
             EXPECT_EQ(BSTORE[0], 0);
             // Turning sound off suppresses the sample only; the control register still takes the
             // byte.
             EXPECT_EQ(CRC, 0x08u);
         }},
        {"handshake with port C bit 3 clear lights Caps Lock and flags a key event",
         [] { PRC = 0x00; },
         {{0xE7C1, 0x00}},
         [] {
             // 0x400 is the Caps Lock bit of kb_state, and bit 1 of port0 is the key event flag,
             // whose readable copy has to follow.
             EXPECT_EQ(kb_state, 0x400);
             EXPECT_EQ(port0 & 0x02, 0x02u);
             EXPECT_EQ(copy0(0xE7C0), port0);
         }},
        {"handshake with port C bit 3 set and Caps Lock off changes no LED",
         [] { PRC = 0x08; },
         {{0xE7C1, 0x00}},
         [] {
             EXPECT_EQ(kb_state, 0);
             // The key event is flagged here too; only the Caps Lock part of the handshake depends
             // on port C bit 3.
             EXPECT_EQ(port0, 0x02u);
         }},
        {"no handshake while port C bit 5 is set or bit 1 is written",
         [] { PRC = 0x20; },
         {{0xE7C1, 0x00}, {0xE7C3, 0x00}, {0xE7C1, 0x02}},
         [] {
             // The first write is blocked by port C bit 5. The second clears that bit, so the
             // third is stopped by its own bit 1 alone.
             EXPECT_EQ(kb_state, 0);
             EXPECT_EQ(port0, 0u);
         }},
        // ---- MC6846: port C
        {"port C bit 0 selects the video half, bit 4 the monitor bank",
         [] {},
         {{0xE7C3, 0x11}},
         [] {
             // Bit 0 moves the window at 0x4000 to the second 8 KB of RAM bank 0.
             EXPECT_EQ(MAPPER[4], RAM[0] + 0x2000);
             EXPECT_EQ(MAPPER[5], RAM[0] + 0x3000);
             EXPECT_EQ(MAPPER[14], MON[1]);
             EXPECT_EQ(MAPPER[15], MON[1] + 0x1000);
             EXPECT_EQ(MAPPER[0], EXT);  // bit 2 clear: the cartridge
         }},
        {"port C ROM off shows the cartridge, which processor writes leave unchanged",
         [] {
             // RAM is requested for the cartridge space and a video flag is set, so the checks
             // show that clearing port C bit 2 overrides both.
             GE7E6 = 0x20;
             IS_VRAM[0] = -1;
         },
         {{0xE7C3, 0x00}},
         [] {
             EXPECT_EQ(MAPPER[0], EXT);
             EXPECT_EQ(IS_VRAM[0], 0);
             store8(0x0010, 0x12);
             EXPECT_EQ(EXT[0x10], 0xFFu);
         }},
        {"port C ROM on shows the ROM bank selected while the cartridge was shown",
         [] {},
         {{0xE7C3, 0x00}, {0x0003, 0x00}, {0xE7C3, 0x04}},
         [] {
             // The write to 0x0003 selects bank 3 by its address, the byte being 0. The choice is
             // remembered while the cartridge is shown and takes effect once bit 2 turns ROM on.
             EXPECT_EQ(MAPPER[0], ROM[3]);
             EXPECT_EQ(MAPPER[14], MON[0]);
             EXPECT_EQ(MAPPER[4], RAM[0]);
         }},
        {"port C ROM on re-applies cartridge RAM",
         [] { GE7E6 = 0x27; },
         {{0xE7C3, 0x04}},
         [] { EXPECT_EQ(MAPPER[2], RAM[7]); }},
        {"port C bits 1 and 7 are inputs",
         [] { PRC = 0x82; },
         {{0xE7C3, 0x00}},
         [] {
             EXPECT_EQ(PRC, 0x82u);
             EXPECT_EQ(copy1(0xE7C3), 0x82u);
             // 0x7D sets every bit except the two inputs, which are still held at 1, so the
             // register reads 0xFF.
             map8(0xE7C3, 0x7D);
             EXPECT_EQ(PRC, 0xFFu);
         }},
        {"port C bit 5 set: bit 3 follows Caps Lock off, key event flag cleared",
         [] { port0 = 0x82; },
         {{0xE7C3, 0x20}},
         [] {
             // Caps Lock is off, so bit 3 is raised although the written byte has it clear: 0x20
             // becomes 0x28.
             EXPECT_EQ(PRC, 0x28u);
             EXPECT_EQ(port0, 0x80u);
             EXPECT_EQ(copy0(0xE7C0), 0x80u);
         }},
        {"port C bit 5 set again: bit 3 follows Caps Lock on, the flag is left",
         [] {
             // Bit 5 is already set before the write, so it does not rise this time, and the
             // pending key event flag survives.
             PRC = 0x20;
             port0 = 0x02;
             kb_state = 0x400;
         },
         {{0xE7C3, 0x28}},
         [] {
             // With Caps Lock on, bit 3 is forced low against the written 0x28.
             EXPECT_EQ(PRC, 0x20u);
             EXPECT_EQ(port0, 0x02u);
         }},
        // ---- display mode
        {"0xE7DC sets the display mode and its copy",
         [] {},
         {{0xE7DC, 0x7B}},
         [] {
             EXPECT_EQ(GE7DC, 0x7Bu);
             EXPECT_EQ(copy0(0xE7DC), 0x7Bu);
             EXPECT_EQ(copy1(0xE7DC), 0x7Bu);
         }},
    });
}

// Compatible banking: bits 7-3 of port B's direction register choose the bank at 0xA000.
TEST_F(IoTest, CompatibleBankingTable) {
    // The low three bits are ignored, so 0x17 selects bank 3 just as 0x10 does. The last four rows
    // match none of the five selecting patterns and fall back to bank 2.
    const std::pair<unsigned, int> cases[] = {
        {0x10, 3}, {0x17, 3}, {0xE0, 4}, {0xA0, 5}, {0x60, 6},
        {0x20, 7}, {0x00, 2}, {0xF8, 2}, {0x30, 2}, {0x08, 2},
    };
    for (auto [ddrb, bank] : cases) {
        fresh();
        // Bank 2 is also what a fresh machine shows here, so without bank 9 in between the
        // fallback rows would pass even if nothing were mapped.
        map8(0xE7E5, 0x09);  // something else first
        map8(0xE7C9, ddrb);
        for (int p = 0; p < 4; p++)
            EXPECT_EQ(MAPPER[10 + p], RAM[bank] + 0x1000 * p) << "DDRB=" << std::hex << ddrb;
    }
}

}  // namespace
}  // namespace ostra::test
