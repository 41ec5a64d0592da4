; ostra-asm: --base 0x0000 --size 16384
* Ostra's firmware, ROM bank 2 (basic1.rom): the slot of the demo that the start screen's
* entry 5 starts. A demo in this bank starts with the signature OSTRA at $0000 and is called
* at CARTRUN ($0005) with the bank in the cartridge space; the slot ships empty ($FF), and
* the entry then says that no demo is installed.
