// The built-in benchmark programs. They run in RAM outside the video pages (0x6000-0xDFFF)
// and loop forever; the bench stops them after a number of cycles.
#include "programs.h"

namespace ostra::bench {

namespace {

// The processor-bound mix: a block copy, 16-bit additions and subtractions, a multiply, a
// decimal adjust, a subroutine that pushes and pulls registers, and a counted loop.
const char CPU_SOURCE[] = R"(
        org  $8000
start   lds  #$C000
        ldu  #$B000
        ldx  #$9000         ; a source block of 256 distinct bytes
seed    tfr  x,d
        stb  ,x+
        cmpx #$9100
        bne  seed
loop    ldx  #$9000         ; block copy of 64 bytes, $9000 -> $9800
        ldy  #$9800
copy    ldd  ,x++
        std  ,y++
        cmpx #$9040
        bne  copy
        ldx  #$9000         ; 16-bit arithmetic: a running sum and difference of 16 words
        ldy  #16
sum     ldd  $A000
        addd ,x++
        std  $A000
        ldd  $A002
        subd -2,x
        std  $A002
        leay -1,y
        bne  sum
        ldx  #$9000         ; a multiply: 16 products summed into $A004
mult    lda  ,x+
        ldb  #$5B
        mul
        addd $A004
        std  $A004
        cmpx #$9010
        bne  mult
        clra                ; decimal adjust: a BCD sum of 16 additions into $A006
        ldb  #16
bcd     adda #$07
        daa
        decb
        bne  bcd
        sta  $A006
        ldb  #8             ; a subroutine with pushes and pulls, called 8 times
calls   bsr  sub
        decb
        bne  calls
        lda  #64            ; a counted loop
count   deca
        bne  count
        bra  loop
sub     pshs a,b,x,y
        ldx  #$A008
        lda  ,x
        adda #3
        sta  ,x+
        ldy  ,x
        leay 1,y
        sty  ,x
        puls a,b,x,y,pc
)";

// The video-bound loop: the 16-colour bitmap mode, then every byte of the displayed video
// memory written over and over, the colour half and the point half in turn through the
// 0x4000 window, each write redrawing its screen position.
const char VIDEO_SOURCE[] = R"(
        org  $8000
start   lda  #$7B
        sta  $E7DC          ; 16 colours, 160 x 200
        ldd  #$0000
loop    pshs d
        lda  #$04           ; colour half at $4000
        sta  $E7C3
        puls d
        bsr  paint
        pshs d
        lda  #$05           ; point half at $4000
        sta  $E7C3
        puls d
        bsr  paint
        addd #$1357         ; other colours on the next pass
        bra  loop
paint   ldx  #$4000
paint1  std  ,x++
        cmpx #$5F40
        bne  paint1
        rts
)";

}  // namespace

const Program PROGRAMS[] = {
    {"cpu", "block copy, 16-bit arithmetic, multiply, decimal adjust, subroutine, counted loop", 0x8000, CPU_SOURCE},
    {"video", "every byte of the displayed video memory rewritten in the 16-colour mode", 0x8000,
     VIDEO_SOURCE},
};
const int PROGRAM_COUNT = sizeof PROGRAMS / sizeof PROGRAMS[0];

}  // namespace ostra::bench
