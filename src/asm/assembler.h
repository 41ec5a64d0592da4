// A multi-pass MC6809 assembler: source text in, the bytes written (by address) and the symbol
// table out, with every error as "file:line: message". The tests and the project's ROM
// images are written with it; the tool `ostra-asm` wraps it for the command line.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ostra::asm6809 {

struct Error {
    std::string file;
    int line;
    std::string message;
    std::string text() const;  // "file:line: message"
};

struct Result {
    std::vector<Error> errors;
    std::map<unsigned, uint8_t> bytes;          // every byte written, by address
    std::map<std::string, int> symbols;         // all but the local (@) ones
    std::optional<unsigned> entry;              // the address given to END
    std::string listing;                        // address, bytes and source text, line by line
    std::vector<std::string> files;             // every file read: the source, INCLUDE, INCLUDEBIN
    bool ok() const { return errors.empty(); }
    unsigned lowest() const;                    // of bytes (0 when nothing was written)
    unsigned highest() const;
    // The range [base, base+size) with unused bytes = fill (for ROM images).
    std::vector<uint8_t> range(unsigned base, unsigned size, uint8_t fill = 0xFF) const;
    std::vector<uint8_t> image() const;         // lowest..highest, gaps 0xFF
};

struct Options {
    std::map<std::string, int64_t> defines;     // symbols defined before the first line (-D)
    // Work allowed in one pass, so that macros expanding without end stop with an error.
    long max_lines = 1000000;                   // source and expanded lines
    long max_bytes = 4194304;                   // bytes emitted (64 times the address space)
};

// Source text in; INCLUDE and INCLUDEBIN paths are relative to the including file's folder
// (or include_dir for the text itself).
Result assemble(const std::string &source, const std::string &filename = "<source>",
                const std::string &include_dir = ".", const Options &options = {});
Result assemble_file(const std::string &path, const Options &options = {});

// Motorola S-records of the bytes written: S1 records of at most 32 bytes, one per run of
// consecutive addresses, then an S9 record holding the END address (0 without one).
std::string s_records(const Result &r);

}  // namespace ostra::asm6809
