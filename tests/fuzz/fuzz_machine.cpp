// The machine and the files the fuzz targets share.
#include "fuzz_machine.h"

#include <allegro.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/front_ends.h"
#include "core/breakpoint.h"
#include "core/machine.h"
#include "core/memory.h"
#include "cpu/cpu.h"
#include "hw/cassette.h"
#include "hw/disk.h"
#include "hw/io.h"
#include "hw/keyboard.h"

namespace ostra::fuzz {

namespace {

void remove_work_dir() {
    std::error_code ignored;
    // The error_code overload reports a failed removal in ignored instead of throwing, since an
    // exception leaving an exit handler would end the process through std::terminate.
    std::filesystem::remove_all(work_dir(), ignored);
}

// Made on first use and removed when the process ends.
std::string make_work_dir() {
    const char *base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = std::string(base) + "/ostra-fuzz-XXXXXX";
    // mkdtemp replaces the six X in tmpl's own buffer, so the string returned below is the
    // folder's real name.
    require(mkdtemp(tmpl.data()) != nullptr, "no folder for the fuzz target's files");
    std::atexit(remove_work_dir);
    return tmpl;
}

}  // namespace

void prepare_machine() {
    static bool done = false;
    if (done) return;
    done = true;
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    use_host(headless_host({}));  // no window to open at each display-mode write
    for (auto &b : ROM) b = new cell[BANK_CELLS]();
    for (auto &b : RAM) b = new cell[BANK_CELLS]();
    EXT = new cell[BANK_CELLS]();
    for (auto &b : MON) b = new cell[MON_CELLS]();
}

void reset_machine(bool clear_banks) {
    prepare_machine();
    if (clear_banks) {
        for (auto b : ROM) std::fill(b, b + BANK_CELLS, 0xFF);
        for (auto b : RAM) std::fill(b, b + BANK_CELLS, 0);
        std::fill(EXT, EXT + BANK_CELLS, 0xFF);
        for (auto b : MON) std::fill(b, b + MON_CELLS, 0xFF);
    }
    reset_page_table();
    setup_6809();
    setup_index();
    A = B = D = X = Y = U = S = PC = DP = CC = m = M = 0;
    setcc(0);
    cl = 0;
    wait = 0;
    reset_timer();
    vbl = 0;
    exact = 0;
    command = 0;
    TO_keypressed = 0;
    bkpt_pc = -1;
    for (int d = 0; d < 4; d++) {
        SAPfile[d] = 0;
        SAPfname[d].clear();
    }
    k7_eject();
}

const std::string &work_dir() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string *dir = new std::string(make_work_dir());
    return *dir;
}

void write_file(const std::string &path, const uint8_t *data, size_t size) {
    // trunc drops the previous input's bytes, so a shorter one leaves no old tail.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    require(f.good(), "the fuzz target could not write its file");
}

std::string read_file(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void require(bool ok, const char *what) {
    if (ok) return;
    std::fprintf(stderr, "ostra fuzz: %s\n", what);
    // abort() runs no atexit handlers, so remove_work_dir is not called on this path.
    std::abort();
}

}  // namespace ostra::fuzz
