// Fuzz target: the cassette reader on a K7 image of any content. The reader gives the file's
// bytes in order, then 0xFF for ever; a rewind starts again from the first byte.
#include "fuzz_machine.h"
#include "hw/cassette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace ostra;
    static const std::string path = fuzz::work_dir() + "/tape.k7";
    fuzz::write_file(path, data, size);
    fuzz::require(k7_insert(path.c_str()), "a regular file was refused as a cassette");
    for (int pass = 0; pass < 2; pass++) {
        for (size_t i = 0; i < size + 8; i++) {
            const int expected = i < size ? data[i] : 0xFF;
            fuzz::require(k7_read_byte() == expected, "the reader gave another byte");
        }
        k7_rewind();
    }
    k7_eject();
    fuzz::require(k7_read_byte() == -1, "an empty reader gave a byte");
    return 0;
}
