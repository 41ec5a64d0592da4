; ostra-asm: --base 0xE000 --size 8192
* Monitor image for the menu and debugger tests. It shows, in the 16-colour bitmap mode with a
* known palette, what the menus change, as colour bytes of video memory (each byte's two
* nibbles are seen as two colours of its screen position):
*   positions   0-255  track 0 sector 1 of face 0, read again every frame
*   positions 280-319  cassette bytes 1 to 40, each at position 279 + its value
*   positions 320-359  the first 40 bytes of the cartridge space (the cartridge is selected)
*   position  360      frames seen without a timer interrupt in the last run (the MC6846's
*                      timer interrupts every second frame: 1)
*   position  361      frame counter
*   position  362      resets seen (this program starts counting at 1)
*   position  363      $60FF as found at reset: 00 after a cold reset, 5A after a soft one
*   position  364      cassette bytes read, all passes of the tape together
*   positions 365-366  frame counter, 16 bits, high byte first
        INCLUDE monitor.inc
WARM    EQU     $60FF           ; cleared by a cold reset only
IRQSEEN EQU     $6180           ; set by the interrupt handler
RUN     EQU     $6181           ; frames since the last timer interrupt
LAST    EQU     $6182
BOOTS   EQU     $6183
K7COUNT EQU     $6184
WARMSEEN EQU    $6185
MAGIC   EQU     $6186           ; $A5 once the counters above are set up
FRAMES  EQU     $6187           ; 16-bit frame counter
SCREEN  EQU     $4000
TAPE    EQU     SCREEN+279
CART    EQU     SCREEN+320
STATUS  EQU     SCREEN+360

        ORG     $E800
reset   ORCC    #$50
        LDS     #$9F00
        LDA     MAGIC           ; power-on RAM holds anything: counters start at 0
        CMPA    #$A5
        BEQ     counters
        CLR     BOOTS
        CLR     K7COUNT
        LDA     #$A5
        STA     MAGIC
counters INC    BOOTS
        LDA     WARM
        STA     WARMSEEN
        LDA     #$5A
        STA     WARM
        CLR     IRQSEEN
        CLR     RUN
        CLR     LAST
        LDD     #0
        STD     FRAMES
        JSR     setpal          ; the 16 colours
        LDA     #$7B            ; 16-colour bitmap
        STA     $E7DC
        CLR     $E7C3           ; colour half at $4000, the cartridge in the cartridge space
        LDX     #SCREEN
blank   CLR     ,X+
        CMPX    #SCREEN+400
        BNE     blank
        LDD     #2*19968-1      ; timer latch: an interrupt every second frame
        STD     $E7C6
        LDA     #$42            ; continuous, E clock, interrupt on
        STA     $E7C5
        JSR     DKINIT
        ANDCC   #$EF

loop    JSR     frame
        LDA     IRQSEEN
        BEQ     quiet
        CLR     IRQSEEN
        LDA     RUN
        BEQ     counted
        STA     LAST
        CLR     RUN
        BRA     counted
quiet   LDA     RUN
        INCA
        BEQ     counted         ; stays at $FF
        STA     RUN
counted INC     STATUS+1
        LDD     FRAMES
        ADDD    #1
        STD     FRAMES
        STD     STATUS+5

        CLR     DKDRV
        CLR     DKTRK
        LDA     #1
        STA     DKSEC
        LDD     #SCREEN
        STD     DKBUF
        JSR     DKREAD

        LDA     #2
        STA     K7CODE
        CLRB                    ; stays 0 without a cassette
        JSR     K7OP
        TSTB
        BEQ     cart
        CMPB    #40
        BHI     cart            ; $FF past the end of the tape
        LDX     #TAPE
        ABX
        STB     ,X
        INC     K7COUNT

cart    LDX     #$0000
        LDU     #CART
copy    LDA     ,X+
        STA     ,U+
        CMPX    #40
        BNE     copy

        LDA     LAST
        STA     STATUS
        LDA     BOOTS
        STA     STATUS+2
        LDA     WARMSEEN
        STA     STATUS+3
        LDA     K7COUNT
        STA     STATUS+4
        LBRA    loop

        INCLUDE palette.inc

irq     TST     $E7C0           ; the timer's flag acknowledged: the status, then the counter
        TST     $E7C6
        INC     IRQSEEN
ignore  RTI

* Once a frame, at its fixed address.
        ORG     $F000
        INCLUDE frame.inc

        INCLUDE vectors.inc
