// Additions, subtractions, MUL, SEX, DAA, ABX and the shifts and rotates.
#include "cpu_cases.h"

namespace ostra::test {
namespace {

TEST_F(MachineTest, ArithmeticShiftCases) {
    run_cpu_cases({
        // 8-bit additions: N, Z, V, C and H.
        {"ADDA signed overflow and half carry", "adda #$01", "A=$7F", "A=$80 CC=$2A", 2},
        {"ADDA carry out", "adda #$01", "A=$FF", "A=$00 CC=$25", 2},
        {"ADDB no carry clears H", "addb #$10", "B=$01 CC=$21", "B=$11 CC=$00", 2},
        {"ADDB direct", "addb <$10", "DP=$90 [$9010]=$05 B=$03", "B=$08", 4},
        {"ADCA carry in to zero", "adca #$FF", "A=$00 CC=$01", "A=$00 CC=$25", 2},
        {"ADCA half carry from the carry in", "adca #$08", "A=$08 CC=$01", "A=$11 CC=$20", 2},
        {"ADCA carry in makes the overflow", "adca #$00", "A=$7F CC=$01", "A=$80 CC=$2A", 2},
        // 8-bit subtractions: C is the borrow; H kept.
        {"SUBA borrow", "suba #$01", "A=$00", "A=$FF CC=$09", 2},
        {"SUBA 0 - $80 overflows", "suba #$80", "A=$00", "A=$80 CC=$0B", 2},
        {"SUBA $80 - $80", "suba #$80", "A=$80", "A=$00 CC=$04", 2},
        {"SUBA keeps H", "suba #$01", "A=$05 CC=$20", "A=$04 CC=$20", 2},
        {"SUBB indexed", "subb ,x", "X=$9000 [$9000]=$01 B=$80", "B=$7F CC=$02", 4},
        {"SBCA with borrow", "sbca #$05", "A=$10 CC=$01", "A=$0A CC=$00", 2},
        {"SBCA 0 - 0 - borrow", "sbca #$00", "A=$00 CC=$01", "A=$FF CC=$09", 2},
        {"SBCB extended", "sbcb $9000", "[$9000]=$01 B=$01 CC=$01", "B=$FF CC=$09", 5},
        // 16-bit addition and subtraction.
        {"ADDD $8000 + $8000", "addd #$8000", "A=$80 B=$00", "A=$00 B=$00 CC=$07", 4},
        {"ADDD carries between the bytes", "addd #$0001", "A=$00 B=$FF", "A=$01 B=$00 CC=$00", 4},
        {"ADDD extended keeps H", "addd $9000", "[$9000]=$10,$00 A=$70 B=$01 CC=$20",
         "A=$80 B=$01 CC=$2A", 7},
        {"SUBD borrow", "subd #$0001", "A=$00 B=$00", "A=$FF B=$FF CC=$09", 4},
        {"SUBD overflow", "subd #$0001", "A=$80 B=$00", "A=$7F B=$FF CC=$02", 4},
        {"SUBD indexed to zero", "subd ,x", "X=$9000 [$9000]=$12,$34 A=$12 B=$34", "A=$00 B=$00 CC=$04", 6},
        // MUL: Z from the product, C = bit 7 of B; N, V, H kept.
        {"MUL $FF x $FF", "mul", "A=$FF B=$FF", "A=$FE B=$01 CC=$00", 11},
        {"MUL by zero", "mul", "A=$12 B=$00", "A=$00 B=$00 CC=$04", 11},
        {"MUL carry is bit 7 of B", "mul", "A=$02 B=$40", "A=$00 B=$80 CC=$01", 11},
        {"MUL keeps N and V", "mul", "A=$01 B=$01 CC=$2A", "A=$00 B=$01 CC=$2A", 11},
        // SEX, ABX.
        {"SEX negative", "sex", "B=$80", "A=$FF B=$80 CC=$08", 2},
        {"SEX zero", "sex", "A=$55 B=$00", "A=$00 CC=$04", 2},
        {"ABX unsigned, flags kept", "abx", "X=$FFFF B=$02 CC=$0F", "X=$0001 CC=$0F", 3},
        // DAA after a decimal addition; V is left as it was.
        {"DAA low digit", "lda #$19\nadda #$28\ndaa", "", "A=$47 CC=$20", 6},
        {"DAA both digits", "lda #$99\nadda #$01\ndaa", "", "A=$00 CC=$05", 6},
        {"DAA high digit on carry", "lda #$90\nadda #$90\ndaa", "", "A=$80 CC=$0B", 6},
        // Shifts and rotates; none touches H.
        {"ASLA", "asla", "A=$C0", "A=$80 CC=$09", 2},
        {"ASLA overflow", "asla", "A=$40", "A=$80 CC=$0A", 2},
        {"ASRB keeps the sign and V", "asrb", "B=$81 CC=$02", "B=$C0 CC=$0B", 2},
        {"LSRA to zero", "lsra", "A=$01 CC=$08", "A=$00 CC=$05", 2},
        {"ROLA carry in", "rola", "A=$80 CC=$01", "A=$01 CC=$03", 2},
        {"RORA carry in", "rora", "A=$01 CC=$01", "A=$80 CC=$09", 2},
        {"RORB no carry", "rorb", "B=$02", "B=$01 CC=$00", 2},
        {"ROR memory", "ror $9000", "[$9000]=$03", "[$9000]=$01 CC=$01", 7},
        {"ASL 5-bit indexed", "asl 1,x", "X=$9000 [$9001]=$01", "[$9001]=$02 CC=$00", 7},
        {"LSR direct", "lsr <$00", "DP=$90 [$9000]=$80", "[$9000]=$40 CC=$00", 6},
        {"ASR extended", "asr $9000", "[$9000]=$FF", "[$9000]=$FF CC=$09", 7},
        {"ROL indexed", "rol ,x", "X=$9000 [$9000]=$40 CC=$01", "[$9000]=$81 CC=$0A", 6},
        {"LSR on ROM sets flags only", "lsr $1000", "", "[$1000]=$FF CC=$01", 7},
        // The write of a read-modify-write reaches the I/O register, whose copy then reads back.
        {"LSR of an I/O register", "lsr $E7E6", "[$E7E6]=$C0", "[$E7E6]=$60 CC=$00", 7},
    });
}

}  // namespace
}  // namespace ostra::test
