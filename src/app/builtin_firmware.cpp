// Loading the built-in firmware into the ROM and monitor banks.
#include "app/builtin_firmware.h"

#include "core/rom_images.h"

namespace ostra {

void load_builtin_firmware() {
    for (int i = 0; i < ROM_IMAGES; i++) {
        const FirmwareImage &image = builtin_firmware_images[i];
        store_rom_image(rom_images[i], image.bytes, image.size);
    }
}

}  // namespace ostra
