* The boot sector of ostra-demo.sap, track 0 sector 1, in Ostra's own form: the firmware
* reads it to BOOTSECT and calls it past its signature (DP = $60). It maps RAM bank PROGBANK
* into the cartridge space, writable, reads the game into it with DKCO from track PROGTRACK
* sector 1 on, sector after sector, until the game's length (PROGLEN, in its first sector)
* is in, and jumps to the game's entry CARTRUN, where ROM bank 2 has the same game. When the
* game returns, the firmware puts the cartridge space back.

        INCLUDE ../firmware/ostra.inc
        INCLUDE to8.inc
        INCLUDE layout.inc

        ORG     BOOTSECT
        FCC     "OSTRA"
        LDA     #$60+PROGBANK   ; RAM, writable, bank PROGBANK
        STA     CARTSP
        LDX     #$0000
        STX     DK.BUF
        LDD     #PROGTRACK
        STD     DK.TRK
        LDD     #$0201          ; read, from sector 1
        STA     DK.OPC
load@   STB     DK.SEC
        JSR     DKCO            ; the status in DK.STA, carry set on failure
        BCS     fail@
        LDX     DK.BUF
        LEAX    256,X
        STX     DK.BUF
        CMPX    >PROGLEN        ; (DP is $60: the address in full)
        BHS     run@
        LDB     DK.SEC          ; the next sector, then the next track
        INCB
        CMPB    #16
        BLS     load@
        INC     DK.TRK+1
        LDB     #1
        BRA     load@
run@    JMP     >CARTRUN
fail@   LDX     #msg@
        JSR     PUTS
wait@   JSR     GETC            ; a key, then back to the start screen
        BCC     wait@
        RTS
msg@    FCC     "Erreur de lecture du jeu."
        FCB     C_RETURN,C_DOWN,C_RETURN,C_DOWN
        FCN     "Appuyez sur une touche."
