; ostra-asm: --base 0x0000 --size 16384
* Ostra's firmware, ROM bank 3 (fichier.rom): the pointer and display routines that the
* emulator serves, at the addresses where start-up plants its hooks, and the display patch
* bytes start-up writes (already in place here, so the patches change nothing). The system
* bank maps this bank to call PTRCHOOSE when a program asks for the other pointing device
* (GETL, LPIN, GEPE, PEIN); a program that maps this bank in the cartridge space may call any
* of them.
        INCLUDE hardware.inc
        INCLUDE ostra.inc

* The header every internal ROM bank carries: its entries lead back to the start screen.
        ORG     $001A
        FDB     MENU,MENU,MENU  ; $001A, ROMWARM, ROMCOLD
        FCB     3               ; ROMBANK

* The light-pen patch: BRN, a two-byte instruction that never branches.
        ORG     $2E6C
        FCB     $21,$00

* PTRCHOOSE: the mouse when bit 7 of CONFIG is set, else the light pen. The emulator's hook
* takes the place of the opcode of the LDX immediate that follows.
        ORG     PTRCHOOSE
        FCB     HOOK
        FDB     $0000
        RTS

* PTRREGS: X = pointer column, Y = pointer line (halved as the display mode asks).
        ORG     PTRREGS
        FCB     HOOK
        RTS

* The recoloured 40-column mode off: the hook, in the place of a TST extended.
        ORG     $3579
        FCB     HOOK
        FDB     CONFIG
        RTS

* The recoloured 40-column mode on: the hook, in the place of an LDA immediate.
        ORG     $3685
        FCB     HOOK,$00
        RTS

* The display patches: a JMP to $3910 (an RTS here) and four NOPs.
        ORG     $38EB
        JMP     $3910
        ORG     $3910
        RTS
        ORG     $395F
        NOP
        NOP
        ORG     $396F
        NOP
        NOP

* The same as PTRREGS.
        ORG     $3F96
        FCB     HOOK
        RTS
