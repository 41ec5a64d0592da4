; ostra-asm: --base 0xE000 --size 8192
* A processor-bound monitor image for the headless benchmark: the MC6846's timer interrupt on
* (every second frame, counted), and a main loop that never waits for the beam: a bitwise CRC-16
* over 256 bytes of ROM, a sum of products, a block copy, subroutine calls that push and pull,
* and its running results drawn into video memory.
CRC     EQU     $6100           ; running CRC-16
SUM     EQU     $6102           ; sum of products
TICKS   EQU     $6104           ; timer interrupts taken
ROUNDS  EQU     $6106           ; rounds of the loop
SCREEN  EQU     $4000

        ORG     $E800
reset   ORCC    #$50
        LDS     #$9F00
        LDD     #2*19968-1      ; timer latch: an interrupt every second frame
        STD     $E7C6
        LDA     #$42            ; continuous, E clock, interrupt on
        STA     $E7C5
        LDD     #$FFFF
        STD     CRC
        LDD     #0
        STD     SUM
        STD     TICKS
        STD     ROUNDS
        ANDCC   #$EF

loop    LDX     #$0000          ; CRC-16, reversed polynomial $8408, bit by bit
        LDD     CRC
crc     EORB    ,X+
        LDY     #8
crcbit  LSRA
        RORB
        BCC     crcnext
        EORA    #$84
        EORB    #$08
crcnext LEAY    -1,Y
        BNE     crcbit
        CMPX    #$0100
        BNE     crc
        STD     CRC
        LDX     #$0000          ; sum of 32 products
        LDU     #0
mult    LDA     ,X+
        LDB     #$5B
        MUL
        LEAU    D,U
        CMPX    #$0020
        BNE     mult
        STU     SUM
        LDX     #$0000          ; block copy of 128 bytes into RAM
        LDY     #$8000
copy    LDD     ,X++
        STD     ,Y++
        CMPX    #$0080
        BNE     copy
        LDB     #8              ; subroutine calls
calls   BSR     sub
        DECB
        BNE     calls
        LDD     ROUNDS          ; the results on screen
        ADDD    #1
        STD     ROUNDS
        LDX     #SCREEN
        LDD     CRC
        STD     ,X++
        LDD     SUM
        STD     ,X++
        LDD     ROUNDS
        STD     ,X++
        LDD     TICKS
        STD     ,X
        BRA     loop

sub     PSHS    A,B,X,Y,U
        LDX     #SUM
        LDD     ,X
        ADDD    #3
        STD     ,X
        PULS    A,B,X,Y,U,PC

irq     TST     $E7C0           ; the timer's flag acknowledged: the status, then the counter
        TST     $E7C6
        LDD     TICKS
        ADDD    #1
        STD     TICKS
ignore  RTI

        INCLUDE vectors.inc
