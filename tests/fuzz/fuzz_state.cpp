// Fuzz target: a state restored from a crafted file. The input stands for the small sections
// of a state (all but the ROM identity, the RAM banks and the cartridge bank, which the harness
// takes from a state of the machine itself), framed with a right header and checksum, so that
// the fuzzer reaches the section reader that the checksum would otherwise keep it from. A file
// refused leaves the machine saving to the same bytes as before; a file restored leaves a
// machine whose own state restores to the same bytes again, and that runs: two frames later
// no write has reached a ROM image, and what the machine has become is accepted as a state.
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/savestate.h"
#include "core/machine.h"
#include "core/machine_state.h"
#include "fuzz_machine.h"

namespace {

using Bytes = std::vector<uint8_t>;

void put_le32(Bytes &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// The named section of a state, its name and length included.
FUZZ_HARNESS Bytes section_of(const Bytes &state, const char *name) {
    for (size_t p = 16; p + 8 <= state.size() - 4;) {
        const size_t n = state[p + 4] | state[p + 5] << 8 | state[p + 6] << 16 | size_t(state[p + 7]) << 24;
        if (std::memcmp(&state[p], name, 4) == 0) return Bytes(state.begin() + p, state.begin() + p + 8 + n);
        p += 8 + n;
    }
    ostra::fuzz::require(false, "a state without its section");
    return {};
}

FUZZ_HARNESS void append(Bytes &to, const Bytes &bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

FUZZ_HARNESS Bytes framed(const Bytes &own, const uint8_t *data, size_t size) {
    Bytes file(own.begin(), own.begin() + 16);
    append(file, section_of(own, "ROMS"));
    file.insert(file.end(), data, data + size);
    append(file, section_of(own, "RAM "));
    append(file, section_of(own, "CART"));
    file.resize(file.size() + 4);
    put_le32(file, 12, static_cast<uint32_t>(file.size()));
    put_le32(file, file.size() - 4, static_cast<uint32_t>(crc32(0, file.data(), static_cast<uInt>(file.size() - 4))));
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace ostra;
    fuzz::reset_machine();
    const Bytes before = encode_state();
    std::string why;
    std::vector<std::string> problems;
    if (!restore_state(framed(before, data, size), why, problems)) {
        fuzz::require(!why.empty(), "a state refused without a reason");
        fuzz::require(encode_state() == before, "a refused state changed the machine");
        return 0;
    }
    const Bytes restored = encode_state();
    fuzz::require(restore_state(restored, why, problems), "the machine's own state was refused");
    fuzz::require(encode_state() == restored, "the machine's own state restored to other bytes");
    RomIdentity roms_before, roms_after;
    rom_identity(roms_before);
    for (int frame = 0; frame < 2; frame++) run_frame();
    rom_identity(roms_after);
    fuzz::require(std::memcmp(&roms_before, &roms_after, sizeof roms_after) == 0, "a restored machine wrote into ROM");
    fuzz::require(restore_state(encode_state(), why, problems), "the state of a restored machine that ran was refused");
    return 0;
}
