; ostra-asm: --base 0x0000 --size 16384
* Ostra's firmware, ROM bank 0 (b512_b0.rom): the start screen and what it starts, and the
* machine-code monitor. It runs in the cartridge space, where reset, MENU and DKBOOT put it
* (the entries below); it reaches the machine through the monitor's entry points, as a
* program does. A program started from here finds this bank in the cartridge space, as a
* boot sector finds the TO8's BASIC there.

        INCLUDE hardware.inc
        INCLUDE ostra.inc
        SETDP   $9F             ; no direct page: DP is the programs'

* The start screen's own variables, and the line and sector buffers, in RAM that the TO8's
* BASIC keeps for itself ($6100-$62FF): nothing is loaded there.
        ORG     $6100
REGS    RMB     12              ; the registers at the last return: CC A B DP X Y U S
GOADDR  RMB     2               ; G: the address called; SWI: where it stopped
ADDR1   RMB     2               ; D and M: address; F: from
COUNT   RMB     2               ; D: bytes still to show; F: to
TMPW    RMB     2               ; a hexadecimal number read
NDIG    RMB     1               ; its digits
VAL     RMB     1               ; M: the byte typed
LINECNT RMB     1               ; D: the bytes on the line
AUTO    RMB     1               ; non-zero: the start screen starts a medium by itself
GETBYTE RMB     2               ; the loader: the routine that gives the file's next byte
RECLEN  RMB     2               ; a block of the file: its length ...
RECADR  RMB     2               ; ... and address
EXEC    RMB     2               ; the run address
K7SUM   RMB     1               ; the cassette: the block's check sum so far ...
K7LEFT  RMB     1               ; ... its bytes still to read
K7INBLK RMB     1               ; non-zero inside a block
NFILES  RMB     1               ; the disk's machine-code files listed
SAWBASIC RMB    1               ; a BASIC file seen
CHOSEN  RMB     1               ; the file chosen (0 the first)
FBLOCK  RMB     1               ; the disk file: its block ...
FNEXT   RMB     1               ; ... the table's entry for it (the next, or $C1-$C8)
FSECT   RMB     1               ; ... the sector of the block to read next
FNSEC   RMB     1               ; ... the sectors in the block
FLASTB  RMB     2               ; ... the bytes of its last sector
FLEFT   RMB     1               ; ... the bytes of the sector still to take
FPOS    RMB     2               ; ... and where the next one is
LINEBUF EQU     $6180           ; the monitor's command line
LINELEN EQU     36              ; room on the line after the prompt
SECBUF  EQU     $6200           ; a sector: the boot sector, the directory, a file's
USERRAM EQU     $6300           ; the first byte a program may be loaded to

* The header that every internal ROM bank carries: the entries programs restart the ROM of
* the cartridge space through lead back to the start screen; the bank's number; then the
* entries of this bank that the monitor goes to.
        ORG     $0000
        FCC     "Ostra"
        FCB     4
        RMB     $001A-*
        FDB     MENU,MENU,MENU  ; $001A, ROMWARM, ROMCOLD
        FCB     0               ; ROMBANK
        JMP     coldstart       ; $0021: after a cold reset
        JMP     start           ; $0024: the start screen
        JMP     bootentry       ; $0027: DKBOOT
        JMP     monswi          ; $002A: an SWI of a program that the monitor's G called

        INCLUDE start.inc
        INCLUDE loaders.inc
        INCLUDE monitor.inc
        INCLUDE messages.inc
