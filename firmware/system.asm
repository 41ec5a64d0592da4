; ostra-asm: --base 0xE000 --size 8192
* Ostra's firmware, monitor banks 0 and 1 (to8mon1.rom, to8mon2.rom: the same bytes in both):
* the TO8's interface at the TO8's addresses, and the code that serves it.
*
* Fixed addresses: the disk controller's entries at $E004-$E028, the monitor's at
* $E800-$E835 and $EC00-$EC0C, Ostra's own at $EC10-$EC18 and its information block at
* FWINFO, the model byte at $FFF0 and the vectors; each entry is a JMP to the routine named
* for what it does, and an entry the firmware does not serve goes to notserved ($E000),
* which answers carry set. Then the sites the emulator serves (hardware.inc): start-up plants
* its hook bytes there, and they are already in place here, so that the patches change
* nothing: the disk sites at $E0FE, $E177, $E3A7, the cassette at $FA59, the palette step at
* $FCF4, the pointer at $F429, and the keyboard routine's cells from $F0A5 to $F2DA. Code
* fills the gaps between them; each gap ends with an RMB up to the next fixed address, which
* fails the assembly when the code above has grown past it. $E7C0-$E7FF hold the copies of
* the I/O registers: nothing is assembled there.

        INCLUDE hardware.inc
        INCLUDE ostra.inc
        SETDP   $9F             ; no direct page: the firmware serves programs with any DP

* The entries of ROM bank 0 (menu.asm) that the monitor goes to.
ENTRYCOLD EQU   $21             ; the start screen after a cold reset: a medium starts
ENTRYMENU EQU   $24             ; the start screen
ENTRYBOOT EQU   $27             ; the boot of drive 0, then the start screen
ROM_MENU EQU    0               ; the start screen's ROM bank

        ORG     $E000
notserved ORCC  #$01            ; an entry the firmware does not serve: carry set
        RTS
        FCB     $12             ; (NOP)
        JMP     dkco            ; $E004 DKCONT
        JMP     dkboot          ; $E007 DKBOOT
        JMP     dkfmt           ; $E00A DKFMT
        JMP     lecfa           ; $E00D LECFA
        JMP     recfi           ; $E010 RECFI
        JMP     notserved       ; $E013 RECUP
        JMP     notserved       ; $E016 ECRSE
        JMP     notserved       ; $E019 ALLOD
        JMP     notserved       ; $E01C ALLOB
        JMP     majcl           ; $E01F MAJCL
        JMP     notserved       ; $E022 FINTR
        JMP     notserved       ; $E025 QDD
        JMP     notserved       ; $E028 QDDSYS
        INCLUDE disk.inc
        RMB     DKINIT-*

* Served by the emulator: the disk controller's reset.
        FCB     HOOK
        RTS
        RMB     DKWRITE-*

* Served by the emulator: the write of the request block's sector.
        FCB     HOOK
        RTS
        INCLUDE devices.inc
        RMB     DKREAD-*

* Served by the emulator: the read of the request block's sector.
        FCB     HOOK
        RTS
        INCLUDE graphics.inc
        INCLUDE dos.inc
        RMB     $E7C0-*

* $E7C0-$E7FF: the I/O registers' copies.
        ORG     $E800
        JMP     initc           ; $E800 INITC
        JMP     rdputc          ; $E803 PUTC
        JMP     rdgetc          ; $E806 GETC
        JMP     ktst            ; $E809 KTST
        JMP     rddraw          ; $E80C DRAW
        JMP     rdplot          ; $E80F PLOT
        JMP     notserved       ; $E812 RSCO
        JMP     K7OP            ; $E815 K7CO: the cassette, served by the emulator
        JMP     rdgetl          ; $E818 GETL
        JMP     rdlpin          ; $E81B LPIN
        JMP     note            ; $E81E NOTE
        JMP     rdgetp          ; $E821 GETP
        JMP     rdgets          ; $E824 GETS
        JMP     joys            ; $E827 JOYS
        JMP     dkco            ; $E82A DKCO
        JMP     menu            ; $E82D MENU
        JMP     kbin            ; $E830 KBIN
        JMP     chpl            ; $E833 CHPL
