// Fuzz target: a random instruction stream through the frame loop, with the real memory map,
// I/O page and ROM hooks. The input, repeated, fills every bank (ROM, RAM, cartridge and
// monitor, each from another place in it); the start-up patches and hooks are planted, a
// cold reset starts the processor at the reset vector that the monitor bank then holds, and
// three frames run. Two NOPs at 0xFFFC-0xFFFD of both monitor banks make every pass through
// the map cost cycles. The stream runs twice from the same start: once through the loop that
// holds the processor's state in locals and runs straight stretches, once with a breakpoint
// past the address space, which makes the frames run the handlers on `cpu` and look PC up and
// check it before every instruction but never stops them. Both end in the same state: no frame
// depends on anything but the machine's own state, the loop's bodies do what the handlers do,
// and its straight stretches follow every jump, page end and bank switch that random code
// makes.
#include <cstring>
#include <vector>

#include "core/breakpoint.h"
#include "core/hooks.h"
#include "core/machine.h"
#include "core/memory.h"
#include "cpu/cpu.h"
#include "fuzz_machine.h"
#include "hw/io.h"
#include "hw/keyboard.h"
#include "hw/pointer.h"
#include "hw/sound.h"
#include "hw/video.h"

namespace {

using namespace ostra;

constexpr size_t STAGGER = 977;  // each bank starts this much further into the input
constexpr size_t BANKS = 4 + 32 + 1 + 2;

// The input repeated, long enough for every bank to take its cells from its own place.
FUZZ_HARNESS const std::vector<cell> &repeated(const uint8_t *data, size_t size) {
    static std::vector<cell> tape(BANK_CELLS + STAGGER * (BANKS + 1));
    for (size_t i = 0; i < tape.size(); i++) tape[i] = data[i % size];
    return tape;
}

void start(const uint8_t *data, size_t size) {
    fuzz::reset_machine(false);
    const std::vector<cell> &tape = repeated(data, size);
    size_t from = 0;
    auto fill = [&](cell *bank, int cells) {
        std::memcpy(bank, tape.data() + (from += STAGGER), cells * sizeof(cell));
    };
    for (cell *b : ROM) fill(b, BANK_CELLS);
    for (cell *b : RAM) fill(b, BANK_CELLS);
    fill(EXT, BANK_CELLS);
    for (cell *b : MON) fill(b, MON_CELLS);
    for (cell *b : MON) b[0x1FFC] = b[0x1FFD] = 0x12;
    port0 = CRC = PRC = 0;
    DDRA = ORA = DDRB = ORB = CRA = CRB = 0;
    DDRA2 = ORA2 = DDRB2 = ORB2 = CRA2 = CRB2 = 0;
    GE7DA = GE7DB = GE7DC = GE7DD = GE7E5 = GE7E6 = GE7E7 = 0;
    std::memset(palette, 0, sizeof palette);
    reset_palettes();
    reset_sound();
    screen_refresh = -1;
    mode80_vbl = 0;
    SetupGraph();
    InitPointer();
    InitKeyboard();
    patch_rom_hooks();
    ColdReset();
}

// Registers, cycle count, I/O registers, the timer and the displayable RAM banks, folded into a
// word.
FUZZ_HARNESS uint64_t state() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (unsigned v : {A, B, X, Y, U, S, PC, DP, static_cast<unsigned>(getcc()), static_cast<unsigned>(cl)}) mix(v);
    for (unsigned v : {port0, CRC, PRC, ORA, ORB, GE7DA, GE7DB, GE7DC, GE7DD, GE7E5, GE7E6, GE7E7}) mix(v);
    for (unsigned v : {timer.control, timer.latch, timer.counter, timer.prescaler}) mix(v);
    for (int b = 0; b < 4; b++)
        for (int i = 0; i < BANK_CELLS; i++) mix(RAM[b][i]);
    return h;
}

constexpr int NO_BREAKPOINT = -1;
constexpr int UNREACHABLE_BREAKPOINT = 0x10000;  // PC & 0xFFFF never equals it

uint64_t run(const uint8_t *data, size_t size, int breakpoint) {
    start(data, size);
    bkpt_pc = breakpoint;
    for (int frame = 0; frame < 3; frame++) run_frame();
    return state();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const uint64_t straight = run(data, size, NO_BREAKPOINT);
    fuzz::require(run(data, size, UNREACHABLE_BREAKPOINT) == straight,
                  "the same start ended in another state with the breakpoint checked");
    return 0;
}
