// The table of the six ROM images and the store of an image into its bank.
#include "core/rom_images.h"

#include <algorithm>

namespace ostra {

const RomImage rom_images[ROM_IMAGES] = {
    {"b512_b0.rom", &ROM[0], BANK_CELLS},
    {"b512_b1.rom", &ROM[1], BANK_CELLS},
    {"basic1.rom", &ROM[2], BANK_CELLS},
    {"fichier.rom", &ROM[3], BANK_CELLS},
    {"to8mon1.rom", &MON[0], MON_CELLS},
    {"to8mon2.rom", &MON[1], MON_CELLS},
};

void store_rom_image(const RomImage &rom, const uint8_t *bytes, size_t count) {
    cell *bank = *rom.bank;
    const size_t kept = std::min(count, static_cast<size_t>(rom.length));
    for (size_t i = 0; i < kept; i++) bank[i] = bytes[i];
    std::fill(bank + kept, bank + rom.length, 0xFFu);
}

}  // namespace ostra
