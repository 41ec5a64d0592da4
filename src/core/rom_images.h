// The six ROM images of the TO8: the file each is read from, the bank it fills and its
// length, and how an image's bytes go into its bank (the same for files and for the
// built-in firmware).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/memory.h"

namespace ostra {

struct RomImage {
    const char *file;  // its name in the ROM folder (bios/)
    cell **bank;
    int length;        // cells
};

// The four ROM banks of the cartridge space, then the two monitor banks, in loading order.
constexpr int ROM_IMAGES = 6;
extern const RomImage rom_images[ROM_IMAGES];

// The first `count` bytes into the bank from cell 0; the cells past a short image read 0xFF,
// bytes past the bank's length are left out.
void store_rom_image(const RomImage &rom, const uint8_t *bytes, size_t count);

}  // namespace ostra
