// Fuzz target: the MEMO7 loader on a cartridge image of any content. The first 8192 bytes
// become the cartridge bank's first cells, 0xFF past a short file's end; the bank's upper
// half is never touched.
#include "core/memory.h"
#include "fuzz_machine.h"
#include "hw/cartridge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace ostra;
    static const std::string path = fuzz::work_dir() + "/cart.m7";
    fuzz::prepare_machine();
    for (int i = 0; i < BANK_CELLS; i++) EXT[i] = static_cast<cell>(i * 13 & 0xFF);
    fuzz::write_file(path, data, size);
    fuzz::require(load_memo7(path.c_str()), "a regular file was refused as a cartridge");
    for (size_t i = 0; i < 8192; i++)
        fuzz::require(EXT[i] == (i < size ? data[i] : 0xFFu), "a cartridge cell other than the image's");
    for (int i = 8192; i < BANK_CELLS; i++)
        fuzz::require(EXT[i] == static_cast<cell>(i * 13 & 0xFF), "the loader touched the bank's upper half");
    return 0;
}
