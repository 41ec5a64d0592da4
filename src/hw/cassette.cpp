// The cassette reader: a K7 image is the byte stream the monitor would have read from tape.
#include "hw/cassette.h"

#include "core/host_file.h"

namespace ostra {

FILE *K7in;

namespace {
std::string K7name;
}

bool k7_insert(const char *path, FileRefusal *why) {
    k7_eject();
    FILE *f = open_for_reading(path, why);
    if (!f) return false;
    K7in = f;
    K7name = path;
    return true;
}

const std::string &k7_name() { return K7name; }

void k7_rewind() {
    if (K7in) std::rewind(K7in);
}

void k7_eject() {
    if (K7in) std::fclose(K7in);
    K7in = nullptr;
    K7name.clear();
}

int k7_read_byte() {
    if (!K7in) return -1;
    const int c = std::fgetc(K7in);
    return c == EOF ? 0xFF : c;  // past the end the reader sees a blank tape
}

}  // namespace ostra
