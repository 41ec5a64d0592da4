// The debugger without its screen: the breakpoint check, step and step over on programs in
// RAM, and the texts of its views for a known machine state.
#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/savestate.h"
#include "asm/assembler.h"
#include "core/machine.h"
#include "cpu/cpu.h"
#include "frame_buffer.h"
#include "hw/disk.h"
#include "hw/io.h"
#include "hw/keyboard.h"
#include "hw/pointer.h"
#include "hw/sound.h"
#include "machine.h"
#include "ui/debugger.h"

namespace ostra::test {
namespace {

constexpr unsigned CODE = 0x6100;  // RAM bank 1 at 0x6000-0x9FFF in the power-on page table

// What the machine showed each time the debugger opened; after five openings the probe
// clears the breakpoint, as a user would, so that a frame can end.
struct Stop {
    unsigned pc, a, s;
};
std::vector<Stop> stops;
int opened;
void probe() {
    opened++;
    stops.push_back({PC & 0xFFFF, A & 0xFF, S & 0xFFFF});
    if (stops.size() >= 5) bkpt_pc = -1;
}

// Scripted host keys: Space is held from the given poll on, Escape for a few polls after it.
int polls, space_from, escape_polls;
bool scripted_keys(HeldKey k) {
    if (k == HeldKey::space) return ++polls >= space_from;
    if (polls < space_from) return false;
    return escape_polls-- > 0;
}

struct DebuggerTest : MachineTest {
    void SetUp() override {
        MachineTest::SetUp();
        bkpt_pc = -1;
        opened = 0;
        stops.clear();
        open_debugger = probe;
        polls = 0;
        space_from = 1 << 30;
        escape_polls = 0;
        key_held = scripted_keys;
        PC = CODE;
        S = 0x9000;
        setcc(0);
    }
    void TearDown() override {
        open_debugger = debugger;
        bkpt_pc = -1;
        MachineTest::TearDown();
    }
    void code(unsigned at, const std::vector<uint8_t> &bytes) { put_bytes(RAM[1], at - 0x6000, bytes); }
};

TEST_F(DebuggerTest, BreakpointOpensTheDebuggerOnlyAtItsAddress) {
    for (unsigned pc : {0x0000u, 0x6100u, 0xFFFFu}) {
        PC = pc;
        checkbkpt();
    }
    EXPECT_EQ(opened, 0) << "bkpt_pc -1 matches no address";
    bkpt_pc = 0x6103;
    PC = 0x6102;
    checkbkpt();
    EXPECT_EQ(opened, 0);
    PC = 0x6103;
    checkbkpt();
    checkbkpt();
    EXPECT_EQ(opened, 2) << "the breakpoint stays set once reached";
}

// The frame loop enters an interrupt handler between two steps; the check before each
// instruction stops the machine on the handler's first one, before it runs.
TEST_F(DebuggerTest, BreakpointOnTheFirstInstructionOfAnInterruptHandler) {
    code(CODE, {0x20, 0xFE});      // BRA *
    code(0x6200, {0x12, 0x3B});    // NOP; RTI
    MON[0][0x1FF8] = 0x62;         // IRQ vector
    MON[0][0x1FF9] = 0x00;
    TO_keypressed = 1;             // a key interrupt, taken at the first line
    bkpt_pc = 0x6200;
    run_frame();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].pc, 0x6200u);
    EXPECT_EQ(stops[0].s, 0x9000u - 12) << "the whole state stacked, the handler not yet run";
}

// Going on from the breakpoint runs its instruction before the next check, whether the
// debugger was opened there by the breakpoint or by F10 (command 3) with PC on its address:
// a breakpoint in a loop stops once per pass.
TEST_F(DebuggerTest, ContinuingRunsTheInstructionAtTheBreakpointFirst) {
    for (int f10 : {0, 1}) {
        SCOPED_TRACE(f10 ? "opened by F10" : "opened by the breakpoint");
        SetUp();
        code(CODE, {0x4C, 0x20, 0xFD});  // INCA; BRA back to it
        bkpt_pc = CODE;
        command = f10 ? 3 : 0;
        run_frame();
        ASSERT_EQ(stops.size(), 5u);
        for (unsigned i = 0; i < stops.size(); i++) {
            EXPECT_EQ(stops[i].pc, CODE);
            EXPECT_EQ(stops[i].a, i) << "one INCA between two stops";
        }
    }
}

