// MEMO7 cartridges: the raw image's first 8192 bytes become the cartridge bank's ROM.
#include "hw/cartridge.h"

#include <cstdio>
#include <string>

#include "base/host_file.h"
#include "core/memory.h"

namespace ostra {

namespace {
constexpr int MEMO7_BYTES = 8192;
std::string MEMO7name;
}

bool load_memo7(const char *path, FileRefusal *why) {
    FILE *f = open_for_reading(path, why);
    if (!f) return false;
    unsigned char image[MEMO7_BYTES];
    const size_t n = std::fread(image, 1, MEMO7_BYTES, f);
    const bool failed = std::ferror(f);  // a read error: keep the cartridge in use
    std::fclose(f);
    if (failed) return false;
    for (int i = 0; i < MEMO7_BYTES; i++) EXT[i] = i < static_cast<int>(n) ? image[i] : 0xFF;
    MEMO7name = path;
    return true;
}

const std::string &memo7_name() { return MEMO7name; }

void set_memo7_name(const std::string &path) { MEMO7name = path; }

}  // namespace ostra
