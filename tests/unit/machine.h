// A fresh TO8 for each test: banks allocated once per process, then the page table, the
// dispatch tables, the registers and the I/O registers set back to their power-on state.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/memory.h"

namespace ostra::test {

// Power-on state of everything the tests touch. RAM is zeroed, ROM and monitor banks filled
// with 0xFF, the cartridge bank with 0xFF.
void reset_machine();

// Copies bytes into a bank from cell `at`.
void put_bytes(cell *bank, int at, const std::vector<uint8_t> &bytes);
// Reads a whole file; fails the test (and returns empty) when it cannot be read.
std::vector<uint8_t> read_file(const std::string &path);
// Writes a whole file (replacing it).
void write_file(const std::string &path, const std::vector<uint8_t> &bytes);
// Path of a test ROM image assembled from tests/roms at build time.
std::string rom_path(const std::string &name);
// A fresh empty folder for the test's files, removed by the fixture's TearDown.
std::string temp_dir();
// A named pipe at path with no writer: opening it for reading would wait for ever.
void make_fifo(const std::string &path);

// Ends the test process (SIGALRM) when the scope lasts longer than `seconds`: a call that
// blocks fails the test instead of hanging the run.
struct Deadline {
    explicit Deadline(unsigned seconds) { alarm(seconds); }
    ~Deadline() { alarm(0); }
};

struct MachineTest : ::testing::Test {
    void SetUp() override { reset_machine(); }
    void TearDown() override;
};

}  // namespace ostra::test
