; ostra-asm: --base 0xE000 --size 8192
* Monitor image (both banks) for the input tests. It switches to monitor bank 1, where the
* keyboard routine is patched, and shows on screen what the keyboard, the joystick and the
* mouse give it. Every value is a point byte drawn on 8 TO8 lines (set bits dark on light):
*   lines 0-7, column 0   frame counter (bit 7 of 0xE7E7 falling)
*              column 2   the key cell 0xF0F8      column 4   key-down, bit 0 of 0xE7C8
*              column 6   0xE7CC (joystick directions, mouse buttons)
*              column 8   0xE7CD (fire: bit 6)     column 10  0xE7CE (fire: bit 7)
*              column 12-15  the pointer position at 0x60D6-0x60D9 (Y, X), last fetched
*   lines 8-15, column n  the key of the n-th keyboard event taken by the IRQ handler
*   below line 15          a dark byte where the pointer is while the left button is held
* The IRQ handler takes a key when bit 1 of 0xE7C0 tells of a keyboard event, reads it from
* the operand cell 0xF0F8, and acknowledges the event (port C bit 5 high clears it).
* Code stays in 0xE800-0xEFFF, clear of the bytes start-up patches in either bank.
FRAMES  EQU     $6100           ; frame counter
LOGPTR  EQU     $6102           ; next key-log position
TMP     EQU     $6104
KEYLOG  EQU     $4000+8*40
PRC_RUN EQU     $15             ; monitor bank 1, internal ROM, point half at 0x4000

        ORG     $E800
reset   ORCC    #$50
        LDS     #$9F00
        LDA     #$14            ; monitor bank 1, colour half at 0x4000
        STA     $E7C3
        CLR     $E7DB           ; colour 0 black, colour 7 light
        CLR     $E7DA
        CLR     $E7DA
        LDA     #14
        STA     $E7DB
        LDA     #$FF
        STA     $E7DA
        LDA     #$0F
        STA     $E7DA
        LDA     #$C7            ; foreground colour 0 on background colour 7
        LBSR    paint
        LDA     #PRC_RUN
        STA     $E7C3
        CLRA
        LBSR    paint
        CLR     $E7C8           ; system PIA port A: all inputs, then show its data
        LDA     #$04
        STA     $E7CA
        CLR     $E7C8
        CLR     FRAMES
        LDX     #KEYLOG
        STX     LOGPTR
        ANDCC   #$EF            ; IRQ on

loop    JSR     frame
        INC     FRAMES
        LDA     FRAMES
        LDX     #$4000
        BSR     show
        LDA     $F0F8
        LDX     #$4002
        BSR     show
        LDA     $E7C8
        ANDA    #$01
        LDX     #$4004
        BSR     show
        LDA     $E7CC
        LDX     #$4006
        BSR     show
        LDA     $E7CD
        LDX     #$4008
        BSR     show
        LDA     $E7CE
        LDX     #$400A
        BSR     show
        LDA     $E7CC           ; left mouse button held (reads 0)?
        BITA    #$01
        LBNE    loop
        JSR     $F429           ; the monitor's pointer position: Y at 0x60D6, X at 0x60D8
        LDX     #$400C
        LDA     $60D6
        BSR     show
        LDA     $60D7
        BSR     show1
        LDA     $60D8
        BSR     show1
        LDA     $60D9
        BSR     show1
        LDD     $60D6           ; TO8 line = Y / 2 (640 x 400 host pixels)
        LSRA
        RORB
        CMPB    #16
        LBLO    loop            ; not over the status lines
        LDA     #40
        MUL
        STD     TMP
        LDD     $60D8           ; column = X / 16
        LSRA
        RORB
        LSRA
        RORB
        LSRA
        RORB
        LSRA
        RORB
        ADDD    TMP
        ADDD    #$4000
        TFR     D,X
        LDA     #$FF
        STA     ,X
        LBRA    loop

* A at X and on the 7 lines below it.
show    STA     ,X
        STA     40,X
        STA     80,X
        STA     120,X
        STA     160,X
        STA     200,X
        STA     240,X
        STA     280,X
        RTS
* The same at the next column.
show1   LEAX    1,X
        BRA     show

* 8000 bytes of A from 0x4000.
paint   LDX     #$4000
paint1  STA     ,X+
        CMPX    #$5F40
        BNE     paint1
        RTS

        INCLUDE frame.inc

irq     LDA     $E7C0
        BITA    #$02
        BEQ     irq1
        LDA     #PRC_RUN+$20    ; keyboard handshake: clears the event bit
        STA     $E7C3
        LDA     #PRC_RUN
        STA     $E7C3
        LDA     $F0F8
        LDX     LOGPTR
        BSR     show
        LEAX    1,X
        STX     LOGPTR
irq1    RTI

ignore  RTI

        INCLUDE vectors.inc
