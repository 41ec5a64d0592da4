// What the fuzz targets share: a machine with its banks, page table and dispatch tables made
// once per process (Allegro without a display, as the unit tests run), a private folder for
// the files a target writes, and the check that stops a run on a broken property.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// On the harness's own loops (filling banks, folding state): coverage of them would only
// slow every input down and guide the fuzzer nowhere.
#define FUZZ_HARNESS __attribute__((no_sanitize("coverage")))

namespace ostra::fuzz {

// Banks allocated (quietly) and Allegro installed with no system driver; idempotent.
FUZZ_HARNESS void prepare_machine();
// The power-on page table, dispatch tables, registers and no media; the banks cleared too
// unless the target fills them itself.
FUZZ_HARNESS void reset_machine(bool clear_banks = true);
// A folder of this process for its files, in memory where the host has /dev/shm.
const std::string &work_dir();
// Replaces the file at path by the bytes given.
void write_file(const std::string &path, const uint8_t *data, size_t size);
// The file's bytes ("" when it cannot be read).
std::string read_file(const std::string &path);

// A property that must hold: otherwise the message on standard error and abort(), which
// libFuzzer reports as a finding with the input that caused it.
void require(bool ok, const char *what);

}  // namespace ostra::fuzz
