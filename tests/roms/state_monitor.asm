; ostra-asm: --base 0xE000 --size 8192
* Monitor image (both banks) for the save-state round trip: every device keeps changing what
* the screen, memory, sound and disk show, through a 16-bit generator GEN that each of them
* stirs, so that a restored machine that lacked anything would soon go another way. The main
* loop waits in CWAI for each interrupt (the timer's every second frame, or a key's), so that
* the processor is often waiting as a frame begins; each pass of the loop is a "round".
*   banking     each round RAM bank 4 + (round & 3) at 0xA000 (0xE7E5) and RAM bank 9 in the
*               cartridge space, write-enabled (0xE7E6), have a byte changed; on odd rounds the
*               cartridge (MEMO7) and on even ones ROM bank 2 are read
*   palette     colour (round / 4) & 15 set from GEN every fourth round (0xE7DB, 0xE7DA)
*   display     16-colour bitmap; 80 columns written in round 20 (the PC display follows 150
*               frames later), 16 colours again in round 110
*   timer       the MC6846's interrupt every second frame (latch 0xE7C6), counted
*   keyboard    the interrupt handler takes each key from the key cell 0xF0F8 (monitor bank 1)
*   joystick    0xE7CC and 0xE7CD (directions, fire) read each round; key-down in 0xE7C8 too
*   sound       the converter (0xE7CD) written each round, the buzzer (0xE7C1) toggled 1 to 8
*               times
*   cassette    one byte read each round
*   disk        every 16 rounds a sector of drive 0 written from the variables, and the one
*               written 16 rounds before read back
* Video memory shows the counters (positions 0-7) and 160 bytes of the bank at 0xA000 (40-199).
        INCLUDE monitor.inc
GEN     EQU     $6100           ; the generator
ROUNDS  EQU     $6102           ; passes of the main loop (16 bits)
TICKS   EQU     $6104           ; timer interrupts taken
KEYS    EQU     $6105           ; keys taken
LASTKEY EQU     $6106
BUZZ    EQU     $6107           ; what 0xE7C1 was last given
READBK  EQU     $6300           ; sector read back
SCREEN  EQU     $4000
PRC_RUN EQU     $04             ; colour half at 0x4000, internal ROM, monitor bank 0

        ORG     $E800
reset   ORCC    #$50
        LDS     #$9F00
        LDD     #$1234
        STD     GEN
        LDD     #0
        STD     ROUNDS
        STD     TICKS           ; and KEYS
        STA     LASTKEY
        LDA     #$0A            ; buzzer bit 3 set; bit 1 set: no keyboard handshake
        STA     BUZZ
        LDA     #PRC_RUN
        STA     $E7C3
        JSR     setpal          ; the 16 colours
        LDA     #$7B            ; 16-colour bitmap
        STA     $E7DC
        CLR     $E7C8           ; system PIA port A: all inputs, its data readable
        LDA     #$04
        STA     $E7CA
        CLR     $E7CF           ; converter: port B bits 0-5 outputs
        LDA     #$3F
        STA     $E7CD
        LDA     #$04
        STA     $E7CF
        LDD     #2*19968-1      ; timer latch: an interrupt every second frame
        STD     $E7C6
        LDA     #$42            ; continuous, E clock, interrupt on
        STA     $E7C5
        JSR     DKINIT
        ANDCC   #$EF

loop    CWAI    #$EF            ; until the next interrupt
        LDD     ROUNDS
        ADDD    #1
        STD     ROUNDS
        CMPD    #20
        BNE     mode1
        LDA     #$2A            ; 80 columns
        STA     $E7DC
mode1   CMPD    #110
        BNE     banks
        LDA     #$7B
        STA     $E7DC