// The machine after `frames` frames from a cold reset, byte for byte (as a save state holds
// it) and pixel for pixel, with the program that `load` puts in place and a breakpoint at
// `breakpoint` (-1: none).
std::vector<uint8_t> machine_after(const std::function<void()> &load, int breakpoint, int frames) {
    reset_machine();
    reset_palettes();
    reset_sound();
    load();
    BITMAP *picture = test::clear_frame_buffer(0);
    ColdReset();
    bkpt_pc = breakpoint;
    for (int f = 0; f < frames; f++) run_frame();
    std::vector<uint8_t> machine = encode_state();
    machine.insert(machine.end(), picture->line[0], picture->line[0] + 640 * 400);
    return machine;
}
constexpr int UNREACHED = 0x3FFF;  // ROM bank 0, all 0xFF

// A breakpoint the program never reaches changes nothing: the frames that check it before
// every instruction make the same machine, byte for byte and pixel for pixel, as the frames
// that leave the check out while none is set. The test monitor takes timer interrupts, draws
// into video memory and calls subroutines all through the 20 frames.
TEST_F(DebuggerTest, FramesCheckingABreakpointNeverReachedMakeTheSameMachine) {
    const std::vector<uint8_t> rom = read_file(rom_path("busy_monitor.rom"));
    ASSERT_EQ(rom.size(), 8192u);
    auto load = [&rom] {
        put_bytes(MON[0], 0, rom);
        put_bytes(MON[1], 0, rom);
    };
    const std::vector<uint8_t> unchecked = machine_after(load, -1, 20);
    const std::vector<uint8_t> checked = machine_after(load, UNREACHED, 20);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(unchecked.size(), checked.size());
    EXPECT_TRUE(unchecked == checked);
}

// The same with a program in RAM that leaves the loop's straight stretches every way there is:
// it runs on across 0x7000 inside RAM bank 1 and across 0xA000 from bank 1 into bank 2 (with
// instructions straddling both), switches the bank at 0xA000 under the code running there
// (bank 3 holds other code at the same addresses), branches forwards and backwards inside a
// page, jumps by TFR and returns by PULS PC, waits in CWAI now and then, and takes the timer
// interrupt every second frame.
const char STRETCH_PROGRAM[] = R"(
SUM     EQU  $6100
COUNT   EQU  $6102
TICKS   EQU  $6104
        ORG  $8000
start   LDS  #$7F00
        LDD  #2*19968-1
        STD  $E7C6          ; the MC6846's timer interrupt every second frame
        LDA  #$42
        STA  $E7C5
        ANDCC #$EF
loop    JSR  pieceA
        JSR  pieceB
        LDX  #back
        TFR  X,PC
        NOP
back    LDB  #5
fwd     ADDB #1
        CMPB #40
        BHI  skip
        BRA  fwd
skip    LDX  #done
        PSHS X
        PULS PC
        NOP
done    LDD  COUNT
        ADDD #1
        STD  COUNT
        ANDB #63
        BNE  shown
        CWAI #$EF
shown   LDX  #$4000
        LDD  SUM
        STD  ,X++
        LDD  COUNT
        STD  ,X
        BRA  loop
irq     TST  $E7C0          ; the timer acknowledged
        TST  $E7C6
        LDD  TICKS
        ADDD #1
        STD  TICKS
        RTI

        ORG  $6FF8
pieceA  LDD  #$1234
        ADDD SUM
        LDX  #$0101         ; from $6FFE to $7000
        LEAX D,X
        STX  SUM
        RTS

        ORG  $9FF9
