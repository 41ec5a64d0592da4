// The cartridge port. A MEMO7 image's first 8192 bytes, or a plain cartridge ROM of 16 KiB at
// most, become the cartridge bank's ROM. A T.2 holds up to 128 pages of 16 KiB of flash memory:
// the page shown in the cartridge space is copied into the cartridge bank, and writes to the
// cartridge space are decoded as the flash chip's command sequences, never stored.
#include "hw/cartridge.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "base/host_file.h"
#include "core/memory.h"

namespace ostra {

Cartridge cartridge;

namespace {

constexpr int MEMO7_BYTES = 8192;
std::string MEMO7name;
std::vector<unsigned char> t2_pages;  // the whole T.2 image, pages one after the other

// The T.2's command addresses and bytes.
constexpr unsigned T2_UNLOCK1 = 0x0555, T2_UNLOCK2 = 0x02AA;
constexpr unsigned T2_KEY1 = 0xAA, T2_KEY2 = 0x55, T2_SELECT = 0xC0, T2_READ_MODE = 0xF0;

bool extension_is(const char *path, const char *ext) { return lower_extension(path) == ext; }

// Reads at most `most` bytes of the file; false when it cannot be read or holds more.
bool read_image(const char *path, long most, std::vector<unsigned char> &bytes, FileRefusal *why) {
    FILE *f = open_for_reading(path, why);
    if (!f) return false;
    bytes.resize(most + 1);
    const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    const bool failed = std::ferror(f);  // a read error: keep the cartridge in use
    std::fclose(f);
    bytes.resize(n);
    return !failed && n > 0 && static_cast<long>(n) <= most;
}

void show_bytes(const unsigned char *bytes, long n) {
    for (long i = 0; i < BANK_CELLS; i++) EXT[i] = i < n ? bytes[i] : 0xFF;
}

// Page p of the T.2 in the cartridge bank; a page past the image is blank flash (0xFF).
void show_page(int p) {
    const long from = p * T2_PAGE;
    const long n = static_cast<long>(t2_pages.size()) > from ? static_cast<long>(t2_pages.size()) - from : 0;
    show_bytes(n ? &t2_pages[from] : nullptr, n < T2_PAGE ? n : T2_PAGE);
    cartridge.page = p;
}

}  // namespace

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
    cartridge = {};
    t2_pages.clear();
    return true;
}

bool load_cartridge(const char *path, FileRefusal *why) {
    if (!extension_is(path, "rom")) return load_memo7(path, why);
    std::vector<unsigned char> bytes;
    if (!read_image(path, CARTRIDGE_LARGEST, bytes, why)) return false;
    MEMO7name = path;
    cartridge = {};
    t2_pages.clear();
    if (static_cast<long>(bytes.size()) <= MEMO7_LARGEST) {
        show_bytes(bytes.data(), static_cast<long>(bytes.size()));
        return true;
    }
    t2_pages = std::move(bytes);
    cartridge.t2 = 1;
    show_page(0);
    return true;
}

const std::string &memo7_name() { return MEMO7name; }

void set_memo7_name(const std::string &path) { MEMO7name = path; }

bool reload_t2_pages(const std::string &path) {
    std::vector<unsigned char> bytes;
    if (!read_image(path.c_str(), CARTRIDGE_LARGEST, bytes, nullptr) || static_cast<long>(bytes.size()) <= MEMO7_LARGEST) {
        t2_pages.clear();
        cartridge.t2 = 0;
        return false;
    }
    t2_pages = std::move(bytes);
    return true;
}

void cartridge_write(unsigned adr, unsigned value) {
    if (!cartridge.t2) return;
    value &= 0xFF;
    if (adr == T2_UNLOCK1 && value == T2_READ_MODE) {
        cartridge.step = 0;
        return;
    }
    const int step = cartridge.step;
    cartridge.step = 0;  // a write out of the sequence ends it
    if (step == 0 && adr == T2_UNLOCK1 && value == T2_KEY1) cartridge.step = 1;
    if (step == 1 && adr == T2_UNLOCK2 && value == T2_KEY2) cartridge.step = 2;
    // Other commands (mode, program, erase) change nothing here: the flash is never written.
    if (step == 2 && adr == T2_UNLOCK1 && value == T2_SELECT) cartridge.step = 3;
    if (step == 3 && adr == T2_UNLOCK1 && !(value & 0x80)) show_page(static_cast<int>(value));
    if (step != 0 && cartridge.step == 0 && adr == T2_UNLOCK1 && value == T2_KEY1) cartridge.step = 1;
}

void cartridge_reset() {
    cartridge.step = 0;
    if (cartridge.t2 && cartridge.page != 0) show_page(0);
}

}  // namespace ostra
