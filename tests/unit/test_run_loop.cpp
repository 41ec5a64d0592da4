// The instruction loop that holds the processor's state in locals against the loop that checks
// a breakpoint before every instruction through the handlers on `cpu`: from the same start
// they make the same machine, byte for byte as a save state holds it (registers, deferred
// flags, every bank) and pixel for pixel, after each frame. The start is the frame fuzz
// target's on fixed inputs: every bank filled from a byte stream, so that the code runs every
// opcode and postbyte, writes the I/O page and switches banks under itself, draws into video
// memory, reaches ROM hooks, waits and takes interrupts; the breakpoint is one that PC never
// reaches. Random code soon waits or spins in a few bytes, so each frame starts it again at
// another address, in both runs alike; a wrong byte in what the loop writes through map8
// alone shows within these frames.
#include <allegro.h>

#include <cstdint>
#include <vector>

#include "app/savestate.h"
#include "core/breakpoint.h"
#include "core/hooks.h"
#include "core/machine.h"
#include "cpu/cpu.h"
#include "frame_buffer.h"
#include "hw/io.h"
#include "hw/keyboard.h"
#include "hw/pointer.h"
#include "hw/sound.h"
#include "hw/video.h"
#include "cpu_cases.h"
#include "machine.h"

namespace ostra::test {
namespace {

constexpr int NO_BREAKPOINT = -1;
constexpr int UNREACHABLE_BREAKPOINT = 0x10000;  // PC & 0xFFFF never equals it
constexpr int FRAMES = 12;

// Bytes of a stream that a seed fixes (a 32-bit linear congruential generator's high bytes).
struct Stream {
    uint32_t state;
    uint8_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 24;
    }
};

// The chips, the picture and the hooks as a run starts, then the cold reset, on the banks as
// they are; the picture is returned.
BITMAP *start_machine() {
    reset_palettes();
    reset_sound();
    screen_refresh = -1;
    SetupGraph();
    InitPointer();
    InitKeyboard();
    patch_rom_hooks();
    BITMAP *picture = clear_frame_buffer(0);
    ColdReset();
    return picture;
}

// The machine after one frame, as a save state and the picture.
std::vector<uint8_t> frame_made(BITMAP *picture) {
    run_frame();
    std::vector<uint8_t> machine = encode_state();
    machine.insert(machine.end(), picture->line[0], picture->line[0] + 640 * 400);
    return machine;
}

// The machine after each frame from the stream's start.
std::vector<std::vector<uint8_t>> frames_from(uint32_t seed, int breakpoint) {
    reset_machine();
    Stream stream{seed};
    auto fill = [&stream](cell *bank, int cells) {
        for (int i = 0; i < cells; i++) bank[i] = stream.next();
    };
    for (cell *b : ROM) fill(b, BANK_CELLS);
    for (cell *b : RAM) fill(b, BANK_CELLS);
    fill(EXT, BANK_CELLS);
    for (cell *b : MON) fill(b, MON_CELLS);
    for (cell *b : MON) b[0x1FFC] = b[0x1FFD] = 0x12;  // NOPs below the reset vector
    BITMAP *picture = start_machine();
    bkpt_pc = breakpoint;
    std::vector<std::vector<uint8_t>> machines;
    for (int f = 0; f < FRAMES; f++) {
        machines.push_back(frame_made(picture));
        // The next frame from another address, with the stack in RAM.
        PC = stream.next() << 8 | stream.next();
        S = 0x6000 + ((stream.next() << 8 | stream.next()) & 0x3FFF);
        wait = 0;
    }
    bkpt_pc = NO_BREAKPOINT;
    return machines;
}

// A program that reads the beam bits of $E7E7 all the time, by instructions of several
// lengths and kinds (extended, indexed with and without cycles of their own before the read,
// extended indirect, a word over $E7E6-$E7E7), each sample stored in RAM in turn, while the
// timer's interrupt, every 998 cycles, samples them too: what it stores shows at which
// instruction boundaries the line bit changed, over lines of every phase.
constexpr const char *BEAM_SAMPLER = R"(
        org  $6100
start   lds  #$9FF0
        ldu  #$A000
        ldy  #$E7E7
        ldd  #997
        std  $E7C6
        lda  #$42
        sta  $E7C5
        andcc #$EF
again   ldx  #$8000
loop    lda  $E7E7
        sta  ,x+
        lda  ,y
        sta  ,x+
        mul
        ldd  $E7E6
        stb  ,x+
        nop
        lda  -8,y
        lda  ,y+            ; the line bit read after the mode's own cycles
        sta  ,x+
        leay -1,y
        lda  [beam]
        sta  ,x+
        cmpx #$9F00
        blo  loop
        bra  again
irq     lda  $E7E7
        sta  ,u+
        cmpu #$C000
        blo  ack
        ldu  #$A000
ack     tst  $E7C0
        tst  $E7C6
        rti
beam    fdb  $E7E7
)";

std::vector<std::vector<uint8_t>> beam_samples(int breakpoint) {
    reset_machine();
    BITMAP *picture = start_machine();
    const auto program = load_program(BEAM_SAMPLER);
    const unsigned irq = program.symbols.at("irq");
    for (cell *b : MON) b[0x1FF8] = irq >> 8, b[0x1FF9] = irq & 0xFF;
    PC = program.symbols.at("start");
    bkpt_pc = breakpoint;
    std::vector<std::vector<uint8_t>> machines;
    for (int f = 0; f < 4; f++) machines.push_back(frame_made(picture));
    bkpt_pc = NO_BREAKPOINT;
    return machines;
}

TEST_F(MachineTest, LoopInLocalsMakesTheMachineOfTheLoopCheckingEachInstruction) {
    for (uint32_t seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u, 144u, 233u}) {
        const auto in_locals = frames_from(seed, NO_BREAKPOINT);
        const auto checked = frames_from(seed, UNREACHABLE_BREAKPOINT);
        for (int f = 0; f < FRAMES; f++)
            EXPECT_TRUE(in_locals[f] == checked[f]) << "seed " << seed << ", after frame " << f + 1;
    }
}

TEST_F(MachineTest, LoopInLocalsChangesTheBeamBitsAtTheBoundariesOfTheCheckedLoop) {
    const auto in_locals = beam_samples(NO_BREAKPOINT);
    const auto checked = beam_samples(UNREACHABLE_BREAKPOINT);
    for (size_t f = 0; f < in_locals.size(); f++) EXPECT_TRUE(in_locals[f] == checked[f]) << "after frame " << f + 1;
    int in_picture = 0, in_border = 0;
    for (int a = 0x2000; a < 0x3F00; a++) (RAM[1][a] & 0x20 ? in_picture : in_border)++;
    EXPECT_GT(in_picture, 500) << "samples of the line bit set";
    EXPECT_GT(in_border, 500) << "and clear";
}

}  // namespace
}  // namespace ostra::test
