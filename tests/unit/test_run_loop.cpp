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

// The machine after each frame from the stream's start, as a save state and the picture.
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
    reset_palettes();
    reset_sound();
    screen_refresh = -1;
    SetupGraph();
    InitPointer();
    InitKeyboard();
    patch_rom_hooks();
    BITMAP *picture = clear_frame_buffer(0);
    ColdReset();
    bkpt_pc = breakpoint;
    std::vector<std::vector<uint8_t>> machines;
    for (int f = 0; f < FRAMES; f++) {
        run_frame();
        std::vector<uint8_t> machine = encode_state();
        machine.insert(machine.end(), picture->line[0], picture->line[0] + 640 * 400);
        machines.push_back(machine);
        // The next frame from another address, with the stack in RAM.
        PC = stream.next() << 8 | stream.next();
        S = 0x6000 + ((stream.next() << 8 | stream.next()) & 0x3FFF);
        wait = 0;
    }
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

}  // namespace
}  // namespace ostra::test