pieceB  LDA  #3
        LDY  #$0002         ; $9FFB-$9FFE
        LDB  COUNT+1        ; from $9FFF in RAM bank 1 to $A001 in the bank at $A000
        MUL
        ADDD SUM
        STD  SUM
        JMP  $A100

        ORG  $A100
        LDA  #3
        STA  $E7E5          ; RAM bank 3 at $A000: the next instruction is bank 3's
        ORG  $A113
        RTS                 ; back in bank 2
)";
const char STRETCH_BANK3[] = R"(
        ORG  $A105
        LDD  $6100
        ADDD #$3333
        STD  $6100
        LDA  #2
        STA  $E7E5          ; RAM bank 2 again: the next instruction, at $A113, is bank 2's
)";

TEST_F(DebuggerTest, FramesCheckingABreakpointFollowPageEndsJumpsAndBankSwitchesAsTheOthers) {
    const auto program = asm6809::assemble(STRETCH_PROGRAM, "stretch");
    const auto bank3 = asm6809::assemble(STRETCH_BANK3, "stretch bank 3");
    ASSERT_TRUE(program.ok() && bank3.ok());
    auto load = [&program, &bank3] {
        put_bytes(RAM[1], 0, program.range(0x6000, 0x4000));
        put_bytes(RAM[2], 0, program.range(0xA000, 0x4000));
        put_bytes(RAM[3], 0, bank3.range(0xA000, 0x4000));
        const unsigned irq = program.symbols.at("irq"), start = program.symbols.at("start");
        for (cell *mon : MON) {  // the IRQ and RESET vectors of both monitor banks
            mon[0x1FF8] = irq >> 8, mon[0x1FF9] = irq & 0xFF;
            mon[0x1FFE] = start >> 8, mon[0x1FFF] = start & 0xFF;
        }
    };
    const std::vector<uint8_t> straight = machine_after(load, -1, 30);
    const std::vector<uint8_t> checked = machine_after(load, UNREACHED, 30);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(straight == checked);
    EXPECT_GT(RAM[1][0x102] << 8 | RAM[1][0x103], 100u) << "rounds of the loop";
    EXPECT_GT(RAM[1][0x104] << 8 | RAM[1][0x105], 10u) << "timer interrupts";
}

// Everything the TO8 holds, part by part: processor, banks and page table, I/O registers,
// keyboard, joystick and pointer state, the sound ring.
using State = std::vector<std::pair<std::string, std::vector<long>>>;
State machine_state() {
    State s;
    auto cells = [&s](const std::string &name, const cell *bank, int n) {
        s.push_back({name, std::vector<long>(bank, bank + n)});
    };
    for (int b = 0; b < 4; b++) cells("ROM bank " + std::to_string(b), ROM[b], BANK_CELLS);
    for (int b = 0; b < 32; b++) cells("RAM bank " + std::to_string(b), RAM[b], BANK_CELLS);
    cells("cartridge bank", EXT, BANK_CELLS);
    for (int b = 0; b < 2; b++) cells("monitor bank " + std::to_string(b), MON[b], MON_CELLS);
    std::vector<long> pages;
    for (int p = 0; p < 16; p++) pages.push_back(reinterpret_cast<intptr_t>(MAPPER[p]) + IS_VRAM[p]);
    s.push_back({"page table", pages});
    s.push_back({"A B D X Y U S PC DP CC m M cl wait",
                 {A, B, D, X, Y, U, S, PC, DP, getcc(), m, M, cl, wait}});
    s.push_back({"port0 CRC PRC, system PIA, games PIA, gate array",
                 {port0, CRC, PRC, DDRA, ORA, DDRB, ORB, CRA, CRB, DDRA2, ORA2, DDRB2, ORB2, CRA2, CRB2,
                  GE7DA, GE7DB, GE7DC, GE7DD, GE7E5, GE7E6, GE7E7}});
    s.push_back({"palette", std::vector<long>(palette, palette + 32)});
    s.push_back({"kb_state j0_dir TO_keypressed command perif_installed",
                 {kb_state, j0_dir[0], j0_dir[1], TO_keypressed, command, perif_installed}});
    s.push_back({"sound ring", std::vector<long>(B1, B1 + SOUND_SLOTS)});
    return s;
}

