; ostra-asm: --base 0xE000 --size 8192
* Monitor image for the border test. It sets four colours, fills video memory (colour and point
* bytes 0x11) and then changes the border in steps of 150 frames (3 seconds) each:
*   1. border colour 3 (red)                 2. border colour 5 (green)
*   3. colour 5 itself made yellow           4. display mode 0x7B (16 colours): the picture
*                                               turns white, the border stays yellow
*   5. 80 columns (0x2A): black border after the switch-over, for ever
* Colour 1 is white, 9 dark grey and 10 light grey: the attribute mode shows 9 and 10, the
* 16-colour mode colour 1.
        ORG     $E800
reset   ORCC    #$50            ; no interrupts: this program only draws
        LDS     #$9F00
        LDX     #colours
        LDB     #5
setcol  LDA     ,X+             ; palette pointer, then the colour's two bytes
        STA     $E7DB
        LDA     ,X+
        STA     $E7DA
        LDA     ,X+
        STA     $E7DA
        DECB
        BNE     setcol
        LDA     #$04            ; colour half at 0x4000
        STA     $E7C3
        BSR     fill
        LDA     #$05            ; point half at 0x4000
        STA     $E7C3
        BSR     fill
        LDA     #$03            ; 1. border red (displayed page 0 kept)
        STA     $E7DD
        BSR     hold
        LDA     #$05            ; 2. border green
        STA     $E7DD
        BSR     hold
        LDA     #10             ; 3. colour 5 yellow
        STA     $E7DB
        LDA     #$FF
        STA     $E7DA
        CLR     $E7DA
        BSR     hold
        LDA     #$7B            ; 4. 16 colours
        STA     $E7DC
        BSR     hold
        LDA     #$2A            ; 5. 80 columns
        STA     $E7DC
done    BRA     done

* Fills 0x4000-0x5F3F with 0x11.
fill    LDX     #$4000
        LDA     #$11
fill1   STA     ,X+
        CMPX    #$5F40
        BNE     fill1
        RTS

* Waits 150 frames.
hold    LDY     #150
hold1   BSR     frame
        LEAY    -1,Y
        BNE     hold1
        RTS
        INCLUDE frame.inc

* Palette pointer (twice the colour) and the two bytes (green and red, then blue).
colours FCB     2,$FF,$0F       ; 1 white
        FCB     6,$0F,$00       ; 3 red
        FCB     10,$F0,$00      ; 5 green
        FCB     18,$44,$04      ; 9 dark grey
        FCB     20,$AA,$0A      ; 10 light grey

ignore  RTI
irq     EQU     ignore          ; interrupts stay masked

        INCLUDE vectors.inc
