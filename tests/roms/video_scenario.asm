; ostra-asm: --base 0xE000 --size 8192
* Monitor image for the display tests. It shows a picture that the test supplies in the
* image of ROM bank 0 (seen at 0x0000-0x3FFF after reset):
*   0x0000-0x1F3F  the 8000 colour bytes      0x2000-0x3F3F  the 8000 point bytes
*   0x3F40         display mode (0xE7DC)      0x3F41-0x3F60  the 16 colours, 2 bytes each
*   0x3F61         palette pointer of the later change, 0x3F62-0x3F63 its two bytes
*   0x3F64-0x3F65  frames to wait before that change
* It sets the palette through 0xE7DB/0xE7DA, selects the mode, copies both halves of video
* memory through the 0x4000 window, waits, changes one colour and loops for ever.
MODE    EQU     $3F40
COLOURS EQU     $3F41
CHANGE  EQU     $3F61
HOLD    EQU     $3F64

        ORG     $E800
reset   ORCC    #$50            ; no interrupts: this program only draws
        LDS     #$9F00
        CLR     $E7DB           ; palette pointer to colour 0
        LDX     #COLOURS
        LDB     #32
colours LDA     ,X+
        STA     $E7DA
        DECB
        BNE     colours
        LDA     MODE
        STA     $E7DC
        LDA     #$04            ; colour half at 0x4000, internal ROM kept
        STA     $E7C3
        LDX     #$0000
        BSR     copy
        LDA     #$05            ; point half at 0x4000
        STA     $E7C3
        LDX     #$2000
        BSR     copy
        LDX     HOLD
        BSR     frames
        LDA     CHANGE
        STA     $E7DB
        LDA     CHANGE+1
        STA     $E7DA
        LDA     CHANGE+2
        STA     $E7DA
done    BRA     done

* 8000 bytes from X to 0x4000.
copy    LDU     #$4000
copy1   LDA     ,X+
        STA     ,U+
        CMPU    #$5F40
        BNE     copy1
        RTS

* Waits for X frames.
frames  BSR     frame
        LEAX    -1,X
        BNE     frames
        RTS
        INCLUDE frame.inc

ignore  RTI
irq     EQU     ignore          ; interrupts stay masked

        INCLUDE vectors.inc