banks   LDA     ROUNDS+1        ; RAM bank 4-7 at 0xA000, a byte of it changed
        ANDA    #3
        ADDA    #4
        STA     $E7E5
        LDX     #$A000
        LDB     GEN+1
        ABX
        LDA     ,X
        ADDA    GEN
        STA     ,X
        BSR     mix
        LDA     #$69            ; RAM bank 9 in the cartridge space, write-enabled
        STA     $E7E6
        LDX     #$0000
        LDB     GEN
        ABX
        LDA     ,X
        EORA    GEN+1
        STA     ,X
        BSR     mix
        CLR     $E7E6           ; internal ROM back
        LDA     ROUNDS+1
        BITA    #1
        BEQ     rom
        CLR     $E7C3           ; internal ROM off: the cartridge
        LDA     $0010
        BSR     mix
        LDA     #PRC_RUN
        STA     $E7C3
        BRA     palette
rom     STA     $0002           ; ROM bank 2
        LDA     $1000
        BSR     mix
        STA     $0000           ; ROM bank 0

palette LDA     ROUNDS+1
        BITA    #3
        BNE     inputs
        LSRA
        LSRA
        ANDA    #15
        ASLA
        STA     $E7DB
        LDD     GEN
        STA     $E7DA
        STB     $E7DA

inputs  LDA     $E7CC
        BSR     mix
        LDA     $E7CD
        BSR     mix
        LDA     $E7C8
        BSR     mix
        LDA     #2              ; a byte of the cassette
        STA     K7CODE
        CLRB
        JSR     K7OP
        TFR     B,A
        BSR     mix
        BRA     sound

* GEN := GEN * 2, the bit shifted out coming back in, + A.
mix     PSHS    A
        LDD     GEN
        ASLB
        ROLA
        ADCB    #0
        ADDB    ,S+
        ADCA    #0
        STD     GEN
        RTS

sound   LDA     GEN
        ANDA    #$3F
        STA     $E7CD
        LDB     GEN+1
        ANDB    #7
        INCB
buzz    LDA     BUZZ
        EORA    #$08
        STA     BUZZ
        STA     $E7C1
        LDX     #100
delay   LEAX    -1,X
        BNE     delay
        DECB
        BNE     buzz

disk    LDA     ROUNDS+1
        BITA    #15
        BNE     show
        LSRA
        LSRA
        LSRA
        LSRA
        INCA
        STA     DKSEC
        CLR     DKDRV
        LDA     #1
        STA     DKTRK
        LDD     #GEN
        STD     DKBUF
        JSR     DKWRITE
        LDA     DKSTAT
        BSR     mix
        LDA     DKSEC           ; the sector written 16 rounds before
        DECA
        BNE     back
        LDA     #16
back    STA     DKSEC
        LDD     #READBK
        STD     DKBUF
        JSR     DKREAD
        LDA     DKSTAT
        BSR     mix
        LDA     READBK+1
        BSR     mix

show    LDX     #GEN            ; the counters
        LDU     #SCREEN
        LDB     #8
show1   LDA     ,X+
        STA     ,U+
        DECB
        BNE     show1
        LDX     #$A000          ; 160 bytes of the bank at 0xA000
        LDU     #SCREEN+40
show2   LDA     ,X+
        STA     ,U+
        CMPU    #SCREEN+200
        BNE     show2

        LBRA    loop

irq     LDA     $E7C0
        BITA    #$01            ; the timer
        BEQ     irq1
        TST     $E7C6           ; acknowledged: the status read, then the counter
        INC     TICKS
irq1    LDA     $E7C0
        BITA    #$02            ; a key
        BEQ     irq2
        LDA     #PRC_RUN+$30    ; monitor bank 1, keyboard handshake
        STA     $E7C3
        LDA     #PRC_RUN+$10
        STA     $E7C3
        LDA     $F0F8           ; the key cell of monitor bank 1
        LDB     #PRC_RUN
        STB     $E7C3
        STA     LASTKEY
        INC     KEYS
        LBSR    mix
irq2    RTI

        INCLUDE palette.inc

ignore  RTI

        INCLUDE vectors.inc
