#include "machine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/machine.h"
#include "cpu/cpu.h"
#include "hw/cartridge.h"
#include "hw/cassette.h"
#include "hw/disk.h"
#include "hw/io.h"
#include "hw/keyboard.h"
#include "hw/sound.h"
#include "hw/video.h"
#include "ui/disassembler.h"

namespace ostra::test {

namespace {

std::vector<std::string> temp_dirs;

void allocate_banks_once() {
    static bool done = false;
    if (done) return;
    done = true;
    // setup_mem prints one line per bank; keep the test output readable.
    std::fflush(stdout);
    // The redirection is done on descriptor 1 itself, with a flush on both sides: the first sends
    // earlier text to the real output, the second sends the bank lines to /dev/null before the
    // descriptor is put back.
    const int saved = dup(1);
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, 1);
    setup_mem();
    std::fflush(stdout);
    dup2(saved, 1);
    close(null_fd);
    close(saved);
}

}  // namespace

void reset_machine() {
    allocate_banks_once();
    for (int b = 0; b < 4; b++) std::fill(ROM[b], ROM[b] + BANK_CELLS, 0xFF);
    for (int b = 0; b < 32; b++) std::fill(RAM[b], RAM[b] + BANK_CELLS, 0);
    std::fill(EXT, EXT + BANK_CELLS, 0xFF);
    for (int b = 0; b < 2; b++) std::fill(MON[b], MON[b] + MON_CELLS, 0xFF);
    reset_page_table();
    setup_6809();
    setup_index();
    setup_desass();
    cpu = {};
    vbl = 0;
    exact = 0;
    io = {};
    reset_timer();
    command = 0;
    TO_keypressed = 0;
    screen_refresh = 0;
    mode80_vbl = 0;
    reset_sound();  // an empty event ring, as start-up leaves it
    // No disk in any face, no cassette in the reader.
    for (int d = 0; d < 4; d++) eject_disk(d);
    cartridge = {};
    s_directThomDisk = 0;
    crc = crc2 = 0;
    crczelkin_temp = 0;
    k7_eject();
    set_memo7_name("");  // no cartridge named
}

// Nothing checks the range: `at` plus the number of bytes must stay within the bank.
void put_bytes(cell *bank, int at, const std::vector<uint8_t> &bytes) {
    for (size_t i = 0; i < bytes.size(); i++) bank[at + i] = bytes[i];
}

std::vector<uint8_t> read_file(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    EXPECT_TRUE(f.good()) << "cannot read " << path;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void write_file(const std::string &path, const std::vector<uint8_t> &bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

std::string rom_path(const std::string &name) { return std::string(OSTRA_TEST_ROM_DIR) + "/" + name; }

std::string temp_dir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ostra-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable copy ending in a null
    // byte.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const char *dir = mkdtemp(buf.data());
    EXPECT_NE(dir, nullptr);
    temp_dirs.push_back(buf.data());
    return buf.data();
}

void make_fifo(const std::string &path) { EXPECT_EQ(mkfifo(path.c_str(), 0644), 0) << path; }

void MachineTest::TearDown() {
    for (const auto &d : temp_dirs) std::filesystem::remove_all(d);
    temp_dirs.clear();
}

}  // namespace ostra::test
