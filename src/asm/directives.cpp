// The data and space directives: byte and word lists with strings, the FCC family, zeroed,
// filled and aligned space, the direct page, and binary files copied in whole.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "asm/context.h"
#include "asm/fields.h"

namespace ostra::asm6809 {

namespace {

// Evaluates the count with eval_now(), because it decides the addresses of the lines that follow
// and so cannot wait for a later definition. The range is checked before the caller's loop starts,
// so an excessive count emits nothing.
int64_t count_in_range(Context &c, const std::string &text, const char *what) {
    const int64_t count = c.eval_now(text);
    // With pc at $FFF0 the largest count is 16, which leaves pc at $10000.
    if (count < 0 || c.pc + count > 0x10000)
        throw Fail{"value " + std::to_string(count) + " out of range for " + what};
    return count;
}

// The width is 1 for a byte; any other width emits a 16-bit word, high byte first.
void emit_value(Context &c, const Value &v, int width) {
    if (width == 1) c.emit(check8(v));
    else c.emit16(check16(v));
}

}  // namespace

// Items are expressions or "strings"; a string gives one value per character.
void define_bytes(Context &c, const std::string &operand, int width) {
    for (const std::string &item : split_items(operand)) {
        // Reading item[0] relies on split_items() refusing empty items, which it also does for an
        // empty operand.
        if (item[0] != '"') {
            emit_value(c, c.eval(item), width);
            continue;
        }
        if (item.size() < 2 || item.back() != '"') throw Fail{"unterminated string: " + item};
        // The bounds leave out both quotes, so `""` emits nothing. With width 2 each character
        // fills a word: `FDB "AB"` gives 00 41 00 42.
        for (size_t i = 1; i + 1 < item.size(); i++) emit_value(c, Value{static_cast<unsigned char>(item[i]), true, {}}, width);
    }
}

// FCC /text/ (any first character is the delimiter); FCN adds a zero byte, FCS sets bit 7 of
// the last character.
void define_string(Context &c, const std::string &operand, const std::string &directive) {
    if (operand.empty()) throw Fail{"missing string for " + directive};
    // The search starts at 1 to pass over the opening delimiter, so a lone `/` finds no end and is
    // reported as unterminated.
    const size_t end = operand.find(operand[0], 1);
    if (end == std::string::npos) throw Fail{"unterminated string"};
    if (end + 1 < operand.size()) throw Fail{"unexpected text after string: " + operand.substr(end + 1)};
    std::string text = operand.substr(1, end - 1);
    if (directive == "FCS") {
        if (text.empty()) throw Fail{"empty string for FCS"};
        // The marked character ends the string in place of a terminator: `FCS /AB/` gives 41 C2.
        // An empty text has no last character to mark, hence the check before it.
        text.back() = static_cast<char>(text.back() | 0x80);
    }
    if (directive == "FCN") text += '\0';
    for (char ch : text) c.emit(static_cast<unsigned char>(ch));
}

void zero_bytes(Context &c, const std::string &operand) {
    // The count is fixed before the loop, as emit() moves c.pc on every turn.
    const int64_t count = count_in_range(c, operand, "ZMB");
    for (int64_t i = 0; i < count; i++) c.emit(0);
}

void fill(Context &c, const std::string &operand) {
    const auto items = split_items(operand);
    if (items.size() != 2) throw Fail{"FILL needs a value and a count"};
    // The value may be a forward reference, since it does not change how many bytes are emitted;
    // the count may not. While the value is unknown in pass 1, a placeholder is emitted so that
    // addresses still advance.
    const int value = check8(c.eval(items[0]));
    const int64_t count = count_in_range(c, items[1], "FILL");
    for (int64_t i = 0; i < count; i++) c.emit(value);
}

// ALIGN n[,fill]: up to the next multiple of n, skipped (as RMB) or filled.
void align(Context &c, const std::string &operand) {
    const auto items = split_items(operand);
    if (items.size() > 2) throw Fail{"ALIGN needs a boundary and at most a fill value"};
    const int64_t n = c.eval_now(items[0]);
    if (n < 1 || n > 0x10000) throw Fail{"value " + std::to_string(n) + " out of range for ALIGN"};
    // The outer % n turns a full step into none. With n = 16, a pc of $1003 gives (16 - 3) % 16 =
    // 13 and reaches $1010, while a pc of $1010 gives 16 % 16 = 0.
    const int64_t count = (n - c.pc % n) % n;
    // Without a fill value the gap is reserved through advance(), so the result holds no bytes for
    // it.
    if (items.size() == 1) return c.advance(count, "ALIGN");
    const int value = check8(c.eval(items[1]));
    for (int64_t i = 0; i < count; i++) c.emit(value);
}

// Emits nothing: the page recorded here guides the direct or extended choice in the encoder. The
// program itself must load the DP register to match.
void set_direct_page(Context &c, const std::string &operand) {
    const int64_t page = c.eval_now(operand);
    if (page < 0 || page > 0xFF) throw Fail{"value " + std::to_string(page) + " out of range for 8 bits"};
    c.dp = static_cast<int>(page);
}

void include_binary(Context &c, const std::string &operand, const std::string &dir) {
    // Each byte passes through emit(), so the file is subject to the address and byte limits like
    // any other data.
    for (char ch : named_file(c, operand, dir, "INCLUDEBIN")) c.emit(static_cast<unsigned char>(ch));
}

std::string file_problem(const std::string &path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code overload reports failure through the status instead of throwing, and the
    // tests below then handle it.
    const fs::file_status s = fs::status(path, ec);
    if (!fs::exists(s)) return "missing";
    if (fs::is_directory(s)) return "is a folder";
    if (!fs::is_regular_file(s)) return "is not a regular file";  // a pipe or device could block
    return "";
}

bool read_file(const std::string &path, std::string &out) {
    // Binary mode keeps line ends and every other byte as stored.
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    // An empty file sets the fail state of ss, not of f, so it still reads successfully as an
    // empty string.
    ss << f.rdbuf();
    out = ss.str();
    return !f.bad();
}

const std::string &named_file(Context &c, const std::string &operand, const std::string &dir,
                              const std::string &directive, std::string *path_out) {
    std::string name = operand;
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // one.
    if (name.size() >= 2 && (name[0] == '"' || name[0] == '\'') && name.back() == name[0])
        name = name.substr(1, name.size() - 2);
    if (name.empty()) throw Fail{"missing file name for " + directive};
    if (name.find('\0') != std::string::npos) throw Fail{"NUL byte in the file name for " + directive};
    // An absolute name replaces dir, as path's `/` does. Normalizing makes spellings such as
    // `a/../b.bin` and `b.bin` share one cache entry.
    const std::string path = (std::filesystem::path(dir) / name).lexically_normal().string();
    // The path is handed out before the lookup, so the caller gets it for cached files too.
    if (path_out) *path_out = path;
    auto cached = c.files.find(path);
    if (cached != c.files.end()) return cached->second;
    const std::string what = directive == "INCLUDE" ? "include file" : "binary file";
    const std::string problem = file_problem(path);
    if (problem == "missing") throw Fail{what + " missing: " + name};
    if (!problem.empty()) throw Fail{what + " " + problem + ": " + name};
    std::string contents;
    if (!read_file(path, contents)) throw Fail{"cannot read " + what + ": " + name};
    // References to std::map elements survive later insertions, so the returned contents stay
    // valid while nested includes add files. Nothing is stored when reading fails.
    return c.files[path] = std::move(contents);
}

}  // namespace ostra::asm6809