void expect_same_machine(const State &before, const State &after) {
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); i++) {
        const std::vector<long> &b = before[i].second, &a = after[i].second;
        const auto diff = std::mismatch(b.begin(), b.end(), a.begin());
        if (diff.first == b.end()) continue;
        ADD_FAILURE() << before[i].first << ", entry " << std::hex << (diff.first - b.begin()) << ": "
                      << *diff.first << " before, " << *diff.second << " after";
    }
}

// The debugger opened by a breakpoint, in the middle of a frame, and closed with no step
// leaves every register and cell as the breakpoint found them: a key and Shift held, the key
// event bit, the joystick, a mouse button held after a move, the pen's button bit and this
// frame's sound event included (reinstalling the keyboard and pointer as after a menu would
// clear them). What the host let go of meanwhile is let go in the frames that follow, and a
// key typed but not yet delivered when the debugger opened was the debugger's.
TEST_F(DebuggerTest, ABreakpointLeavesEveryRegisterAndCellAsItWas) {
    open_debugger = [] {
        opened++;
        refresh_views();  // the debugger's texts, without its screen
    };
    InitKeyboard();
    InstallKeyboard();
    InstallPointer(1);
    CRA = CRA2 = CRB2 = 0x04;        // the data registers selected: the inputs reach the copies
    DDRB2 = 0x3F;                    // the converter's bits are outputs
    for (int raw : {KEY_LSHIFT, KEY_A}) {
        record_key_event(raw);
        pollKeyEvent();
    }
    record_pointer_event({MOUSE_MOVED | LEFT_DOWN, 1, 100, 50});
    pollPointerEvent();
    merge_ORA2(ORA2 & ~0x0Cu);       // the joystick held down and right
    set_mirrored(PRC, IO_PRC, PRC | 0x02);
    thomsound = -1;
    cl = 5000;
    hardware(IO_PB2, 0x3F);
    record_key_event(KEY_B);         // typed as the breakpoint stops the machine
    ASSERT_EQ(ORA & 1, 1u);
    ASSERT_EQ(port0 & 0x82, 0x02u);
    ASSERT_EQ(ORA2 & 0x0F, 0x02u);
    ASSERT_EQ(B1[50], SOUND_DAC + 0x3F);

    bkpt_pc = CODE;
    const State before = machine_state();
    checkbkpt();
    EXPECT_EQ(opened, 1);
    expect_same_machine(before, machine_state());
    thomsound = 0;

    // The host (no keyboard or mouse in this process) holds nothing any more.
    for (int frame = 0; frame < 3; frame++) {
        pollKeyEvent();
        pollPointerEvent();
    }
    EXPECT_EQ(ORA & 1, 0u) << "the key let go";
    EXPECT_EQ(kb_state & 0x001, 0) << "Shift let go";
    EXPECT_EQ(ORA2 & 0x01, 0x01u) << "the mouse button let go";
    EXPECT_EQ(MON[1][0xF0F8 - 0xE000], 0xAAu) << "B, typed for the debugger, never reached the TO8";
}

TEST_F(DebuggerTest, ClearBreakpointAndTheKeysBoxShowIt) {
    bkpt_pc = 0xE806;
    keys_debugger();
    EXPECT_EQ(std::string(keys_box).substr(0, 22), "Point d'arrêt : E806\n");
    EXPECT_EQ(clear_breakpoint(), 2);
    EXPECT_EQ(bkpt_pc, -1);
    EXPECT_EQ(std::string(keys_box).substr(0, 23), "Point d'arrêt : aucun\n");
    code(CODE, {0x20, 0xFE});  // BRA *
    PC = 0xE806;
    checkbkpt();
    EXPECT_EQ(opened, 0);
}

