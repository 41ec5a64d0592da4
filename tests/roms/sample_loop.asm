; ostra-asm: --base 0xE000 --size 8192
* The smallest monitor image: the reset vector points at a loop that branches to itself.
        ORG     $E000
reset   BRA     reset

        ORG     $FFFE
        FDB     reset
