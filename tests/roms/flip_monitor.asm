; ostra-asm: --base 0xE000 --size 8192
* Monitor image for the window benchmark: video memory filled with a pattern, then the display
* mode switched between 40 columns and 16 colours on every frame, so that every row of the
* picture changes from one frame to the next (the most the window has to hand to the host).
        ORG     $E800
reset   ORCC    #$50            ; no interrupts
        LDS     #$9F00
        LDA     #$04            ; colour half at 0x4000
        STA     $E7C3
        BSR     fill
        LDA     #$05            ; point half at 0x4000
        STA     $E7C3
        BSR     fill
flip    LDA     #$7B
        STA     $E7DC
        BSR     frame
        CLR     $E7DC
        BSR     frame
        BRA     flip

* Fills 0x4000-0x5F3F with bytes that differ along each line.
fill    LDX     #$4000
        CLRB
fill1   STB     ,X+
        ADDB    #37
        CMPX    #$5F40
        BNE     fill1
        RTS
        INCLUDE frame.inc

ignore  RTI
irq     EQU     ignore

        INCLUDE vectors.inc