TEST_F(DebuggerTest, StepRunsOneInstructionAndRefreshesTheViews) {
    code(CODE, {0x86, 0x41, 0x86, 0x42});  // LDA #$41; LDA #$42
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(A, 0x41u);
    EXPECT_EQ(PC, 0x6102u);
    EXPECT_STREQ(registers_box, "PC=6102\n");
    EXPECT_NE(std::string(log_box).find("A=41"), std::string::npos) << log_box;
}

TEST_F(DebuggerTest, StepOverRunsTheWholeSubroutineOfAThreeByteCall) {
    code(CODE, {0xBD, 0x62, 0x00, 0x12});          // JSR $6200; NOP
    code(0x6200, {0x86, 0x41, 0x8E, 0x12, 0x34,   // LDA #$41; LDX #$1234
                  0x20, 0x02, 0x12, 0x12, 0x39});  // BRA over two NOPs; RTS
    EXPECT_EQ(stepover(), 2);
    EXPECT_EQ(PC, 0x6103u);
    EXPECT_EQ(A, 0x41u);
    EXPECT_EQ(X, 0x1234u);
    EXPECT_EQ(S, 0x9000u);
    EXPECT_EQ(polls, 4) << "one key poll per instruction that left PC outside the window";
    EXPECT_STREQ(registers_box, "PC=6103\n");
}

TEST_F(DebuggerTest, StepOverABranchPastTheWindowRunsUntilPcFallsBackIntoIt) {
    code(CODE, {0x20, 0x10});          // BRA $6112
    code(0x6112, {0x86, 0x07,          // LDA #7
                  0x20, 0xEC});        // BRA $6102
    stepover();
    EXPECT_EQ(PC, 0x6102u);
    EXPECT_EQ(A, 0x07u);
}

TEST_F(DebuggerTest, StepOverABranchToItselfStopsOnAHeldKeyAndWaitsForEscapeRelease) {
    code(CODE, {0x20, 0xFE});  // BRA *
    space_from = 500;
    escape_polls = 3;
    const uint32_t before = cl;
    stepover();
    EXPECT_EQ(PC, CODE);
    EXPECT_EQ(polls, 500);
    EXPECT_EQ(cl - before, 500u * 3) << "BRA takes 3 cycles";
    EXPECT_LT(escape_polls, 0) << "Escape was polled until released";
}

TEST_F(DebuggerTest, ListingShowsTwentyInstructionsFromPc) {
    code(CODE, {0x86, 0x41, 0x12, 0xBD, 0x62, 0x00});  // LDA #$41; NOP; JSR $6200; then NEG $00...
    std::strcpy(log_box, "old");
    disass_debugger();
    std::vector<std::string> lines;
    std::string listing = disass_box;
    for (size_t at; (at = listing.find('\n')) != std::string::npos; listing.erase(0, at + 1))
        lines.push_back(listing.substr(0, at));
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(listing, "");
    EXPECT_EQ(lines[0], "6100 86    LDA  #41");
    EXPECT_EQ(lines[1].substr(0, 14), "6102 12    NOP");
    EXPECT_EQ(lines[2], "6103 BD    JSR  >6200");
    EXPECT_EQ(lines[19].substr(0, 5), "6126 ") << "17 two-byte NEG direct after the JSR";
    EXPECT_STREQ(log_box, "");
}

