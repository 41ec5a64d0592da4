// Fuzz target: the six ROM images loaded at start-up from bios/, each of them a regular file
// of any length and content, missing, a folder or a named pipe. Bytes 0-5 of the input say
// what each image is (bits 0-1: regular of a length from bits 2-7, regular of its full size,
// missing, folder or pipe); the rest are the images' bytes, in order.
//
// The load succeeds exactly when every image is a regular file, and then each bank holds its
// image, 0xFF past a short one's end. Otherwise the first image refused is named on the error
// stream as missing, at once (a pipe is never opened).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/startup.h"
#include "core/machine.h"
#include "core/memory.h"
#include "fuzz_machine.h"

namespace {

using namespace ostra;
using fuzz::require;

struct Image {
    const char *name;
    cell **bank;
    int cells;
};
const Image images[6] = {
    {"bios/b512_b0.rom", &ROM[0], BANK_CELLS}, {"bios/b512_b1.rom", &ROM[1], BANK_CELLS},
    {"bios/basic1.rom", &ROM[2], BANK_CELLS},  {"bios/fichier.rom", &ROM[3], BANK_CELLS},
    {"bios/to8mon1.rom", &MON[0], MON_CELLS},  {"bios/to8mon2.rom", &MON[1], MON_CELLS},
};

enum Kind { SHORT_OR_LONG, FULL, MISSING, FOLDER_OR_PIPE };

// load_rom_images() with the error stream caught in a file of the work folder.
bool load_catching_errors(std::string *said) {
    std::fflush(stderr);
    const int saved = dup(2);
    const int caught = open("stderr.txt", O_RDWR | O_CREAT | O_TRUNC, 0644);
    dup2(caught, 2);
    const bool loaded = load_rom_images();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(caught);
    *said = fuzz::read_file("stderr.txt");
    return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool in_work_dir = chdir(fuzz::work_dir().c_str()) == 0;
    require(in_work_dir, "cannot enter the work folder");
    if (size < 6) return 0;
    fuzz::prepare_machine();
    std::filesystem::remove_all("bios");
    std::filesystem::create_directory("bios");

    size_t at = 6;
    std::string lengths[6];
    int first_refused = -1;
    for (int k = 0; k < 6; k++) {
        const Image &img = images[k];
        const unsigned kind = data[k] & 3, amount = data[k] >> 2;
        if (kind == MISSING || kind == FOLDER_OR_PIPE) {
            if (kind == FOLDER_OR_PIPE && (amount & 1)) require(mkfifo(img.name, 0644) == 0, "mkfifo");
            if (kind == FOLDER_OR_PIPE && !(amount & 1)) std::filesystem::create_directory(img.name);
            if (first_refused < 0) first_refused = k;
            continue;
        }
        size_t length = kind == FULL ? img.cells : (amount * img.cells) / 48;
        std::string bytes;
        for (size_t i = 0; i < length; i++) bytes += static_cast<char>(at + i < size ? data[at + i] : i * 7);
        at += std::min(length, size - std::min(at, size));
        fuzz::write_file(img.name, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
        lengths[k] = bytes;
        std::fill(*img.bank, *img.bank + img.cells, 0x5A);
    }

    std::string said;
    const bool loaded = load_catching_errors(&said);
    require(loaded == (first_refused < 0), "the load's answer is not whether every image is a regular file");
    if (!loaded) {
        const std::string expected = std::string("Manque le fichier :") + images[first_refused].name;
        require(said.compare(0, expected.size(), expected) == 0, "the refused image is not the one named");
    } else {
        require(said.empty(), "a load that succeeded said something");
    }
    const int checked = loaded ? 6 : first_refused;
    for (int k = 0; k < checked; k++) {
        const Image &img = images[k];
        for (int i = 0; i < img.cells; i++) {
            const cell expected = i < static_cast<int>(lengths[k].size()) ? static_cast<uint8_t>(lengths[k][i]) : 0xFF;
            require((*img.bank)[i] == expected, "a bank cell other than its image's");
        }
    }
    return 0;
}
