// Fuzz target: the 6809 assembler's public entry on any source text. Whatever the text, the
// assembler answers with errors or bytes, never a crash; each error names its line, and the
// bytes written lie in the 64 KB address space.
#include "asm/assembler.h"
#include "fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace ostra;
    // INCLUDE names are looked up in an empty folder of the target's own.
    static const std::string includes = fuzz::work_dir();
    const std::string source(reinterpret_cast<const char *>(data), size);
    const asm6809::Result r = asm6809::assemble(source, "fuzz.asm", includes);
    for (const asm6809::Error &e : r.errors) {
        fuzz::require(e.line >= 0, "an error with a negative line");
        fuzz::require(!e.text().empty(), "an error without text");
    }
    if (!r.bytes.empty()) {
        fuzz::require(r.highest() <= 0xFFFF && r.lowest() <= r.highest(), "bytes outside the address space");
        fuzz::require(r.image().size() == r.highest() - r.lowest() + 1, "an image of another length");
    }
    return 0;
}
