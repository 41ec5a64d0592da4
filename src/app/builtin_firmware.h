// Ostra's own firmware: the six ROM images assembled from firmware/ at build time and built
// into the program, so that it starts and works with no TO8 ROM images at hand.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ostra {

struct FirmwareImage {
    const char *file;  // the ROM image it stands in for, e.g. "b512_b0.rom"
    const uint8_t *bytes;
    size_t size;
};

// The images in the order of rom_images (core/rom_images.h): ROM banks 0-3, monitor banks 0-1.
constexpr int BUILTIN_FIRMWARE_IMAGES = 6;
extern const FirmwareImage builtin_firmware_images[BUILTIN_FIRMWARE_IMAGES];

// Fills the ROM and monitor banks with the built-in images exactly as load_rom_images fills
// them from the files of bios/; start-up then patches them as it patches those.
void load_builtin_firmware();

}  // namespace ostra
