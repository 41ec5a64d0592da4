; ostra-asm: --base 0x0000 --size 16384
* File ROM image (internal ROM bank 3) for the light-pen test: the pointer device choice at
* 0x3159, where start-up plants the hook over the LDX, then back to the monitor's idle loop.
        ORG     $3159
        LDX     #$0000
        JMP     $E900
