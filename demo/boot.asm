* The boot sector of ostra-demo.sap, track 0 sector 1. The firmware reads it to BOOTSECT and
* calls it past its signature; it maps RAM bank PROGBANK into the cartridge space, writable,
* reads the game into it from track PROGTRACK sector 1 on, sector after sector, until the
* game's length (PROGLEN, in its first sector) is in, and jumps to the game's entry CARTRUN,
* where ROM bank 2 has the same game. When the game returns, the firmware puts the cartridge
* space back.

        INCLUDE ../firmware/ostra.inc
        INCLUDE to8.inc
        INCLUDE layout.inc

        ORG     BOOTSECT
        FCC     "OSTRA"
        LDA     #$60+PROGBANK   ; RAM, writable, bank PROGBANK
        STA     CARTSP
        LDX     #$0000
        LDD     #PROGTRACK*256+1
load@   PSHS    D
        JSR     RDSECT          ; A: the status, carry set on failure
        PULS    D               ; (the carry stays)
        BCS     fail@
        LEAX    256,X
        CMPX    PROGLEN
        BHS     run@
        INCB                    ; the next sector, then the next track
        CMPB    #16
        BLS     load@
        LDB     #1
        INCA
        BRA     load@
run@    JMP     CARTRUN
fail@   LDX     #msg@
        JSR     PUTS
        JMP     GETKEY          ; then back to the start screen
msg@    FCC     "Erreur de lecture du jeu."
        FCB     C_RETURN,C_RETURN
        FCN     "Appuyez sur une touche."
