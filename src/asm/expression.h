// Expressions of the assembler: numbers ($hex, 0x hex, %binary, decimal, 'c), symbols, `*`
// for the current address, the operators + - * / % & | ^ << >>, unary - and ~, parentheses.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ostra::asm6809 {

// An assembly error raised while a line is handled; the line loop adds file and line.
struct Fail {
    std::string message;
};

struct Value {
    int64_t v = 0;
    bool known = true;       // false while a symbol it uses is not yet defined
    std::string unknown;     // the first such symbol
};

using Lookup = std::function<std::optional<int64_t>(const std::string &)>;

// Evaluates the whole of `text`; throws Fail on a malformed expression or division by zero.
Value evaluate(const std::string &text, const Lookup &lookup, int64_t pc);

// Index of the last character of the character constant ('c or 'c') that starts at i.
size_t char_constant_end(const std::string &s, size_t i);

bool is_symbol_start(char c);
bool is_symbol_char(char c);

}  // namespace ostra::asm6809
