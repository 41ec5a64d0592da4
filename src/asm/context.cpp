// The state of one assembly: symbols looked up by block, expressions evaluated against them,
// bytes emitted within the address space; and the views of a Result's bytes.
#include <cctype>

#include "asm/context.h"

namespace ostra::asm6809 {

std::string Error::text() const { return file + ":" + std::to_string(line) + ": " + message; }

// An empty result gives 0 here and in highest(), the same answer as a single byte at address 0;
// the map itself tells the two apart.
unsigned Result::lowest() const { return bytes.empty() ? 0 : bytes.begin()->first; }
unsigned Result::highest() const { return bytes.empty() ? 0 : bytes.rbegin()->first; }

std::vector<uint8_t> Result::range(unsigned base, unsigned size, uint8_t fill) const {
    std::vector<uint8_t> out(size, fill);
    // The keys are ordered, so the walk starts at the first byte at or above base and stops at the
    // first one past the window. Addresses with no byte keep the fill value.
    for (auto it = bytes.lower_bound(base); it != bytes.end() && it->first - base < size; ++it)
        out[it->first - base] = it->second;
    return out;
}

std::vector<uint8_t> Result::image() const {
    if (bytes.empty()) return {};
    // The + 1 counts both ends: bytes at $1000 and $1003 give an image of 4, with two filled
    // places between them.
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
    // An unknown value is only a placeholder, so it skips the range check. Signed and unsigned
    // readings are both accepted: -1 and 255 each give $FF.
    if (v.known && (v.v < -128 || v.v > 255))
        throw Fail{"value " + std::to_string(v.v) + " out of range for 8 bits"};
    return static_cast<int>(v.v & 0xFF);
}

int check16(const Value &v) {
    if (v.known && (v.v < -32768 || v.v > 0xFFFF))
        throw Fail{"value " + std::to_string(v.v) + " out of range for 16 bits"};
    return static_cast<int>(v.v & 0xFFFF);
}

std::string Context::key(const std::string &name) const {
    // `#` cannot occur in a symbol name, so a local key such as `@loop#3` never collides with a
    // global one.
    return name.find('@') == std::string::npos ? name : name + "#" + std::to_string(scope);
}

Value Context::evaluate_with(const std::string &text, bool defined_before) const {
    // The address passed for `*` is line_start, not pc, so it stays the same while the line emits
    // bytes: both words of `FDB *,*` are equal.
    return evaluate(text, [this, defined_before](const std::string &name) -> std::optional<int64_t> {
        const std::string k = key(name);
        auto it = symbols.find(k);
        // A symbol may still hold its value from the last pass; with defined_before it counts as
        // unknown until this pass has defined it.
        if (it == symbols.end() || (defined_before && !defined.count(k))) return std::nullopt;
        return it->second;
    }, line_start);
}

Value Context::eval_lenient(const std::string &text) const { return evaluate_with(text, false); }

Value Context::eval(const std::string &text) const {
    const Value v = evaluate_with(text, false);
    if (!v.known && pass > 1) throw Fail{"undefined symbol " + v.unknown};
    return v;
}

int64_t Context::eval_now(const std::string &text) const {
    const Value v = evaluate_with(text, true);
    if (!v.known) throw Fail{"symbol " + v.unknown + " must be defined before this line"};
    return v.v;
}

bool Context::short_forms_allowed(bool known_now) {
    // Pass 1 records the answer under the line's ordinal and later passes repeat it. A forward
    // reference therefore keeps its long form even once its value is known, so ordinal must count
    // lines alike in each pass.
    if (pass == 1) return known_in_pass1[ordinal] = known_now;
    return known_in_pass1[ordinal];
}

void Context::emit(int byte) {
    if (pc > 0xFFFF) throw Fail{"address beyond $FFFF"};
    if (++bytes > max_bytes) throw Fail{"more than " + std::to_string(max_bytes) + " bytes to assemble", true};
    // Pass 1 moves pc and counts bytes but stores nothing in the result, since forward references
    // may still be placeholders then.
    if (pass > 1) result.bytes[static_cast<unsigned>(pc)] = static_cast<uint8_t>(byte);
    line_bytes.push_back(static_cast<uint8_t>(byte));
    pc++;
}

void Context::advance(int64_t count, const char *what) {
    // pc may end at exactly $10000, just past the last address; a following emit() then fails.
    if (count < 0 || pc + count > 0x10000) throw Fail{"value " + std::to_string(count) + " out of range for " + what};
    pc += count;
}

}  // namespace ostra::asm6809
