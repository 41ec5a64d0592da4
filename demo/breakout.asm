; ostra-asm: --base 0x0000 --size 16384
* Casse-briques, the demo of Ostra's firmware: a breakout game for the TO8, written against
* the monitor's entry points and variables (../firmware/ostra.inc: GETC, SETP, PTGENE, TIMEPT,
* KBIN, and Ostra's KEYDOWN) and a few of the TO8's registers (to8.inc). The paddle goes with
* the arrow keys or joystick 0; Space or the joystick's button serves; P pauses; Q on the
* title, or Q twice during play (the pause, then its answer), goes back to the firmware.
*
* The same bytes, assembled at $0000 (layout.inc), are ROM bank 2 of Ostra's firmware, which
* the start screen's "5" runs, and the program of the boot disk ostra-demo.sap (boot.asm).
*
* The screen is the 16-colour bitmap (bitmap.inc) with texts in the firmware's font
* (text.inc); the game's time is a tick of its own, a timer interrupt every frame through the
* monitor's TIMEPT, and the time each tick leaves over plays square waves on the 6-bit sound
* converter (sound.inc). Files: vars.inc the
* variables, colours.inc the palette and its effects, input.inc the keys and the joystick,
* field.inc the bricks, the paddle and the ball, screens.inc the title, a game and its end.

        INCLUDE ../firmware/ostra.inc
        INCLUDE to8.inc
        INCLUDE layout.inc
        INCLUDE vars.inc

        ORG     $0000
        FCC     "OSTRA"         ; the signature the firmware looks for
        BRA     main            ; CARTRUN, where the firmware and the boot sector call it
        FDB     PROGEND         ; PROGLEN, for the boot sector
* The header of the firmware's ROM banks: programs that restart the ROM of the cartridge
* space through it go back to the start screen.
        RMB     $001A-*
        FDB     MENU,MENU,MENU
        FCB     2

* The 16-colour mode, the ports and the clock, then the title, a game and its end, until Q
* on the title or at a pause; back in the firmware, which puts its text screen back.
main    LDA     #VARS>>8
        TFR     A,DP            ; the variables in the direct page
        LDA     #MODE16
        STA     VMODE
        LDA     #CBACK          ; the border in the background's colour, RAM bank 0 shown
        STA     VBORDER
        JSR     ports
        JSR     clockon
        LDA     TICKS+1
        STA     TICK
        LDA     #$40            ; the joystick's button up
        STA     FIREWAS
        JSR     silence
again@  JSR     title
        BCS     quit@
        JSR     play
        BCS     quit@
        JSR     gameover
        BRA     again@
quit@   JSR     portsoff
        JSR     clockoff
        RTS

* The game's clock: the MC6846 timer programmed for an interrupt every frame, and the
* monitor's user timer routine counting them in TICKS. The routine runs with DP = $E7 (the
* game's variables by their whole address) and ends through KBIN.
clockon ORCC    #$10
        LDX     #frame
        STX     TIMEPT
        LDA     #$43            ; the counter held while the latch is written
        STA     TCR
        LDX     #FRAMELATCH
        STX     TLATCH
        LDA     #$42            ; continuous, the E clock, its interrupt on
        STA     TCR
        LDA     STATUS
        ORA     #ST.TIMER
        STA     STATUS
        ANDCC   #$EF
        RTS
clockoff LDA    STATUS
        ANDA    #~ST.TIMER&$FF
        STA     STATUS
        RTS
frame   LDX     >TICKS
        LEAX    1,X
        STX     >TICKS
        JMP     KBIN

        INCLUDE bitmap.inc
        INCLUDE text.inc
        INCLUDE colours.inc
        INCLUDE sound.inc
        INCLUDE input.inc
        INCLUDE field.inc
        INCLUDE screens.inc

PROGEND EQU     *
        RMB     PROGROOM-*      ; fails the assembly when the game outgrows its track of the disk
