; ostra-asm: --base 0xE000 --size 8192
* A monitor image that works the floppy and the cassette through the monitor's own entry points,
* as TO8 software calls them (start-up plants the emulator's hooks there):
*   controller reset; track 1 sector 3 of face 0 read into video memory at $4000; its first
*   byte complemented on screen; the 256 bytes written back as track 2 sector 5; then 20 bytes
*   read from the cassette into $6200. Each disk call leaves its status at $6100+n and the CC
*   it returned with at $6110+n; the cassette reads OR their CCs into $6113. $AA at $61FF: done.
        INCLUDE monitor.inc
STATUS  EQU     $6100
FLAGS   EQU     $6110
TAPE    EQU     $6200
DONE    EQU     $61FF
SCREEN  EQU     $4000

        ORG     $F000
reset   ORCC    #$50            ; no interrupts
        LDS     #$8000
        JSR     DKINIT
        TFR     CC,B
        STB     FLAGS
        LDA     DKSTAT
        STA     STATUS

        CLR     DKDRV
        LDA     #1
        STA     DKTRK
        LDA     #3
        STA     DKSEC
        LDD     #SCREEN
        STD     DKBUF
        JSR     DKREAD
        TFR     CC,B
        STB     FLAGS+1
        LDA     DKSTAT
        STA     STATUS+1

        COM     SCREEN
        LDA     #2
        STA     DKTRK
        LDA     #5
        STA     DKSEC
        JSR     DKWRITE
        TFR     CC,B
        STB     FLAGS+2
        LDA     DKSTAT
        STA     STATUS+2

        LDA     #2
        STA     K7CODE
        LDX     #TAPE
tape    JSR     K7OP
        TFR     CC,A
        ORA     FLAGS+3
        STA     FLAGS+3
        STB     ,X+
        CMPX    #TAPE+20
        BNE     tape

        LDA     #$AA
        STA     DONE
idle    BRA     idle

        ORG     $FFFE
        FDB     reset
