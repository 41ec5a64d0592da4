// The two passes over the source: labels, directives and the listing. The first pass
// defines the symbols and fixes the size of every line; the second writes the bytes.
#include "asm/assembler.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "asm/context.h"

namespace ostra::asm6809 {

std::string Error::text() const { return file + ":" + std::to_string(line) + ": " + message; }

unsigned Result::lowest() const { return bytes.empty() ? 0 : bytes.begin()->first; }
unsigned Result::highest() const { return bytes.empty() ? 0 : bytes.rbegin()->first; }

std::vector<uint8_t> Result::range(unsigned base, unsigned size, uint8_t fill) const {
    std::vector<uint8_t> out(size, fill);
    for (auto it = bytes.lower_bound(base); it != bytes.end() && it->first - base < size; ++it)
        out[it->first - base] = it->second;
    return out;
}

std::vector<uint8_t> Result::image() const {
    if (bytes.empty()) return {};
    return range(lowest(), highest() - lowest() + 1);
}

std::string upper(std::string s) {
    for (char &ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

std::string trim(const std::string &s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) a++;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) b--;
    return s.substr(a, b - a);
}

int check8(const Value &v) {
    if (v.known && (v.v < -128 || v.v > 255))
        throw Fail{"value " + std::to_string(v.v) + " out of range for 8 bits"};
    return static_cast<int>(v.v & 0xFF);
}

int check16(const Value &v) {
    if (v.known && (v.v < -32768 || v.v > 0xFFFF))
        throw Fail{"value " + std::to_string(v.v) + " out of range for 16 bits"};
    return static_cast<int>(v.v & 0xFFFF);
}

Value Context::eval(const std::string &text) const {
    const Value v = evaluate(text, [this](const std::string &name) -> std::optional<int64_t> {
        auto it = symbols.find(name);
        if (it == symbols.end()) return std::nullopt;
        return it->second;
    }, line_start);
    if (!v.known && pass == 2) throw Fail{"undefined symbol " + v.unknown};
    return v;
}

int64_t Context::eval_now(const std::string &text) const {
    const Value v = eval(text);
    if (!v.known) throw Fail{"symbol " + v.unknown + " must be defined before this line"};
    return v.v;
}

bool Context::short_forms_allowed(bool known_now) {
    if (pass == 1) return known_in_pass1[ordinal] = known_now;
    return known_in_pass1[ordinal];
}

void Context::emit(int byte) {
    if (pc > 0xFFFF) throw Fail{"address beyond $FFFF"};
    if (pass == 2) result.bytes[static_cast<unsigned>(pc)] = static_cast<uint8_t>(byte);
    line_bytes.push_back(static_cast<uint8_t>(byte));
    pc++;
}

namespace {

constexpr int MAX_INCLUDE_DEPTH = 16;

struct Line {
    std::string label, mnemonic, operand;  // operand: the raw rest of the line
};

// The operand without its comment: `;` outside character constants and quoted strings.
std::string strip_comment(const std::string &s) {
    char quote = 0;
    for (size_t i = 0; i < s.size(); i++) {
        const char ch = s[i];
        if (quote) { if (ch == quote) quote = 0; continue; }
        if (ch == '"') quote = ch;
        else if (ch == '\'') i = char_constant_end(s, i);
        else if (ch == ';') return trim(s.substr(0, i));
    }
    return trim(s);
}

bool is_name(const std::string &s) {
    if (s.empty() || !is_symbol_start(s[0])) return false;
    for (char ch : s) if (!is_symbol_char(ch)) return false;
    return true;
}

bool is_directive(const std::string &word) {
    static const std::set<std::string> names = {"ORG", "EQU", "SET", "FCB", "FDB", "FCC", "RMB",
                                                "FILL", "SETDP", "INCLUDE", "END"};
    return names.count(word) != 0;
}

// A line: [label[:]] [mnemonic [operand]] [; comment]. A label starts in column 1, or
// anywhere when it ends with a colon. A word in column 1 that names an instruction or a
// directive is read as that, so that sources written without indentation still assemble,
// unless an instruction or a directive follows it: then it is a label ("fill  LDA #1").
Line split_line(const std::string &text) {
    Line l;
    size_t p = 0;
    auto word = [&] {
        const size_t start = p;
        while (p < text.size() && !std::isspace(static_cast<unsigned char>(text[p])) && text[p] != ';') p++;
        return text.substr(start, p - start);
    };
    auto skip = [&] { while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) p++; };
    if (text.empty() || text[0] == '*' || text[0] == ';') return l;
    if (!std::isspace(static_cast<unsigned char>(text[0]))) {
        l.label = word();
        const std::string u = upper(l.label);
        auto next_is_mnemonic = [&] {
            const size_t after_label = p;
            skip();
            const std::string next = upper(word());
            p = after_label;
            return is_instruction(next) || is_directive(next);
        };
        if ((is_instruction(u) || is_directive(u)) && !next_is_mnemonic()) {
            l.mnemonic = u;
            l.label.clear();
            l.operand = text.substr(p);
            return l;
        }
    }
    skip();
    if (p < text.size() && text[p] == '*') return l;  // an indented comment line
    std::string w = word();
    if (l.label.empty() && w.size() > 1 && w.back() == ':') {  // an indented label
        l.label = w;
        skip();
        w = word();
    }
    if (!l.label.empty() && l.label.back() == ':') l.label.pop_back();
    // NAME=value written without spaces
    const size_t eq = l.label.find('=');
    if (eq != std::string::npos) {
        l.operand = l.label.substr(eq + 1) + w + text.substr(p);
        l.label.erase(eq);
        l.mnemonic = "=";
        return l;
    }
    l.mnemonic = upper(w);
    if (l.mnemonic.size() > 1 && l.mnemonic[0] == '=') {  // NAME =value
        l.operand = w.substr(1) + text.substr(p);
        l.mnemonic = "=";
        return l;
    }
    l.operand = text.substr(p);
    return l;
}

std::vector<std::string> split_items(const std::string &s) {
    std::vector<std::string> items;
    size_t start = 0;
    int depth = 0;
    for (size_t i = 0; i <= s.size(); i++) {
        if (i < s.size() && s[i] == '\'') { i = char_constant_end(s, i); continue; }
        if (i < s.size() && s[i] == '(') depth++;
        if (i < s.size() && s[i] == ')') depth--;
        if (i == s.size() || (s[i] == ',' && depth == 0)) {
            items.push_back(trim(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    for (const std::string &item : items) if (item.empty()) throw Fail{"missing value in list: " + s};
    return items;
}

// The folder that INCLUDE paths of a file are relative to ("." for a bare file name).
std::string folder_of(const std::filesystem::path &file) {
    const std::filesystem::path parent = file.parent_path();
    return parent.empty() ? "." : parent.string();
}

bool read_text(const std::string &path, std::string &out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return !f.bad();
}

class Assembly {
public:
    Context c;

    void run_text(const std::string &text, const std::string &file, const std::string &dir, int depth) {
        std::istringstream in(text);
        std::string raw;
        int number = 0;
        while (!c.ended && std::getline(in, raw)) {
            number++;
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            file_ = file;
            line_ = number;
            c.ordinal++;
            c.line_start = c.pc;
            c.line_bytes.clear();
            listed_ = false;
            value_shown_ = false;
            raw_ = &raw;
            try {
                line(raw, dir, depth);
            } catch (const Fail &f) {
                error(f.message);
            }
            if (c.pass == 2 && !listed_) list(raw);
        }
    }

private:
    std::string file_;
    int line_ = 0;
    std::set<std::string> reported_;
    const std::string *raw_ = nullptr;  // the line being handled
    bool listed_ = false;               // its listing line is written
    bool value_shown_ = false;          // EQU, SET: the listing shows the value, not an address
    int64_t value_ = 0;

    std::vector<int> error_lines_;      // ordinal of the line of each error

    void error(const std::string &message) {
        const Error e{file_, line_, message};
        if (!reported_.insert(e.text()).second) return;  // the second pass finds it again
        c.result.errors.push_back(e);
        error_lines_.push_back(c.ordinal);
    }

public:
    // Errors in source order, whichever pass found them.
    std::vector<Error> errors_in_order() const {
        std::vector<size_t> index(error_lines_.size());
        for (size_t i = 0; i < index.size(); i++) index[i] = i;
        std::stable_sort(index.begin(), index.end(),
                         [this](size_t a, size_t b) { return error_lines_[a] < error_lines_[b]; });
        std::vector<Error> sorted;
        for (size_t i : index) sorted.push_back(c.result.errors[i]);
        return sorted;
    }

private:

    void list(const std::string &raw) {
        char buf[32];
        std::string &out = c.result.listing;
        const auto &b = c.line_bytes;
        for (size_t i = 0; i == 0 || i < b.size(); i += 4) {
            std::string hex;
            for (size_t k = i; k < b.size() && k < i + 4; k++) {
                std::snprintf(buf, sizeof buf, "%02X ", b[k]);
                hex += buf;
            }
            const int64_t shown = value_shown_ ? value_ : c.line_start + static_cast<int64_t>(i);
            std::snprintf(buf, sizeof buf, "%04X%c %-12s", static_cast<unsigned>(shown) & 0xFFFF,
                          value_shown_ ? '=' : ' ', hex.c_str());
            out += buf;
            if (i == 0) out += raw;
            while (!out.empty() && out.back() == ' ') out.pop_back();
            out += '\n';
        }
    }

    void define(const std::string &name, const Value &v, bool variable) {
        if (!is_name(name)) return error("bad label: " + name);
        if (c.pass == 1) {
            if (c.defined.count(name) && !(variable && c.variables.count(name)))
                return error("duplicate symbol " + name);
            if (!c.defined.count(name) && variable) c.variables.insert(name);
            c.defined.insert(name);
            if (v.known) c.symbols[name] = v.v;
            else c.symbols.erase(name);
            return;
        }
        auto it = c.symbols.find(name);
        if (!variable && it != c.symbols.end() && it->second != v.v && c.result.errors.empty())
            return error("phase error at " + name);
        c.symbols[name] = v.v;
    }

    void line(const std::string &raw, const std::string &dir, int depth) {
        const Line l = split_line(raw);
        const std::string &m = l.mnemonic;
        if (m == "EQU" || m == "SET" || m == "=") {
            if (l.label.empty()) throw Fail{"missing label for " + m};
            const Value v = c.eval(strip_comment(l.operand));
            value_shown_ = true;
            value_ = v.v;
            return define(l.label, v, m != "EQU");
        }
        if (m == "ORG") {
            const int64_t at = c.eval_now(strip_comment(l.operand));
            if (at < 0 || at > 0xFFFF) throw Fail{"value " + std::to_string(at) + " out of range for 16 bits"};
            c.pc = c.line_start = at;
        }
        if (!l.label.empty()) define(l.label, Value{c.pc, true, {}}, false);
        if (m.empty() || m == "ORG") return;
        if (m == "FCC") return fcc(l.operand);
        const std::string operand = strip_comment(l.operand);
        if (m == "FCB") { for (auto &item : split_items(operand)) c.emit(check8(c.eval(item))); return; }
        if (m == "FDB") { for (auto &item : split_items(operand)) c.emit16(check16(c.eval(item))); return; }
        if (m == "RMB") return reserve(c.eval_now(operand));
        if (m == "FILL") return fill(operand);
        if (m == "SETDP") return setdp(c.eval_now(operand));
        if (m == "INCLUDE") return include(operand, dir, depth);
        if (m == "END") { c.ended = true; return; }
        if (!assemble_instruction(c, m, operand)) throw Fail{"unknown mnemonic " + m};
    }

    // FCC /text/: the first character is the delimiter.
    void fcc(const std::string &operand) {
        const std::string s = trim(operand);
        if (s.empty()) throw Fail{"missing string for FCC"};
        const size_t end = s.find(s[0], 1);
        if (end == std::string::npos) throw Fail{"unterminated string"};
        const std::string rest = trim(s.substr(end + 1));
        if (!rest.empty() && rest[0] != ';') throw Fail{"unexpected text after string: " + rest};
        for (size_t i = 1; i < end; i++) c.emit(static_cast<unsigned char>(s[i]));
    }

    void reserve(int64_t count) {
        if (count < 0 || c.pc + count > 0x10000) throw Fail{"value " + std::to_string(count) + " out of range for RMB"};
        c.pc += count;
    }

    void fill(const std::string &operand) {
        const auto items = split_items(operand);
        if (items.size() != 2) throw Fail{"FILL needs a value and a count"};
        const int value = check8(c.eval(items[0]));
        const int64_t count = c.eval_now(items[1]);
        if (count < 0 || c.pc + count > 0x10000) throw Fail{"value " + std::to_string(count) + " out of range for FILL"};
        for (int64_t i = 0; i < count; i++) c.emit(value);
    }

    void setdp(int64_t page) {
        if (page < 0 || page > 0xFF) throw Fail{"value " + std::to_string(page) + " out of range for 8 bits"};
        c.dp = static_cast<int>(page);
    }

    void include(std::string name, const std::string &dir, int depth) {
        if (name.size() >= 2 && (name[0] == '"' || name[0] == '\'') && name.back() == name[0])
            name = name.substr(1, name.size() - 2);
        if (name.empty()) throw Fail{"missing file name for INCLUDE"};
        if (depth >= MAX_INCLUDE_DEPTH) throw Fail{"includes nested too deep: " + name};
        namespace fs = std::filesystem;
        const fs::path path = (fs::path(dir) / name).lexically_normal();
        std::string text;
        if (!read_text(path.string(), text)) throw Fail{"include file missing: " + name};
        if (c.pass == 2) list(*raw_);  // the INCLUDE line, then the included lines
        const std::string file = file_;
        const int line = line_;
        run_text(text, path.string(), folder_of(path), depth + 1);
        file_ = file;
        line_ = line;
        listed_ = true;
    }
};

}  // namespace

Result assemble(const std::string &source, const std::string &filename, const std::string &include_dir) {
    Assembly a;
    for (int pass = 1; pass <= 2; pass++) {
        Context &c = a.c;
        c.pass = pass;
        c.pc = c.line_start = 0;
        c.dp = 0;
        c.ordinal = 0;
        c.ended = false;
        a.run_text(source, filename, include_dir, 0);
    }
    std::vector<Error> errors = a.errors_in_order();
    Result r = std::move(a.c.result);
    r.errors = std::move(errors);
    for (auto &[name, value] : a.c.symbols) r.symbols[name] = static_cast<int>(value);
    return r;
}

Result assemble_file(const std::string &path) {
    std::string text;
    if (!read_text(path, text)) {
        Result r;
        r.errors.push_back(Error{path, 0, "cannot read source file"});
        return r;
    }
    return assemble(text, path, folder_of(path));
}

}  // namespace ostra::asm6809
