// Branches, subroutines, SWI/RTI, CWAI, and three undefined opcodes in the TO8's memory map:
// 0x01, 0x02 away from a hook, 0x3E through the monitor's reset vector.
#include "cpu_cases.h"

namespace ostra::test {
namespace {

// Each branch either reaches `done` directly (taken, 3 cycles) or runs the NOP first (5).
#define SHORT(name, op, cc, taken) {name, op " done\nnop\ndone:", "CC=" cc, "", (taken) ? 3 : 5}
// Long conditional branches: 6 taken, 5 + the NOP's 2 when not.
#define LONG(name, op, cc, taken) {name, op " done\nnop\ndone:", "CC=" cc, "", (taken) ? 6 : 7}

TEST_F(MachineTest, BranchSubroutineInterruptCases) {
    run_cpu_cases({
        SHORT("BRA", "bra", "$00", true),
        SHORT("BRN", "brn", "$00", false),
        SHORT("BHI with C and Z clear", "bhi", "$00", true),
        SHORT("BHI with Z set", "bhi", "$04", false),
        SHORT("BLS with C set", "bls", "$01", true),
        SHORT("BCC with C set", "bcc", "$01", false),
        SHORT("BCS with C set", "bcs", "$01", true),
        SHORT("BNE with Z set", "bne", "$04", false),
        SHORT("BEQ with Z set", "beq", "$04", true),
        SHORT("BEQ with Z clear", "beq", "$00", false),
        SHORT("BVC with V set", "bvc", "$02", false),
        SHORT("BVS with V set", "bvs", "$02", true),
        SHORT("BPL with N set", "bpl", "$08", false),
        SHORT("BMI with N set", "bmi", "$08", true),
        SHORT("BGE with N and V set", "bge", "$0A", true),
        SHORT("BGE with N alone", "bge", "$08", false),
        SHORT("BLT with V alone", "blt", "$02", true),
        SHORT("BLT with N and V set", "blt", "$0A", false),
        SHORT("BGT with Z set", "bgt", "$04", false),
        SHORT("BGT with N and V set", "bgt", "$0A", true),
        SHORT("BLE with Z set", "ble", "$04", true),
        SHORT("BLE with N alone", "ble", "$08", true),
        SHORT("BLE with all clear", "ble", "$00", false),
        LONG("LBEQ taken", "lbeq", "$04", true),
        LONG("LBEQ not taken", "lbeq", "$00", false),
        LONG("LBHI taken", "lbhi", "$00", true),
        LONG("LBHI not taken", "lbhi", "$01", false),
        LONG("LBLT taken", "lblt", "$08", true),
        LONG("LBGT taken with N and V set", "lbgt", "$0A", true),
        {"LBRN costs 5", "lbrn done\ndone:", "", "", 5},
        {"LBRA costs 5", "lbra done\nnop\ndone:", "", "", 5},
        {"BRA * loops", "bra *", "STEPS=3", "PC=$8000", 9},
        {"BRA backwards", "nop\nbra done2\ndone2: bra *", "STEPS=3", "PC=$8003", 8},
        {"LBRA wraps past $FFFF", "", "PC=$FFF0 [$FFF0]=$16,$00,$20 STEPS=1", "PC=$0013", 5},
        {"BSR and RTS", "bsr sub\nbra done\nsub: lda #1\nrts\ndone:", "S=$7000",
         "A=$01 S=$7000 [$6FFE]=$80,$02", 17},
        {"LBSR stacks the return address", "lbsr $9000", "S=$7000 STEPS=1",
         "PC=$9000 S=$6FFE [$6FFE]=$80,$03", 9},
        {"JSR extended stacks the return address", "jsr $9000", "S=$8000 STEPS=1",
         "PC=$9000 S=$7FFE [$7FFE]=$80,$03", 8},
        {"JSR then RTS", "jsr $9000", "S=$8000 [$9000]=$39 STEPS=2", "PC=$8003 S=$8000", 13},
        {"JSR direct", "jsr <$00", "DP=$90 STEPS=1", "PC=$9000 [$6FFE]=$80,$02", 7},
        {"JSR [,X] returns past the postbyte", "jsr [,x]", "X=$9000 [$9000]=$91,$00 STEPS=1",
         "PC=$9100 [$6FFE]=$80,$02", 10},
        {"JMP indexed", "jmp ,x", "X=$9000 STEPS=1", "PC=$9000", 3},
        {"JMP extended", "jmp $9000", "STEPS=1", "PC=$9000", 4},
        {"NOP", "nop", "", "", 2},
        // SWI stacks the whole state with E set, masks I and F, and RTI restores it all.
        {"SWI", "swi", "S=$8000 A=$11 CC=$00 [$FFFA]=$90,$00 STEPS=1",
         "S=$7FF4 PC=$9000 CC=$D0 [$7FF4]=$80,$11 [$7FFE]=$80,$01", 19},
        {"SWI then RTI restores the stacked state", "swi\ndone:\norg $9000\ninc 1,s\nrti", "S=$8000 A=$10 CC=$01 [$FFFA]=$90,$00",
         "A=$11 S=$8000 CC=$81", 41},
        {"RTI of CC and PC", "rti", "S=$7000 [$7000]=$01,$80,$10 STEPS=1", "PC=$8010 S=$7003 CC=$01", 6},
        {"RTI of the whole state", "rti",
         "S=$7000 [$7000]=$80,$11,$22,$33,$44,$55,$66,$77,$88,$99,$80,$10 STEPS=1",
         "CC=$80 A=$11 B=$22 DP=$33 X=$4455 Y=$6677 U=$8899 PC=$8010 S=$700C", 15},
        // SWI2 and SWI3 stack the whole state with E set and leave I and F as they are.
        {"SWI2", "swi2", "S=$8000 A=$11 CC=$00 [$FFF4]=$90,$00 STEPS=1",
         "S=$7FF4 PC=$9000 CC=$80 [$7FF4]=$80,$11 [$7FFE]=$80,$02", 20},
        {"SWI3 keeps the masks", "swi3", "S=$8000 CC=$50 [$FFF2]=$91,$00 STEPS=1",
         "S=$7FF4 PC=$9100 CC=$D0 [$7FF4]=$D0 [$7FFE]=$80,$02", 20},
        // CWAI clears the given masks, stacks the whole state with E set and waits for the
        // frame loop; SYNC waits without stacking.
        {"CWAI", "orcc #$10\ncwai #$EF", "CC=$05 S=$7000 STEPS=2",
         "CC=$85 S=$6FF4 [$6FF4]=$85 [$6FFE]=$80,$04 WAIT=-1 PC=$8004", 23},
        {"SYNC", "sync", "S=$7000 STEPS=1", "S=$7000 WAIT=1 PC=$8001", 4},
        // Undefined opcodes: 0x01 is NEG direct, 0x02 away from a hook NGC direct (NEG with C
        // clear); 0x3E stacks the whole state with CC as it is and takes the reset vector.
        {"0x01 is NEG direct", "fcb $01,$55\ndone:", "DP=$90 [$9055]=$01", "PC=$8002 [$9055]=$FF CC=$09", 6},
        {"0x02 away from a hook is NGC direct", "fcb $02,$55\ndone:", "DP=$90 [$9055]=$01 CC=$00",
         "PC=$8002 [$9055]=$FF CC=$09", 6},
        {"0x3E takes the reset vector", "fcb $3E", "S=$8000 CC=$04 [$FFFE]=$91,$00 STEPS=1",
         "S=$7FF4 PC=$9100 CC=$04 [$7FF4]=$04 [$7FFE]=$80,$01", 19},
    });
}

#undef SHORT
#undef LONG

}  // namespace
}  // namespace ostra::test
