; ostra-asm: --base 0xE000 --size 8192
* Monitor image (both banks) for the light-pen test. It paints every colour of the palette
* red and draws the whole screen, so that the window is red but for the light-pen cross,
* then runs the device choice of the file ROM (internal ROM bank 3, lightpen_fichier.asm)
* with bit 7 of 0x6074 clear, which picks the light pen, and waits with interrupts masked.
        ORG     $E800
reset   ORCC    #$50
        LDS     #$9F00
        CLR     $E7DB           ; palette pointer to colour 0
        LDB     #16
colour  LDA     #$0F            ; green 0, red 15
        STA     $E7DA
        CLR     $E7DA           ; blue 0
        DECB
        BNE     colour
        LDA     #$04            ; internal ROM, colour half at 0x4000
        STA     $E7C3
        BSR     paint
        LDA     #$05            ; internal ROM, point half at 0x4000
        STA     $E7C3
        BSR     paint
        CLR     $6074           ; bit 7 clear: the light pen
        STA     $0003           ; internal ROM bank 3 in the cartridge space
        JMP     $3159

paint   LDX     #$4000          ; the whole half, each byte drawn
paint1  STA     ,X+
        CMPX    #$5F40
        BNE     paint1
        RTS

        ORG     $E900
idle    BRA     idle            ; where the file ROM's choice returns

        ORG     $FFFE
        FDB     reset
