; ostra-asm: --base 0x0000 --size 16384
* Ostra's firmware, ROM bank 1 (b512_b1.rom): free, but for the header every internal ROM bank
* carries (hardware.inc), whose entries lead back to the start screen.
        INCLUDE hardware.inc
        INCLUDE ostra.inc
        ORG     $001A
        FDB     MENU,MENU,MENU  ; $001A, ROMWARM, ROMCOLD
        FCB     1               ; ROMBANK
