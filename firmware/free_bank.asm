; ostra-asm: --base 0x0000 --size 16384
* Ostra's firmware, ROM banks 0 and 1 (b512_b0.rom, b512_b1.rom): free. The firmware lives in
* the monitor banks; these banks read $FF and carry no signature, so nothing starts from them.
