// The ROM hooks, each reached by executing the bytes that start-up plants at its address.
#include <allegro.h>

#include "core/hooks.h"
#include "core/machine.h"
#include "core/step.h"
#include "cpu/cpu.h"
#include "hw/cassette.h"
#include "hw/disk.h"
#include "hw/io.h"
#include "hw/pointer.h"
#include "hw/video.h"
#include "machine.h"
#include "sap_image.h"

namespace ostra::test {
namespace {

constexpr unsigned RETURN = 0x7123;  // where the RTS behind a whole-routine hook goes back to

struct HookTest : MachineTest {
    std::string dir;

    // A machine with the hook bytes planted, the bank of `at` mapped at its window, and a
    // return address on the stack.
    void plant(cell **bank) {
        reset_machine();
        patch_rom_hooks();
        if (bank == &ROM[3]) map_pages(0, 4, ROM[3]);
        if (bank == &MON[1]) map_pages(14, 2, MON[1]);
        S = 0x8F00;
        store16(S, RETURN);
        dir = temp_dir();
    }
    void cassette(const std::vector<uint8_t> &bytes) {
        const std::string path = dir + "/tape.k7";
        write_file(path, bytes);
        ASSERT_TRUE(k7_insert(path.c_str()));
    }
    // Runs instructions from `at` until PC leaves the hook: one step for a hook over an
    // instruction, two (0x02, then the RTS) for a hook over a whole routine.
    void run_from(unsigned at, int steps) {
        PC = at;
        cl = 0;
        for (int i = 0; i < steps; i++) instruction_step();
    }
};

using Step = void (*)(HookTest &);

struct HookCase {
    const char *name;
    cell **bank;
    unsigned at;       // address of the 0x02
    int steps;         // 2 where an RTS follows the 0x02
    unsigned pc;       // PC after the steps
    uint32_t cycles;   // cycles the steps add: the replaced instruction's or the RTS's
    int cc_before;     // CC given to the hook
    int cc_after;      // CC expected after it
    Step before, after;
};

void cassette_op(HookTest &, int op) {
    store8(0x6029, op);
    store8(0x602A, 0x77);
    B = 0x5A;
}

const HookCase hook_cases[] = {
    // Cassette: the operation code at 0x6029, the status at 0x602A, the byte in B.
    {"cassette code 0 answers 0x10", &MON[0], 0xFA59, 2, RETURN, 5, 0x0D, 0x0C,
     [](HookTest &t) { cassette_op(t, 0); },
     [](HookTest &) { EXPECT_EQ(load8(0x602A), 0x10); EXPECT_EQ(B, 0x5Au); }},
    {"cassette code 1 answers 1", &MON[0], 0xFA59, 2, RETURN, 5, 0x01, 0x00,
     [](HookTest &t) { cassette_op(t, 1); },
     [](HookTest &) { EXPECT_EQ(load8(0x602A), 0x01); }},
    {"cassette code 3 answers 0x10", &MON[0], 0xFA59, 2, RETURN, 5, 0x05, 0x04,
     [](HookTest &t) { cassette_op(t, 3); },
     [](HookTest &) { EXPECT_EQ(load8(0x602A), 0x10); }},
    {"cassette code 2 reads the next byte into B", &MON[0], 0xFA59, 2, RETURN, 5, 0x09, 0x08,
     [](HookTest &t) {
         t.cassette({0xC3, 0x01});
         cassette_op(t, 2);
     },
     [](HookTest &) {
         EXPECT_EQ(B, 0xC3u);
         EXPECT_EQ(load8(0x602A), 0x77);  // code 2 leaves the status alone
         EXPECT_EQ(k7_read_byte(), 0x01);
     }},
    {"cassette code 2 past the end gives 0xFF, carry clear", &MON[0], 0xFA59, 2, RETURN, 5, 0x01, 0x00,
     [](HookTest &t) {
         t.cassette({0x11});
         k7_read_byte();
         cassette_op(t, 2);
     },
     [](HookTest &) { EXPECT_EQ(B, 0xFFu); }},
    {"cassette code 2 without a cassette leaves B, carry clear", &MON[0], 0xFA59, 2, RETURN, 5, 0x01, 0x00,
     [](HookTest &t) { cassette_op(t, 2); },
     [](HookTest &) { EXPECT_EQ(B, 0x5Au); }},
    // Disks: the routing of the three monitor entry points (the transfers have tests of their own).
    {"disk controller reset", &MON[0], 0xE0FE, 2, RETURN, 5, 0x01, 0x00, nullptr,
     [](HookTest &) { EXPECT_EQ(load8(0x604E), 0x44); }},
    {"disk sector read", &MON[0], 0xE3A7, 2, RETURN, 5, 0x00, 0x00,
     [](HookTest &t) {
         SapImage(1).write(t.dir + "/d.sap");
         LoadSAP((t.dir + "/d.sap").c_str(), 0);
         store8(0x604B, 0);
         store8(0x604C, 2);
         store16(0x604F, 0x7400);
     },
     [](HookTest &) {
         EXPECT_EQ(load8(0x604E), 0);
         for (int i = 0; i < 256; i++) EXPECT_EQ(load8(0x7400 + i), sector_byte(0, 2, i)) << i;
     }},
    {"disk sector write on a face without an image", &MON[0], 0xE177, 2, RETURN, 5, 0x04, 0x05,
     [](HookTest &) { store8(0x604C, 1); },
     [](HookTest &) { EXPECT_EQ(load8(0x604E), 0x04); }},
    // The palette loop: ANDB direct runs, then the visible byte of 0xE7DA is written back.
    {"palette advance", &MON[0], 0xFCF4, 1, 0xFCF6, 4, 0x00, 0x00,
     [](HookTest &) {
         MON[0][0x1CF5] = 0x10;  // ANDB <$10
         DP = 0x61;
         store8(0x6110, 0x3C);
         B = 0xF3;
         store8(IO_E7DB, 4);
         store8(IO_E7DA, 0x2A);  // entry 4, pointer now 5
         store8(IO_E7DB, 4);
     },
     [](HookTest &) {
         EXPECT_EQ(B, 0x30u);
         EXPECT_EQ(palette[4], 0x2A);
         EXPECT_EQ(GE7DB, 5u);
         EXPECT_EQ(mirrored(IO_E7DB), 5u);
     }},
    // Pointer selection: bit 7 of 0x6074 chooses the mouse, then LDX immediate runs.
    {"pointer selection: mouse", &ROM[3], 0x3159, 1, 0x315C, 3, 0x00, 0x00,
     [](HookTest &) {
         put_bytes(ROM[3], 0x315A, {0x12, 0x34});
         store8(0x6074, 0x80);
         perif_installed = 2;
     },
     [](HookTest &) { EXPECT_EQ(perif_installed, 1); EXPECT_EQ(X, 0x1234u); }},
    {"pointer selection: light pen", &ROM[3], 0x3159, 1, 0x315C, 3, 0x00, 0x08,
     [](HookTest &) {
         put_bytes(ROM[3], 0x315A, {0x87, 0x65});
         store8(0x6074, 0x7F);
         perif_installed = 1;
     },
     [](HookTest &) { EXPECT_EQ(perif_installed, 2); EXPECT_EQ(X, 0x8765u); }},
    // The recoloured 40-column switches, then TST extended and LDA immediate.
    {"recoloured 40 columns off", &ROM[3], 0x3579, 1, 0x357C, 7, 0x00, 0x08,
     [](HookTest &) {
         put_bytes(ROM[3], 0x357A, {0x61, 0x20});  // TST $6120
         store8(0x6120, 0x80);
         GE7DC = MODE_RECOLOURED40;
     },
     [](HookTest &) { EXPECT_EQ(GE7DC, MODE_ATTRIBUTE); }},
    {"recoloured 40 columns on", &ROM[3], 0x3685, 1, 0x3687, 2, 0x00, 0x04,
     [](HookTest &) { ROM[3][0x3686] = 0x00; },  // LDA #0
     [](HookTest &) {
         EXPECT_EQ(GE7DC, MODE_RECOLOURED40);
         EXPECT_EQ(A, 0u);
         // The next write of the mode register switches, even to the mode it held before.
         store8(IO_E7DC, MODE_ATTRIBUTE);
         EXPECT_EQ(GE7DC, MODE_ATTRIBUTE);
     }},
};

TEST_F(HookTest, EachHookAtItsAddress) {
    for (const HookCase &c : hook_cases) {
        SCOPED_TRACE(c.name);
        plant(c.bank);
        if (c.before) c.before(*this);
        setcc(c.cc_before);
        run_from(c.at, c.steps);
        EXPECT_EQ(PC, c.pc);
        EXPECT_EQ(cl, c.cycles);
        EXPECT_EQ(getcc(), c.cc_after);
        if (c.after) c.after(*this);
    }
}

// An 0x02 away from the cells the hooks were planted in is what the processor makes of it,
// NGC direct (COM here, with C set): next to a site, or at a site's address while another
// bank than the hooked one is mapped there.
TEST_F(HookTest, An0x02ElsewhereIsNgcDirect) {
    struct Case {
        unsigned at;
        cell **bank;
    };
    const Case cases[] = {{0x7000, &MON[0]}, {0xE3A6, &MON[0]}, {0x315B, &ROM[3]}, {0x3159, &EXT}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.at);
        plant(c.bank);
        if (c.bank == &EXT) map_pages(0, 4, EXT);  // the cartridge at 0x0000-0x3FFF
        cell *where = &MAPPER[c.at >> 12][c.at & 0xFFF];
        where[0] = 0x02;
        where[1] = 0x55;
        DP = 0x90;
        store8(0x9055, 0x01);
        setcc(0x05);
        run_from(c.at, 1);
        EXPECT_EQ(PC, c.at + 2);
        EXPECT_EQ(cl, 6u);
        EXPECT_EQ(load8(0x9055), 0xFE);
        EXPECT_EQ(getcc(), 0x09);
    }
}

// The pointer as the ROM reads it, scaled by the display mode, with the host mouse at its
// far corner (639, 399).
TEST_F(HookTest, PointerPositionScaledByMode) {
    struct Case {
        unsigned mode;
        unsigned x, y;
    };
    const Case cases[] = {
        {MODE_80COL, 639, 199},     {MODE_BITMAP16, 319, 399},     {MODE_OVERLAY4, 319, 399},
        {MODE_ATTRIBUTE, 639, 399}, {MODE_RECOLOURED40, 639, 399}, {MODE_BITMAP4, 639, 399},
    };
    mouse_x = 639;
    mouse_y = 399;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        // To the monitor: Y then X at 0x60D6, big-endian; bit 7 of 0xE7C0 tells it is there.
        plant(&MON[1]);
        GE7DC = c.mode;
        setcc(0x01);
        run_from(0xF429, 2);
        EXPECT_EQ(load16(0x60D6), static_cast<int>(c.y));
        EXPECT_EQ(load16(0x60D8), static_cast<int>(c.x));
        EXPECT_EQ(mirrored(IO_PORT0) & 0x80, 0x80u);
        EXPECT_EQ(port0 & 0x80, 0x80u);
        EXPECT_EQ(getcc(), 0x01);  // this one leaves the carry as it was
        // To the registers, from both entry points of ROM bank 3.
        for (unsigned at : {0x337Du, 0x3F96u}) {
            plant(&ROM[3]);
            GE7DC = c.mode;
            setcc(0x05);
            run_from(at, 2);
            EXPECT_EQ(PC, RETURN);
            EXPECT_EQ(X, c.x);
            EXPECT_EQ(Y, c.y);
            EXPECT_EQ(getcc(), 0x04);
        }
    }
}

}  // namespace
}  // namespace ostra::test
