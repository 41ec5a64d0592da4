// The cassette reader: a K7 image is the byte stream the monitor would have read from tape.
#include "hw/cassette.h"

#include <string>

#include "base/host_file.h"

namespace ostra {

FILE *K7in;

namespace {
std::string K7name;  // the path of the cassette in K7in
}

bool k7_insert(const char *path, FileRefusal *why) {
    const std::string name = path;  // path may be k7_name(), which the eject clears
    k7_eject();
    FILE *f = open_for_reading(name.c_str(), why);
    if (!f) return false;
    K7in = f;
    K7name = name;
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

long k7_position() { return K7in ? std::ftell(K7in) : 0; }

void k7_seek(long position) {
    if (K7in) std::fseek(K7in, position, SEEK_SET);
}

}  // namespace ostra
