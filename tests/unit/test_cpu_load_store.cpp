// Loads, stores, clears, LEA, EXG/TFR and the stack pushes and pulls.
#include "cpu_cases.h"

namespace ostra::test {
namespace {

TEST_F(MachineTest, LoadStoreTransferCases) {
    run_cpu_cases({
        // 8-bit loads: N, Z from the value, V cleared, C and H kept.
        {"LDA negative keeps C", "lda #$80", "CC=$03", "A=$80 CC=$09", 2},
        {"LDA zero keeps H", "lda #0", "A=$55 CC=$22", "A=$00 CC=$24", 2},
        {"LDB direct", "ldb <$10", "DP=$90 [$9010]=$7F", "B=$7F CC=$00", 4},
        {"LDA extended", "lda $9000", "[$9000]=$01", "A=$01", 5},
        // 16-bit loads: N from bit 15, Z from all 16 bits.
        {"LDD high byte counts for Z", "ldd #$0100", "", "A=$01 B=$00 CC=$00", 3},
        {"LDD zero", "ldd #0", "A=$12 B=$34", "A=$00 B=$00 CC=$04", 3},
        {"LDX negative", "ldx #$8000", "", "X=$8000 CC=$08", 3},
        {"LDY immediate", "ldy #$1234", "", "Y=$1234", 4},
        {"LDS extended", "lds $9000", "[$9000]=$12,$34", "S=$1234", 7},
        {"LDU indexed", "ldu ,x", "X=$9000 [$9000]=$00,$00 CC=$01", "U=$0000 CC=$05", 5},
        {"LDD indexed ,X", "ldd ,x", "X=$9000 [$9000]=$AB,$CD", "A=$AB B=$CD CC=$08", 5},
        // 16-bit accesses across a page end and across 0xFFFF.
        {"LDD across two banks", "ldd $9FFF", "[$9FFF]=$12,$34", "A=$12 B=$34", 6},
        {"STD across two banks", "std $9FFF", "A=$56 B=$78", "[$9FFF]=$56,$78", 6},
        {"LDX at $FFFF wraps to $0000", "ldx $FFFF", "[$FFFF]=$12 [$0000]=$34", "X=$1234", 6},
        // Stores set the flags of the stored register as a load would.
        {"STA writes and sets N", "sta $9000", "A=$80 CC=$04", "[$9000]=$80 CC=$08", 5},
        {"STB direct", "stb <$20", "DP=$90 B=$00", "[$9020]=$00 CC=$04", 4},
        {"STD writes A then B", "std $9000", "A=$12 B=$34", "[$9000]=$12,$34 CC=$00", 6},
        {"STD zero only when both are", "std ,x", "X=$9000 A=$00 B=$01", "[$9000]=$00,$01 CC=$00", 5},
        {"STX direct", "stx <$00", "DP=$90 X=$8001", "[$9000]=$80,$01 CC=$08", 5},
        {"STY indexed", "sty ,x", "X=$9000 Y=$0000", "[$9000]=$00,$00 CC=$04", 6},
        {"STS [,--S] stores the stepped S", "sts [,--s]", "S=$7000 [$6FFE]=$90,$00",
         "S=$6FFE [$9000]=$6F,$FE", 12},
        {"STX ,X++ stores the stepped X", "stx ,x++", "X=$9000", "X=$9002 [$9000]=$90,$02", 8},
        // CLR: N = V = C = 0, Z = 1, H kept; memory written without a read.
        {"CLRA", "clra", "A=$12 CC=$0B", "A=$00 CC=$04", 2},
        {"CLR memory keeps H", "clr $9000", "[$9000]=$55 CC=$2B", "[$9000]=$00 CC=$24", 7},
        {"CLR indexed", "clr 1,x", "X=$9000 [$9001]=$FF", "[$9001]=$00 CC=$04", 7},
        // LEA: X and Y report Z, S and U change no flag; the address replaces the register.
        {"LEAX 0,X of zero sets Z, keeps C", "leax 0,x", "X=$0000 CC=$01", "X=$0000 CC=$05", 5},
        {"LEAX ,X+ leaves X", "leax ,x+", "X=$1234 CC=$04", "X=$1234 CC=$00", 6},
        {"LEAY -1,Y reaches zero", "leay -1,y", "Y=$0001", "Y=$0000 CC=$04", 5},
        {"LEAS leaves the flags", "leas -2,s", "S=$7000 CC=$0F", "S=$6FFE CC=$0F", 5},
        {"LEAU D,U", "leau d,u", "U=$1000 A=$01 B=$02", "U=$1102", 8},
        // TFR and EXG (every postbyte is checked against the rules in test_transfers.cpp).
        {"TFR A,B", "tfr a,b", "A=$5A B=$00", "A=$5A B=$5A", 6},
        {"TFR A,CC", "tfr a,cc", "A=$0F", "CC=$0F", 6},
        {"TFR CC,A", "tfr cc,a", "CC=$2D", "A=$2D CC=$2D", 6},
        {"TFR D,X", "tfr d,x", "A=$12 B=$34", "X=$1234", 6},
        {"TFR X,D", "tfr x,d", "X=$ABCD", "A=$AB B=$CD", 6},
        {"TFR DP,B", "tfr dp,b", "DP=$90", "B=$90", 6},
        {"TFR X,PC jumps", "tfr x,pc", "X=$9000 STEPS=1", "PC=$9000", 6},
        {"TFR X,A takes the low byte", "tfr x,a", "X=$1234", "A=$34 X=$1234", 6},
        {"TFR Y,DP takes the low byte", "tfr y,dp", "Y=$12FE", "DP=$FE", 6},
        {"TFR A,X puts $FF above A", "tfr a,x", "A=$80 X=$1234", "X=$FF80", 6},
        {"TFR A,D", "tfr a,d", "A=$12 B=$34", "A=$FF B=$12", 6},
        {"TFR CC,X puts CC in both halves", "tfr cc,x", "CC=$05", "X=$0505 CC=$05", 6},
        {"TFR code 6 reads $FFFF", "fcb $1F,$61", "CC=$05", "X=$FFFF CC=$05", 6},
        {"TFR to code 6 writes nothing", "fcb $1F,$16", "X=$000A CC=$05", "X=$000A CC=$05", 6},
        {"EXG X,Y", "exg x,y", "X=$0001 Y=$0002", "X=$0002 Y=$0001", 8},
        {"EXG A,A", "exg a,a", "A=$77", "A=$77", 8},
        {"EXG A,CC", "exg a,cc", "A=$0F CC=$20", "A=$20 CC=$0F", 8},
        {"EXG D,X", "exg d,x", "A=$12 B=$34 X=$5678", "A=$56 B=$78 X=$1234", 8},
        {"EXG A,X: A takes the low byte", "exg a,x", "A=$12 X=$ABCD", "A=$CD X=$FF12", 8},
        {"EXG A,D swaps A and B", "exg a,d", "A=$12 B=$34", "A=$34 B=$12", 8},
        {"EXG X,CC", "exg x,cc", "X=$1234 CC=$05", "X=$FF05 CC=$34", 8},
        {"EXG CC,X", "exg cc,x", "X=$1234 CC=$05", "X=$0505 CC=$34", 8},
        {"EXG B,DP", "exg b,dp", "B=$01 DP=$02", "B=$02 DP=$01", 8},
        // Pushes and pulls: PC first and CC last, one cycle per byte.
        {"PSHS all", "pshs cc,a,b,dp,x,y,u,pc",
         "S=$7000 CC=$0F A=$11 B=$22 DP=$33 X=$4455 Y=$6677 U=$8899",
         "S=$6FF4 [$6FF4]=$0F,$11,$22,$33,$44,$55,$66,$77,$88,$99,$80,$02", 17},
        {"PULS all", "puls cc,a,b,dp,x,y,u,pc\ndone:",
         "S=$6FF4 [$6FF4]=$0F,$11,$22,$33,$44,$55,$66,$77,$88,$99,$80,$02",
         "S=$7000 CC=$0F A=$11 B=$22 DP=$33 X=$4455 Y=$6677 U=$8899 PC=$8002", 17},
        {"PSHS U", "pshs u", "S=$7000 U=$ABCD", "S=$6FFE [$6FFE]=$AB,$CD", 7},
        {"PSHU S", "pshu s", "U=$6800 S=$7000", "U=$67FE [$67FE]=$70,$00", 7},
        {"PULU S", "pulu s", "U=$67FE [$67FE]=$12,$34", "U=$6800 S=$1234", 7},
        {"PULU A,B", "pulu a,b", "U=$67FE [$67FE]=$12,$34", "U=$6800 A=$12 B=$34", 7},
        // A push or pull in one page goes straight through its cells, any other byte by byte:
        // across two banks, from plain RAM into video memory, and across 0xFFFF.
        {"PSHS all across two banks", "pshs cc,a,b,dp,x,y,u,pc",
         "S=$A006 CC=$0F A=$11 B=$22 DP=$33 X=$4455 Y=$6677 U=$8899",
         "S=$9FFA [$9FFA]=$0F,$11,$22,$33,$44,$55,$66,$77,$88,$99,$80,$02", 17},
        {"PULS all across two banks", "puls cc,a,b,dp,x,y,u,pc\ndone:",
         "S=$9FFA [$9FFA]=$0F,$11,$22,$33,$44,$55,$66,$77,$88,$99,$80,$02",
         "S=$A006 CC=$0F A=$11 B=$22 DP=$33 X=$4455 Y=$6677 U=$8899 PC=$8002", 17},
        {"PSHU all into video memory", "pshu cc,a,b,dp,x,y,s,pc",
         "U=$6004 CC=$0F A=$11 B=$22 DP=$33 X=$4455 Y=$6677 S=$8899",
         "U=$5FF8 [$5FF8]=$0F,$11,$22,$33,$44,$55,$66,$77,$88,$99,$80,$02", 17},
        {"PULU all across $FFFF", "pulu cc,a,b,dp,x,y,s,pc\ndone:",
         "U=$FFF8 [$FFF8]=$0F,$11,$22,$33,$44,$55,$66,$77 [$0000]=$88,$99,$80,$02",
         "U=$0004 CC=$0F A=$11 B=$22 DP=$33 X=$4455 Y=$6677 S=$8899 PC=$8002", 17},
        {"PULS up to $FFFF leaves S at $0000", "puls cc,a,b,dp,x,y,u,pc\ndone:",
         "S=$FFF4 [$FFF4]=$0F,$11,$22,$33,$44,$55,$66,$77,$88,$99,$80,$02",
         "S=$0000 CC=$0F A=$11 B=$22 DP=$33 X=$4455 Y=$6677 U=$8899 PC=$8002", 17},
        {"PSHS nothing", "fcb $34,$00", "S=$7000", "S=$7000", 5},
        {"PULS CC replaces every flag", "puls cc", "S=$6FFF [$6FFF]=$A5 CC=$5A", "CC=$A5 S=$7000", 6},
    });
}

}  // namespace
}  // namespace ostra::test
