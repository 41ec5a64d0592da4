// Expressions of the assembler: numbers ($hex, 0x hex, %binary, decimal, 'c), symbols, `*`
// for the current address, the operators + - * / % & | ^ << >>, unary - + ~, parentheses.
// Arithmetic is 32-bit two's complement: every number and every result is taken modulo 2^32
// and read as a signed value, so that nothing an expression says can overflow.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ostra::asm6809 {

// An assembly error raised while a line is handled; the line loop adds file and line. A fatal
// one ends the assembly (nesting without end, a source that expands without limit).
struct Fail {
    std::string message;
    bool fatal = false;
};

struct Value {
    int64_t v = 0;           // within -2^31 .. 2^31-1
    bool known = true;       // false while a symbol it uses is not yet defined
    std::string unknown;     // the first such symbol
};

using Lookup = std::function<std::optional<int64_t>(const std::string &)>;

// Parentheses and unary operators nested deeper than this are an error.
constexpr int MAX_EXPRESSION_DEPTH = 100;

// Evaluates the whole of `text`; throws Fail on a malformed expression or division by zero.
Value evaluate(const std::string &text, const Lookup &lookup, int64_t pc);

// Index of the last character of the character constant ('c or 'c') that starts at i.
size_t char_constant_end(const std::string &s, size_t i);

bool is_symbol_start(char c);
bool is_symbol_char(char c);

}  // namespace ostra::asm6809
