// The cartridge port: MEMO7 images (.m7) and cartridge ROM images (.rom), either a plain
// cartridge of 16 KiB at most or a T.2 of up to 128 pages of 16 KiB, whose page in the
// cartridge space is chosen by a sequence of writes to it.
#pragma once
#include <cstdint>
#include <string>

#include "base/state_fields.h"

namespace ostra {

enum class FileRefusal;

constexpr long MEMO7_LARGEST = 16384;            // an .m7 or a plain .rom
constexpr long T2_PAGE = 16384;                  // a T.2 page, seen at 0x0000-0x3FFF
constexpr int T2_PAGES = 128;
constexpr long CARTRIDGE_LARGEST = T2_PAGE * T2_PAGES;  // 2 MiB

// The T.2's state: whether the port holds one, the page shown, and how far a command sequence
// has gone (0: read mode).
struct Cartridge {
    int32_t t2;
    int32_t page;
    int32_t step;

    template <class F>
    constexpr void visit(F &&f) { f("t2", t2), f("page", page), f("step", step); }
};
STATE_LISTS_EVERY_MEMBER(Cartridge);
extern Cartridge cartridge;

// Loads the first 8192 bytes of the image into the cartridge bank (0xFF past a short file's
// end); false, and nothing changed, when the file cannot be read or is refused (then with the
// reason in *why: it cannot be opened, or is a folder, a pipe or a device).
bool load_memo7(const char *path, FileRefusal *why = nullptr);
// A cartridge by extension: a .rom of 16 KiB or less whole into the cartridge bank, a larger
// one as a T.2 (page 0 shown); anything else as a MEMO7. False and nothing changed when the
// file cannot be read, is empty, or is larger than its kind holds.
bool load_cartridge(const char *path, FileRefusal *why = nullptr);
// The file last loaded into the cartridge port ("" when none was), and the same set when the
// bank's contents come from elsewhere (a state restored).
const std::string &memo7_name();
void set_memo7_name(const std::string &path);
// A restored state's T.2: its pages read again from the file (the page shown comes with the
// state's cartridge bank). False when the file no longer holds them.
bool reload_t2_pages(const std::string &path);

// A processor write into the cartridge space while it shows the cartridge: never stored; a
// T.2 decodes its command sequences from it (0x0555 <- AA, 0x02AA <- 55, 0x0555 <- C0,
// 0x0555 <- page selects a page; 0x0555 <- F0 goes back to read mode).
void cartridge_write(unsigned adr, unsigned value);
// The cold reset: a T.2 shows page 0 again.
void cartridge_reset();

}  // namespace ostra
