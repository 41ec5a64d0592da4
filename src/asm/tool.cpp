// ostra-asm: the assembler on the command line, writing ROM images and listings.
#include "asm/tool.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "asm/assembler.h"

namespace ostra::asm6809 {

namespace {

const char USAGE[] = "usage: ostra-asm SOURCE -o OUT [--base ADDR --size N] [--list FILE]";

// ADDR and N: decimal, 0x or $ hexadecimal.
bool parse_number(const std::string &s, unsigned long &out) {
    std::string digits = s;
    int base = 0;
    if (!digits.empty() && digits[0] == '$') { digits.erase(0, 1); base = 16; }
    if (digits.empty() || digits[0] == '-' || digits[0] == '+') return false;
    char *end = nullptr;
    out = std::strtoul(digits.c_str(), &end, base);
    return *end == 0;
}

// Removes an output left by an earlier run; only a plain file (never a device such as
// /dev/null, nor what a link points to).
void remove_output(const std::string &path) {
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::regular)
        std::filesystem::remove(path, ec);
}

// Written in place (so that a device or a link keeps working); a failed write removes the
// partial file.
bool write_file(const std::string &path, const std::string &data) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f && f.write(data.data(), static_cast<std::streamsize>(data.size())) && f.flush()) return true;
    f.close();
    remove_output(path);
    return false;
}

}  // namespace

int run_tool(const std::vector<std::string> &args, std::ostream &err) {
    std::string source, out, list;
    bool has_base = false, has_size = false;
    unsigned long base = 0, size = 0;
    for (size_t i = 0; i < args.size(); i++) {
        const std::string &a = args[i];
        const bool has_value = i + 1 < args.size();
        if ((a == "-o" || a == "--list" || a == "--base" || a == "--size") && !has_value) {
            err << "ostra-asm: " << a << " needs a value\n" << USAGE << "\n";
            return 2;
        }
        if (a == "-o") out = args[++i];
        else if (a == "--list") list = args[++i];
        else if (a == "--base" || a == "--size") {
            unsigned long &v = a == "--base" ? base : size;
            (a == "--base" ? has_base : has_size) = true;
            if (!parse_number(args[++i], v) || v > 0x10000 || (a == "--size" && v == 0)) {
                err << "ostra-asm: bad number for " << a << ": " << args[i] << "\n";
                return 2;
            }
        } else if (!a.empty() && a[0] == '-') {
            err << "ostra-asm: unknown option " << a << "\n" << USAGE << "\n";
            return 2;
        } else if (source.empty()) source = a;
        else {
            err << "ostra-asm: more than one source file\n" << USAGE << "\n";
            return 2;
        }
    }
    if (source.empty() || out.empty() || has_base != has_size) {
        err << USAGE << "\n";
        return 2;
    }
    if (base + size > 0x10000) {
        err << "ostra-asm: the range goes beyond $FFFF\n";
        return 2;
    }

    const Result r = assemble_file(source);
    remove_output(out);  // never leave an older image or listing behind a failed assembly
    if (!list.empty()) remove_output(list);
    if (!r.ok()) {
        for (const Error &e : r.errors) err << e.text() << "\n";
        return 1;
    }
    if (has_base && !r.bytes.empty() && (r.lowest() < base || r.highest() >= base + size)) {
        const unsigned outside = r.lowest() < base ? r.lowest() : r.highest();
        char buf[96];
        std::snprintf(buf, sizeof buf, "ostra-asm: byte at $%04X lies outside $%04lX-$%04lX\n", outside, base,
                      base + size - 1);
        err << buf;
        return 1;
    }
    const std::vector<uint8_t> image = has_base ? r.range(base, size) : r.image();
    if (!write_file(out, std::string(image.begin(), image.end()))) {
        err << "ostra-asm: cannot write " << out << "\n";
        return 1;
    }
    if (!list.empty() && !write_file(list, r.listing)) {
        err << "ostra-asm: cannot write " << list << "\n";
        remove_output(out);
        return 1;
    }
    return 0;
}

}  // namespace ostra::asm6809
