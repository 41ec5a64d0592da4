// The indexed postbytes: effective address, register steps, offset bytes and extra cycles,
// each seen through LDA (4 cycles of its own) or LEA.
#include "cpu_cases.h"

namespace ostra::test {
namespace {

// Each row gives a name, the source, the state set up before it, the state expected after it and
// the cycle count. M is the effective address, so most rows can check the addressing without
// caring which byte LDA fetches. Rows written with fcb fix the exact postbyte, which matters for
// undefined forms, for register bits that must be ignored and for choosing the offset size of a
// PCR form.
TEST_F(MachineTest, IndexedAddressingCases) {
    // Sums wrap at 16 bits: D,X with $1234 and $F000 gives $0234. A and B are sign-extended first,
    // so A=$80 on X=$1000 gives $0F80. PCR offsets count from the byte after the offset: $FE is
    // -2, and $8003 - 2 = $8001. The cycles are 4 plus the postbyte's extra, so [,X++] costs 4 + 6
    // = 10; its pointer is read at the old X, $9000, before X shows $9002.
    run_cpu_cases({
        {"5-bit offset -1", "lda -1,x", "X=$1000", "M=$0FFF X=$1000", 5},
        {"5-bit offset -16", "lda -16,x", "X=$1000", "M=$0FF0", 5},
        {"5-bit offset 15", "lda 15,y", "Y=$1000", "M=$100F", 5},
        {"5-bit offset on S", "lda 3,s", "S=$9000 [$9003]=$42", "M=$9003 A=$42", 5},
        {",X+ wraps the register", "lda ,x+", "X=$FFFF", "M=$FFFF X=$0000", 6},
        {",-X wraps the register", "lda ,-x", "X=$0000", "M=$FFFF X=$FFFF", 6},
        {",Y++", "lda ,y++", "Y=$9000", "M=$9000 Y=$9002", 7},
        {",--U", "lda ,--u", "U=$9002", "M=$9000 U=$9000", 7},
        {",S", "lda ,s", "S=$9000", "M=$9000 S=$9000", 4},
        {"A,X is signed", "lda a,x", "A=$80 X=$1000", "M=$0F80", 5},
        {"B,X", "lda b,x", "B=$7F X=$1000", "M=$107F", 5},
        {"D,X wraps", "lda d,x", "A=$12 B=$34 X=$F000", "M=$0234", 8},
        {"D,Y", "lda d,y", "A=$00 B=$10 Y=$9000", "M=$9010", 8},
        {"8-bit offset", "lda -128,u", "U=$9080", "M=$9000", 5},
        {"16-bit offset wraps", "lda $1000,x", "X=$F800", "M=$0800", 8},
        {"n,PCR 8-bit", "fcb $A6,$8C,$FE", "", "M=$8001 PC=$8003 m=$FE", 5},
        {"n,PCR 8-bit ignores the register bits", "fcb $A6,$EC,$02", "", "M=$8005 PC=$8003", 5},
        {"n,PCR 16-bit", "fcb $A6,$8D,$10,$00", "", "M=$9004 PC=$8004", 9},
        {"[,X++]", "lda [,x++]", "X=$9000 [$9000]=$12,$34", "M=$1234 X=$9002", 10},
        {"[,--X]", "lda [,--x]", "X=$9002 [$9000]=$12,$34", "M=$1234 X=$9000", 10},
        {"[,X]", "lda [,x]", "X=$9000 [$9000]=$90,$10 [$9010]=$5A", "M=$9010 A=$5A", 7},
        {"[B,Y]", "lda [b,y]", "B=$FE Y=$9002 [$9000]=$12,$34", "M=$1234", 8},
        {"[A,U]", "lda [a,u]", "A=$02 U=$9000 [$9002]=$12,$34", "M=$1234", 8},
        {"[n,S] 8-bit", "lda [$10,s]", "S=$9000 [$9010]=$12,$34", "M=$1234", 8},
        {"[n,X] 16-bit", "lda [$0100,x]", "X=$9000 [$9100]=$12,$34", "M=$1234", 11},
        {"[D,X]", "lda [d,x]", "A=$01 B=$00 X=$9000 [$9100]=$12,$34", "M=$1234", 11},
        {"[n,PCR] 8-bit", "fcb $A6,$9C,$00", "[$8003]=$12,$34", "M=$1234 PC=$8003", 8},
        {"[n,PCR] 16-bit", "fcb $A6,$9D,$10,$00", "[$9004]=$12,$34", "M=$1234 PC=$8004", 12},
        {"[n] extended indirect", "lda [$9000]", "[$9000]=$12,$34", "M=$1234 PC=$8004", 9},
        {"[n] ignores the register bits", "fcb $A6,$FF,$90,$00", "[$9000]=$12,$34", "M=$1234", 9},
        {"undefined 0x87 addresses $0000", "fcb $A6,$87", "", "M=$0000 A=$FF PC=$8002", 4},
        {"undefined 0x90 addresses $0000", "fcb $A6,$90", "", "M=$0000 PC=$8002", 4},
        // The step of the register happens whatever the instruction then does with M.
        {"LEAX ,X++ leaves X", "leax ,x++", "X=$9000", "X=$9000", 7},
        {"LEAY ,X+ steps X", "leay ,x+", "X=$9000", "X=$9001 Y=$9000", 6},
        {"LEAU [,X]", "leau [,x]", "X=$9000 [$9000]=$12,$34", "U=$1234", 7},
    });
}

}  // namespace
}  // namespace ostra::test
