// The built-in firmware as start-up takes it: the six images embedded in the program are the
// files ostra-asm assembled, they fill the banks as the same files would from bios/, and
// start-up's patches find every hook site already laid out.
#include <filesystem>
#include <vector>

#include "app/builtin_firmware.h"
#include "app/startup.h"
#include "asm/assembler.h"
#include "core/hooks.h"
#include "core/machine.h"
#include "core/rom_images.h"
#include "hw/keyboard.h"
#include "hw/pointer.h"
#include "hw/video.h"
#include "machine.h"

namespace ostra::test {
namespace {

std::vector<std::vector<cell>> banks() {
    std::vector<std::vector<cell>> all;
    for (const RomImage &rom : rom_images) all.emplace_back(*rom.bank, *rom.bank + rom.length);
    return all;
}

TEST_F(MachineTest, BuiltinImagesAreTheAssembledFiles) {
    for (int i = 0; i < ROM_IMAGES; i++) {
        const FirmwareImage &image = builtin_firmware_images[i];
        SCOPED_TRACE(rom_images[i].file);
        EXPECT_STREQ(image.file, rom_images[i].file);
        EXPECT_EQ(image.size, size_t(rom_images[i].length));
        const std::vector<uint8_t> file = read_file(std::string(OSTRA_FIRMWARE_DIR) + "/" + image.file);
        EXPECT_TRUE(file == std::vector<uint8_t>(image.bytes, image.bytes + image.size));
    }
}

// The same images as files in bios/ give the same banks.
TEST_F(MachineTest, BuiltinFirmwareFillsTheBanksAsItsFilesWould) {
    const std::string dir = temp_dir();
    std::filesystem::create_directory(dir + "/bios");
    for (const FirmwareImage &image : builtin_firmware_images)
        write_file(dir + "/bios/" + image.file, std::vector<uint8_t>(image.bytes, image.bytes + image.size));
    const auto old_dir = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const bool loaded = load_rom_images();
    std::filesystem::current_path(old_dir);
    ASSERT_TRUE(loaded);
    const auto from_files = banks();

    reset_machine();
    load_builtin_firmware();
    EXPECT_TRUE(banks() == from_files);
    EXPECT_EQ(load8(0xFFFE) << 8 | load8(0xFFFF), 0xFFFF & ((MON[0][0x1FFE] << 8) | MON[0][0x1FFF]));
    EXPECT_TRUE(std::equal(MON[0], MON[0] + MON_CELLS, MON[1])) << "both monitor banks hold the system bank";
}

// Every byte that start-up writes over the ROM images (hooks, keyboard routine, display and
// pointer patches) is already in place in the firmware.
TEST_F(MachineTest, StartUpPatchesChangeNoByteOfTheFirmware) {
    load_builtin_firmware();
    const auto before = banks();
    SetupGraph();
    InitPointer();
    InitKeyboard();
    patch_rom_hooks();
    EXPECT_TRUE(banks() == before);
    release_pen_pointer();
}

// The copies of the I/O registers own $E7C0-$E7FF of the monitor banks.
TEST_F(MachineTest, NothingIsAssembledOverTheRegisterCopies) {
    const auto r = asm6809::assemble_file(std::string(OSTRA_SOURCE_DIR) + "/firmware/system.asm");
    ASSERT_TRUE(r.ok());
    for (unsigned a = 0xE7C0; a <= 0xE7FF; a++) EXPECT_EQ(r.bytes.count(a), 0u) << std::hex << a;
}

}  // namespace
}  // namespace ostra::test