* $E836 BDTAB: the MC6850's divisors for 110, 300, 600, 1200, 2400 and 4800 bauds (data;
* the firmware serves no serial line).
        FDB     9091,3333,1667,833,417,208
* The entries that go through the indirection words (a program may put its routine there).
rdputc  JMP     [RD.PUTC]
rdgetc  JMP     [RD.GETC]
rddraw  JMP     [RD.DRAW]
rdplot  JMP     [RD.PLOT]
rdgetl  JMP     [RD.GETL]
rdlpin  JMP     [RD.LPIN]
rdgetp  JMP     [RD.GETP]
rdgets  JMP     [RD.GETS]
        INCLUDE reset.inc
        RMB     $EC00-*

        JMP     setp            ; $EC00 SETP
        JMP     coms            ; $EC03 COMS
        JMP     gepe            ; $EC06 GEPE
        JMP     pein            ; $EC09 PEIN
        JMP     notserved       ; $EC0C EXTRA
        FCB     $12
* Ostra's own entries.
        JMP     keydown         ; $EC10 KEYDOWN
        JMP     puts            ; $EC13 PUTS
        JMP     getline         ; $EC16 GETLINE
        JMP     launch          ; $EC19 LAUNCH
        JMP     callx           ; $EC1C CALLX
        JMP     swimon          ; $EC1F SWIMON
        RMB     FWINFO-*
        FDB     vertext,extras,cursor,intend
        INCLUDE font.inc
        RMB     KBDCELLS-*

* Monitor bank 1, written by start-up: the keyboard routine's entry, a jump to its body.
        JMP     KBDBODY
        RMB     KBDBODY-*

* B = the key code, A = the Control state, from the cells the emulator writes in monitor
* bank 1 (which the caller maps).
        BSR     keycell
        TFR     A,B
        BSR     ctrlcell
        RTS
        RMB     KEYCELL-*
keycell LDA     #0              ; operand: the key code
        RTS
        RMB     CTRLCELL-*
ctrlcell LDA    #0              ; operand: 1 while Control is held
        RTS
        INCLUDE keymap.inc
        RMB     KBDSTUBS-*

* Monitor bank 1, single bytes that start-up writes over the keyboard routine; the firmware
* never runs them.
        FCB     $2D             ; $F24F: BLT
        RMB     $F277-*
        FCB     $26             ; $F277: BNE
        RMB     $F287-*
        FCB     $5F             ; $F287: CLRB
        RMB     $F292-*
        FCB     $21             ; $F292: BRN
        RMB     $F2DA-*
        FCB     $2A             ; $F2DA: BPL
vertext FCC     "0.2"
        FCB     0
        RMB     PTRMON-*

* Served by the emulator: the pointer's position into LP.Y and LP.X.
        FCB     HOOK
        RTS
        INCLUDE screen.inc
        INCLUDE draw.inc
        RMB     K7OP-*

* Served by the emulator: the cassette operation K7.OPC.
        FCB     HOOK
        RTS
        INCLUDE escape.inc
        RMB     PALSTEP-*

* Served by the emulator: the ANDB direct whose opcode HOOK replaces, then the palette
* pointer one step on (the byte at PALDATA written back to it).
        FCB     HOOK,$FF
        RTS
        INCLUDE keyboard.inc
        RMB     $FFF0-*

        FCB     3               ; $FFF0: the model, a TO8
        FCB     0
* The vectors.
        FDB     $7000           ; SWI3: into RAM at $7000
        FDB     $6800           ; SWI2: into RAM at $6800
        FDB     firqvec         ; FIRQ: [FIRQPT]
        FDB     irqvec          ; IRQ: [IRQPT]
        FDB     swivec          ; SWI: [SWI1]
        FDB     intend          ; NMI
        FDB     reset           ; RESET
