; ostra-asm: --base 0xE000 --size 8192
; Buzzer tone: bit 3 of 0xE7C1 toggled every 2000 cycles, a square wave of 4000 cycles,
; 249.6 Hz at the TO8's 998400 Hz clock. Bit 1 stays set so that no write is a keyboard
; handshake.

        ORG     $E800
start   ORCC    #$50            ; interrupts masked: nothing stretches the loop
        LDA     #$0A
tone    STA     $E7C1           ; 5 cycles
        EORA    #$08            ; 2
        LDX     #248            ; 3
delay   LEAX    -1,X            ; 5
        BNE     delay           ; 3: 248 x 8 = 1984
        BRN     tone            ; 3
        BRA     tone            ; 3: 5 + 2 + 3 + 1984 + 3 + 3 = 2000

        ORG     $FFFE
        FDB     start
