// INC, DEC, TST, COM, NEG, the AND/OR/EOR/BIT logic, ANDCC/ORCC and the compares.
#include "cpu_cases.h"

namespace ostra::test {
namespace {

TEST_F(MachineTest, LogicTestCompareCases) {
    run_cpu_cases({
        // INC and DEC: V only on the signed wrap; C kept.
        {"INCA to $80 overflows", "inca", "A=$7F", "A=$80 CC=$0A", 2},
        {"INCA $FF keeps C", "inca", "A=$FF CC=$01", "A=$00 CC=$05", 2},
        {"DECA $80 overflows", "deca", "A=$80", "A=$7F CC=$02", 2},
        {"DECA $00 keeps C", "decb", "B=$00 CC=$01", "B=$FF CC=$09", 2},
        {"INC memory $FF", "inc $9000", "[$9000]=$FF", "[$9000]=$00 CC=$04", 7},
        {"DEC direct", "dec <$00", "DP=$90 [$9000]=$01", "[$9000]=$00 CC=$04", 6},
        {"INC on ROM sets flags only", "inc $1000", "", "[$1000]=$FF CC=$04", 7},
        // TST: V cleared, nothing written.
        {"TSTA $80 clears V", "tsta", "A=$80 CC=$03", "A=$80 CC=$09", 2},
        {"TST memory", "tst 1,x", "X=$9000 [$9001]=$00 CC=$0A", "[$9001]=$00 CC=$04", 7},
        // COM: C set, V cleared.
        {"COMA $00", "coma", "A=$00 CC=$02", "A=$FF CC=$09", 2},
        {"COM memory $FF", "com $9000", "[$9000]=$FF", "[$9000]=$00 CC=$05", 7},
        // NEG: the subtraction 0 - v; H kept.
        {"NEGA $00", "nega", "A=$00 CC=$01", "A=$00 CC=$04", 2},
        {"NEGA $01 keeps H", "nega", "A=$01 CC=$20", "A=$FF CC=$29", 2},
        {"NEGB $80 overflows", "negb", "B=$80", "B=$80 CC=$0B", 2},
        {"NEG memory", "neg $9000", "[$9000]=$02", "[$9000]=$FE CC=$09", 7},
        // AND, OR, EOR, BIT: the load form on the result, C kept.
        {"ANDA keeps C, clears V", "anda #$0F", "A=$F3 CC=$03", "A=$03 CC=$01", 2},
        {"ORA sets N", "ora #$80", "A=$01", "A=$81 CC=$08", 2},
        {"EORB to zero", "eorb #$FF", "B=$FF", "B=$00 CC=$04", 2},
        {"ANDB indexed", "andb ,x", "X=$9000 [$9000]=$F0 B=$3C", "B=$30 CC=$00", 4},
        {"BITA leaves A", "bita #$0F", "A=$F0", "A=$F0 CC=$04", 2},
        {"BITB extended", "bitb $9000", "[$9000]=$80 B=$81", "B=$81 CC=$08", 5},
        // 8-bit compares: the subtract form, H kept, the register unchanged.
        {"CMPA below", "cmpa #$20", "A=$10", "A=$10 CC=$09", 2},
        {"CMPA equal", "cmpa #$10", "A=$10 CC=$01", "CC=$04", 2},
        {"CMPA 0 with $80 overflows", "cmpa #$80", "A=$00", "CC=$0B", 2},
        {"CMPA $80 with $80", "cmpa #$80", "A=$80", "CC=$04", 2},
        {"CMPB keeps H", "cmpb #$01", "B=$02 CC=$20", "CC=$20", 2},
        {"CMPB direct", "cmpb <$00", "DP=$90 [$9000]=$7F B=$80", "CC=$02", 4},
        // 16-bit compares: N from bit 15, Z from all 16 bits.
        {"CMPX 0 with $8000", "cmpx #$8000", "X=$0000", "CC=$0B", 4},
        {"CMPX high byte counts", "cmpx #$0000", "X=$0100", "CC=$00", 4},
        {"CMPX ,X equal", "cmpx ,x", "X=$9000 [$9000]=$90,$00", "CC=$04", 6},
        {"CMPX ,X++ compares the stepped X", "cmpx ,x++", "X=$9000 [$9000]=$90,$02", "X=$9002 CC=$04", 9},
        {"CMPD equal leaves A and B", "cmpd #$1234", "A=$12 B=$34", "A=$12 B=$34 CC=$04", 5},
        {"CMPD below", "cmpd #$0001", "A=$00 B=$00", "CC=$09", 5},
        {"CMPY extended", "cmpy $9000", "Y=$8000 [$9000]=$00,$01", "CC=$02", 8},
        {"CMPU above", "cmpu #$1000", "U=$2000", "CC=$00", 5},
        {"CMPS below", "cmps $9000", "S=$7000 [$9000]=$70,$01", "CC=$09", 8},
        {"CMPS indexed", "cmps ,x", "X=$9000 S=$7000 [$9000]=$70,$00", "CC=$04", 7},
        // ANDCC and ORCC change every flag, E, F, I and H included.
        {"ANDCC clears I and F", "andcc #$AF", "CC=$FF", "CC=$AF", 3},
        {"ORCC sets I and F", "orcc #$50", "CC=$00", "CC=$50", 3},
        {"ANDCC clears C only", "andcc #$FE", "CC=$2F", "CC=$2E", 3},
    });
}

}  // namespace
}  // namespace ostra::test
