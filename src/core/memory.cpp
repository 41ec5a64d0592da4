// Banks, page table and the guarded processor write of the TO8's memory.
#include "core/memory.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <new>

#include "hw/cartridge.h"
#include "hw/io.h"

namespace ostra {

cell *ROM[4];
cell *RAM[32];
cell *EXT;
cell *MON[2];
PageTable memory_map;
PageFlags page_flags;
FetchPage fetch_page;

namespace {

cell *allocate(int cells, const char *failure) {
    cell *bank = new (std::nothrow) cell[cells]();  // zeroed: every run starts from the same memory
    if (!bank) {
        std::printf("%s\n", failure);
        std::exit(1);
    }
    return bank;
}

// Whether a page table entry points into a bank (at one of its four 4 KB quarters).
bool in_bank(const cell *page, const cell *bank) {
    for (int q = 0; q < 4; q++)
        if (page == bank + 0x1000 * q) return true;
    return false;
}

}  // namespace

void setup_mem(bool tell) {
    for (int i = 0; i < 4; i++) {
        if (!ROM[i]) ROM[i] = allocate(BANK_CELLS, "Failed allocated 16ko ROM");
        if (tell) std::printf("Allocated 16ko ROM Bank[%d]\n", i);
    }
    for (int i = 0; i < 32; i++) {
        if (!RAM[i]) RAM[i] = allocate(BANK_CELLS, "Failed allocated 16ko RAM2");
        if (tell) std::printf("Allocated 16ko RAM Bank[%d]\n", i);
    }
    if (!EXT) EXT = allocate(BANK_CELLS, "Failed allocated 16ko EXT");
    if (tell) std::printf("Allocated 16ko Non accessible RAM \n");
    for (int i = 0; i < BANK_CELLS; i++) EXT[i] = 0xFF;  // no cartridge
    for (int i = 0; i < 2; i++) {
        if (!MON[i]) MON[i] = allocate(MON_CELLS, "Failed allocated 8ko MON");
        if (tell) std::printf("Allocated 8ko MONITOR Bank[%d]\n", i);
    }
    reset_page_table();
}

cell *PLAIN_PAGE[16];

void find_plain_pages() {
    for (int p = 0; p < 16; p++) PLAIN_PAGE[p] = p >= 4 && p <= 13 && !IS_VRAM[p] ? MAPPER[p] : nullptr;
}

void reset_page_table() {
    map_pages(0, 4, ROM[0]);
    map_pages(4, 2, RAM[0]);
    map_pages(6, 4, RAM[1]);
    map_pages(10, 4, RAM[2]);
    map_pages(14, 2, MON[0]);
    for (int p = 0; p < 16; p++) IS_VRAM[p] = 0;
    IS_VRAM[4] = IS_VRAM[5] = -1;
    baROM = 0;
    find_plain_pages();
}

void flag_video_pages() {
    const cell *shown = RAM[displayed_bank()];
    for (int p : {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13}) IS_VRAM[p] = in_bank(MAPPER[p], shown) ? -1 : 0;
    find_plain_pages();
}

void map8(unsigned ADR, unsigned OP) {
    ADR &= 0xFFFF;
    const unsigned page = ADR >> 12;
    if (page == 0xE) {
        hardware(ADR, OP);
        return;
    }
    if (ADR <= 7 && !(GE7E6 & 0x20)) {
        // A write to 0x0000-0x0007 selects the ROM bank of the cartridge space; the value
        // written does not matter.
        baROM = ADR & 3;
        if (PRC & 0x04) {
            map_pages(0, 4, ROM[baROM]);
            flag_video_pages();
        }
        return;
    }
    // A cartridge decodes what is written to it (a T.2's page select); nothing is stored.
    if (page <= 3 && shows_cartridge(page)) {
        cartridge_write(ADR, OP);
        return;
    }
    // ROM, the cartridge, write-protected cartridge RAM and the monitor are never written.
    if (stores_writes(page)) MAPPER[page][ADR & 0xFFF] = OP & 0xFF;
}

}  // namespace ostra