TEST_F(DebuggerTest, ViewsShowTheKnownState) {
    A = 0x12;
    B = 0x34;
    X = 0xABCD;
    Y = 0x0102;
    U = 0x7F00;
    S = 0x8FF0;
    PC = 0xE806;
    DP = 0x60;
    setcc(0xD5);  // E F I Z C
    cl = 1234;
    GE7E5 = 0x01, GE7E6 = 0x02, GE7E7 = 0xA3;
    GE7DA = 0x0F, GE7DB = 0x1E, GE7DC = 0x2A, GE7DD = 0x3C;
    port0 = 0x81, CRC = 0x08, PRC = 0xFD;
    MON[0][0x7C2] = 0x42, MON[0][0x7C4] = 0x55, MON[0][0x7C5] = 0x66, MON[0][0x7C6] = 0x77,
    MON[0][0x7C7] = 0xFF;
    crc = 0x1A2B, crc2 = 0x3C;

    regs_debugger();
    EXPECT_STREQ(registers_box, "PC=e806\n");

    char text[TEXT_BOX] = "";
    DisplayHardRegisters(text);
    EXPECT_STREQ(text,
                 "GATE MODE PAGE\nE7E5=01\nE7E6=02\nE7E7=A3\n"
                 "GATE VIDEO\nE7DA=0F\nE7DB=1E\nE7DC=2A\nE7DD=3C\n"
                 "6846\nE7C0=81\nE7C1=08\nE7C2=42\nE7C3=FD\n"
                 "E7C4=55\nE7C5=66\nE7C6=77\nE7C7=FF\n"
                 "crc=00001a2b\ncrc2=      3c\n");

    log_processor_state(text);
    EXPECT_STREQ(text,
                 "A=12 B=34 D=1234\nX=ABCD Y=0102 U=7F00 S=8FF0\nPC=E806 DP=60\n"
                 "CC=D5 E=1 F=1 H=0 I=1 N=0 Z=1 V=0 C=1\ncycles=1234\n");
    EXPECT_EQ(clear_log(), 2);
    EXPECT_STREQ(log_box, "");

    struct Case {
        unsigned adr;
        const char *mapping;
    };
    const Case cases[] = {
        {0x0010, "0010 : banque ROM 0, case 0010"},
        {0x4000, "4000 : banque RAM 0, case 0000"},
        {0x6100, "6100 : banque RAM 1, case 0100"},
        {0xA123, "A123 : banque RAM 2, case 0123"},
        {0xE7C7, "E7C7 : banque du moniteur 0, case 07C7"},
    };
    for (const Case &c : cases) EXPECT_EQ(mapping_of(c.adr), c.mapping);
    MAPPER[0] = EXT;
    EXPECT_EQ(mapping_of(0x0FFF), "0FFF : banque de la cartouche, case 0FFF");
    EXPECT_EQ(byte_at(0xE7C7), "octet FF");
}

TEST_F(DebuggerTest, AddressFieldMustHoldAHexadecimalAddress) {
    struct Case {
        const char *field;
        bool valid;
        unsigned adr;
    };
    const Case cases[] = {
        {"e806", true, 0xE806}, {"E806", true, 0xE806}, {" 0xff ", true, 0xFF}, {"0", true, 0},
        {"FFFF", true, 0xFFFF}, {"", false, 0},        {"   ", false, 0},      {"xyz", false, 0},
        {"12 4", false, 0},     {"10000", false, 0},   {"-1", false, 0},      {"0x", false, 0},
    };
    for (const Case &c : cases) {
        unsigned adr = 0x5555;
        EXPECT_EQ(parse_address(c.field, &adr), c.valid) << '"' << c.field << '"';
        EXPECT_EQ(adr, c.valid ? c.adr : 0x5555u) << '"' << c.field << "\" changes nothing when invalid";
    }
}

// The screen preview ends on Space or on Escape, once the key is let go (Escape would close the
// debugger else).
TEST_F(DebuggerTest, ScreenPreviewEndsOnSpaceOrEscapeLetGo) {
    struct Case {
        HeldKey key;
        int held_from, held_polls;
    };
    static Case now;
    static int poll;
    const Case cases[] = {{HeldKey::space, 5, 3}, {HeldKey::escape, 7, 4}};
    key_held = [](HeldKey k) {
        poll++;
        return k == now.key && poll >= now.held_from && poll < now.held_from + now.held_polls;
    };
    for (const Case &c : cases) {
        now = c;
        poll = 0;
        EXPECT_EQ(preview(), 2);
        EXPECT_GE(poll, c.held_from + c.held_polls) << "waited for the key to be let go";
    }
}

}  // namespace
}  // namespace ostra::test
