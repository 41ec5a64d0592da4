; ostra-asm: --base 0xE000 --size 8192
* Ostra's firmware, the system bank: the image of both monitor banks (to8mon1.rom and
* to8mon2.rom hold the same bytes, so that a switch of port C bit 4 never pulls the code
* away). The entry points, the information block, the hook sites and the vectors sit at fixed
* addresses; the code between them is laid out in the gaps, each gap closed by an RMB up to
* the next fixed address, which fails the assembly if the code above has grown past it.
*
* The hook sites already hold the bytes that start-up writes there, so the patches change
* nothing: the emulator serves the disk and cassette entry points (the opcode HOOK followed by
* RTS), steps the palette pointer at PALSTEP, gives the pointer position at PTRMON, and writes
* the key code and the Control state into the operands at KEYCELL and CTRLCELL.
* $E7C0-$E7FF hold the copies of the I/O registers: nothing is assembled there.

        INCLUDE hardware.inc
        INCLUDE ostra.inc
        INCLUDE system_ram.inc

* Entry points, called by programs through ostra.inc.
        ORG     $E000
        JMP     putc            ; PUTC
        JMP     puts            ; PUTS
        JMP     getkey          ; GETKEY
        JMP     pollkey         ; POLLKEY
        JMP     getline         ; GETLINE
        JMP     rdsect          ; RDSECT
        JMP     wrsect          ; WRSECT
        JMP     k7byte          ; K7BYTE
        JMP     setmode         ; SETMODE
        JMP     setpal          ; SETPAL
        JMP     rdpal           ; RDPAL
        JMP     setcol          ; SETCOL
        JMP     locate          ; LOCATE
        JMP     cls             ; CLS
        JMP     puthex          ; PUTHEX
        JMP     puthex4         ; PUTHEX4
        JMP     glyph           ; GLYPH
        JMP     wait            ; WAIT
        JMP     keydown         ; KEYDOWN
        JMP     ptrsel          ; PTRSEL
        JMP     ptrpos          ; PTRPOS
        JMP     boot            ; BOOT
        JMP     runcart         ; RUNCART
        JMP     loadk7          ; LOADK7
        JMP     rundemo         ; RUNDEMO
        JMP     menu            ; MENU
        RMB     FWINFO-*
        FDB     vertext,font,accents
        INCLUDE startup.inc
        RMB     DKINIT-*

* Monitor bank 0, served by the emulator: disk controller reset.
        FCB     HOOK
        RTS
        INCLUDE editor.inc
        RMB     DKWRITE-*

* Monitor bank 0, served by the emulator: sector write (the request block at $6049).
        FCB     HOOK
        RTS
        INCLUDE media.inc
        RMB     DKREAD-*

* Monitor bank 0, served by the emulator: sector read.
        FCB     HOOK
        RTS
        INCLUDE font.inc
        INCLUDE menu.inc
        RMB     $E7C0-*

* $E7C0-$E7FF: the I/O registers' copies.
        ORG     $E800
        INCLUDE monitor.inc
        INCLUDE messages.inc
        RMB     KBDCELLS-*

* Monitor bank 1, written by start-up: the keyboard routine's entry, a jump to its body.
        JMP     KBDBODY
        INCLUDE keyring.inc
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
        INCLUDE devices.inc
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
        INCLUDE keymap.inc
        RMB     PTRMON-*

* Monitor bank 1, served by the emulator: the pointer position into PTRY and PTRX.
        FCB     HOOK
        RTS
        INCLUDE keyboard.inc
        INCLUDE screen.inc
        RMB     K7OP-*

* Monitor bank 0, served by the emulator: cassette operation K7CODE.
        FCB     HOOK
        RTS
        RMB     PALSTEP-*

* Monitor bank 0, served by the emulator: the ANDB direct whose opcode HOOK replaces, then
* the palette pointer one step on (the byte at PALDATA written back to it).
palstep FCB     HOOK,$FF
        RTS
        RMB     $FFF2-*

* The vectors.
        FDB     ignore          ; SWI3
        FDB     ignore          ; SWI2
        FDB     ignore          ; FIRQ
        FDB     irq             ; IRQ: the 50 Hz timer and the keyboard
        FDB     swi             ; SWI: into the monitor, registers kept
        FDB     ignore          ; NMI
        FDB     reset           ; RESET
