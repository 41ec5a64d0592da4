// ostra-asm: the assembler on the command line, writing ROM images, S-records, listings and
// symbol tables.
#include "asm/tool.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "asm/assembler.h"
#include "asm/expression.h"
#include "asm/fields.h"
#include "base/host_file.h"

namespace ostra::asm6809 {

namespace {

// ADDR and N: decimal, 0x or $ hexadecimal.
bool parse_number(const std::string &s, unsigned long &out) {
    std::string digits = s;
    int base = 0;
    if (!digits.empty() && digits[0] == '$') { digits.erase(0, 1); base = 16; }
    // strtoul would accept a minus sign and wrap the value round to a huge one. A lone $ is empty
    // by now and is refused too, since it would otherwise read as 0.
    if (digits.empty() || digits[0] == '-' || digits[0] == '+') return false;
    char *end = nullptr;
    out = std::strtoul(digits.c_str(), &end, base);
    // strtoul stops at the first character it cannot use, so 12K leaves `end` on the K and fails.
    // A number too large for the type comes back as ULONG_MAX, which check_range refuses by its
    // upper limits.
    return *end == 0;
}

// Removes an output left by an earlier run; only a plain file (never a device such as
// /dev/null, nor what a link points to).
void remove_output(const std::string &path) {
    std::error_code ec;
    // symlink_status describes the link itself rather than its target. A path that does not exist
    // has another type, so nothing is attempted, and errors go to `ec` instead of being thrown.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::regular)
        std::filesystem::remove(path, ec);
}

// Written in place (so that a device or a link keeps working); a failed write removes the
// partial file.
bool write_file(const std::string &path, const std::string &data) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    // The flush is part of the test because small writes may sit in the stream's buffer: a full
    // disk might otherwise show only at closing, after success was returned.
    if (f && f.write(data.data(), static_cast<std::streamsize>(data.size())) && f.flush()) return true;
    f.close();
    remove_output(path);
    return false;
}

// "NAME $VALUE", sorted by name.
std::string symbol_table(const Result &r) {
    std::string out;
    char buf[16];
    for (const auto &[name, value] : r.symbols) {
        std::snprintf(buf, sizeof buf, " $%04X\n", static_cast<unsigned>(value));
        out += name + buf;
    }
    return out;
}

// Thrown by defines_of and check_range for a bad command line; run_tool catches it, prints the
// message and returns 2.
struct Usage {
    std::string message;
};

// -D NAME[=VALUE]: VALUE is an expression of numbers, 1 when absent.
Options defines_of(const std::vector<std::string> &defines) {
    Options o;
    for (const std::string &d : defines) {
        // Without an = sign, find gives npos and substr takes the whole text, which is why equal
        // sizes below mean that no value was given.
        const std::string name = d.substr(0, d.find('='));
        if (!is_name(name) || name.find('@') != std::string::npos) throw Usage{"bad symbol name for -D: " + d};
        if (d.size() == name.size()) {
            o.defines[name] = 1;
            continue;
        }
        try {
            // The lookup finds no symbol at all, so a VALUE cannot refer to another -D. An unknown
            // name is thrown as Fail to share the handler below, which turns it into a usage
            // error.
            const Value v = evaluate(d.substr(name.size() + 1), [](const std::string &) { return std::nullopt; }, 0);
            if (!v.known) throw Fail{"undefined symbol " + v.unknown};
            o.defines[name] = v.v;
        } catch (const Fail &f) {
            throw Usage{"bad value for -D " + name + ": " + f.message};
        }
    }
    return o;
}

// The options as parsed. ADDR and N stay text until check_range, as parse_number accepts the $
// form; `base`, `size` and `has_base` hold their defaults until then.
struct Request {
    std::string source, out, list, symbols, format = "raw";
    std::string base_text, size_text;
    std::vector<std::string> defines;
    bool has_base = false;
    unsigned long base = 0, size = 0;
};

// CLI11 keeps references to the fields of `q` and fills them during parsing, so `q` must outlive
// the parse.
void add_options(CLI::App &app, Request &q) {
    app.add_option("source", q.source, "the MC6809 source file")->required()->type_name("SOURCE");
    app.add_option("-o,--output", q.out, "the file to write")->required()->type_name("FILE");
    auto *base = app.add_option("--base", q.base_text, "first address of a ROM image (decimal, 0x or $ hex)")->type_name("ADDR");
    auto *size = app.add_option("--size", q.size_text, "bytes of the ROM image: exactly [base, base+size), unused bytes 0xFF")->type_name("N");
    // Each option requires the other, so check_range can decide from the base alone whether a
    // range was asked for.
    base->needs(size);
    size->needs(base);
    app.add_option("--format", q.format, "raw: the bytes (default); srec: Motorola S-records")
        ->check(CLI::IsMember({"raw", "srec"}))
        ->type_name("FORMAT");
    app.add_option("--list", q.list, "write a listing: address, bytes and source line")->type_name("FILE");
    app.add_option("--symbols", q.symbols, "write the symbols: name and value in hex, one a line, sorted")->type_name("FILE");
    // A vector option would otherwise go on taking the arguments after it, and in -D A=1 prog.asm
    // the source would be read as a second define. Repeating -D still adds to the list.
    app.add_option("-D,--define", q.defines, "define NAME before the first line, as VALUE or 1")
        ->allow_extra_args(false)
        ->type_name("NAME[=VALUE]");
    app.set_version_flag("--version", "ostra-asm " OSTRA_VERSION);
}

void check_range(Request &q) {
    q.has_base = !q.base_text.empty();
    if (!q.has_base) return;
    if (!parse_number(q.base_text, q.base) || q.base > 0xFFFF) throw Usage{"bad number for --base: " + q.base_text};
    if (!parse_number(q.size_text, q.size) || q.size == 0 || q.size > 0x10000)
        throw Usage{"bad number for --size: " + q.size_text};
    // Both numbers are bounded by now, so the sum cannot overflow. Base $C000 with size $4000
    // gives $10000 and passes, its last byte being $FFFF; size $4001 is refused.
    if (q.base + q.size > 0x10000) throw Usage{"the range goes beyond $FFFF"};
}

// No output is a file the assembly read (the source, an included file) or another output:
// false, with the message naming both.
bool outputs_clear(const Request &q, const Result &r, std::ostream &err) {
    const std::vector<NamedFile> outputs = {{q.out, "-o"}, {q.list, "--list"}, {q.symbols, "--symbols"}};
    std::vector<NamedFile> inputs;
    for (size_t i = 0; i < r.files.size(); i++) inputs.push_back({r.files[i], i == 0 ? "the source" : "an included file"});
    std::string error;
    for (size_t i = 0; i < outputs.size() && outputs_spare_inputs({outputs[i]}, inputs, error); i++)
        inputs.push_back({outputs[i].path, "the file of " + outputs[i].role});
    if (error.empty()) return true;
    err << "ostra-asm: cannot write " << error << "\n";
    return false;
}

int assemble_request(const Request &q, const Options &options, std::ostream &err) {
    const Result r = assemble_file(q.source, options);
    if (!outputs_clear(q, r, err)) return 1;
    // never leave an older image, listing or table behind a failed assembly
    for (const std::string &path : {q.out, q.list, q.symbols})
        if (!path.empty()) remove_output(path);
    if (!r.ok()) {
        for (const Error &e : r.errors) err << e.text() << "\n";
        return 1;
    }
    if (q.has_base && !r.bytes.empty() && (r.lowest() < q.base || r.highest() >= q.base + q.size)) {
        const unsigned outside = r.lowest() < q.base ? r.lowest() : r.highest();
        char buf[96];
        std::snprintf(buf, sizeof buf, "ostra-asm: byte at $%04X lies outside $%04lX-$%04lX\n", outside, q.base,
                      q.base + q.size - 1);
        err << buf;
        return 1;
    }
    const std::vector<uint8_t> image = q.has_base ? r.range(q.base, q.size) : r.image();
    const std::pair<std::string, std::string> outputs[] = {
        {q.out, q.format == "srec" ? s_records(r) : std::string(image.begin(), image.end())},
        {q.list, r.listing},
        {q.symbols, symbol_table(r)},
    };
    for (const auto &[path, data] : outputs) {
        if (path.empty() || write_file(path, data)) continue;
        err << "ostra-asm: cannot write " << path << "\n";
        for (const auto &written : outputs)
            if (!written.first.empty()) remove_output(written.first);
        return 1;
    }
    return 0;
}

}  // namespace

int run_tool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    CLI::App app{"Assembles an MC6809 source into a binary image, a ROM image or Motorola S-records.", "ostra-asm"};
    Request q;
    add_options(app, q);
    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
        app.parse(reversed);
        check_range(q);
        // The defines are evaluated before assemble_request is entered, so a bad -D, like a bad
        // range, ends the run with earlier outputs still in place.
        return assemble_request(q, defines_of(q.defines), err);
    } catch (const CLI::ParseError &e) {
        // CLI11 reports help and version requests as exceptions with exit code 0; real parse
        // errors go on to the usage message and status 2.
        if (e.get_exit_code() == 0) return app.exit(e, out, err);  // --help, --version
        err << "ostra-asm: " << e.what() << "\nRun with --help for the options.\n";
    } catch (const Usage &u) {
        err << "ostra-asm: " << u.message << "\nRun with --help for the options.\n";
    }
    return 2;
}

}  // namespace ostra::asm6809
