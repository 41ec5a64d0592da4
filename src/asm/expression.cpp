// Recursive-descent evaluation of assembler expressions, with C's operator precedence, in
// 32-bit wrap-around arithmetic.
#include "asm/expression.h"

#include <cctype>

namespace ostra::asm6809 {

// `@` is a symbol character because Context::key() uses it to recognize local names.
bool is_symbol_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '@';
}
bool is_symbol_char(char c) {
    return is_symbol_start(c) || std::isdigit(static_cast<unsigned char>(c));
}

// The closing quote is optional: for `'a'+1` with i = 0 the result is 2, for `'a+1` it is 1. A
// quote that ends the text returns its own index, so a caller that continues at the result plus
// one never passes the end.
size_t char_constant_end(const std::string &s, size_t i) {
    if (i + 1 >= s.size()) return i;
    return i + 2 < s.size() && s[i + 2] == '\'' ? i + 2 : i + 1;
}

namespace {

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    // 99 is above every base in use, so any other character ends a number.
    return 99;
}

// The signed 32-bit value of the low 32 bits of u.
int64_t wrap(uint64_t u) {
    // Values from 2^31 upward become negative: $FFFFFFFF gives -1 and $80000000 gives -2^31.
    u &= 0xFFFFFFFFu;
    return u >= 0x80000000u ? static_cast<int64_t>(u) - 0x100000000ll : static_cast<int64_t>(u);
}

// Unsigned operands let the operators wrap, where signed overflow would be undefined.
uint32_t bits(int64_t v) { return static_cast<uint32_t>(v & 0xFFFFFFFF); }

// Reads the text once from left to right, with p_ as the cursor shared by the methods. It keeps
// references to the text and the lookup, so both must outlive it; evaluate() uses it within a
// single expression.
class Parser {
public:
    Parser(const std::string &s, const Lookup &lookup, int64_t pc) : s_(s), lookup_(lookup), pc_(pc) {}

    Value all() {
        Value v = binary(0);
        skip();
        // binary() stops at the first character it cannot use; anything left over, such as the
        // second value in `1 2`, makes the expression malformed.
        if (p_ < s_.size()) throw Fail{"bad expression: " + s_};
        return v;
    }

private:
    const std::string &s_;
    const Lookup &lookup_;
    int64_t pc_;
    size_t p_ = 0;
    int depth_ = 0;

    void skip() {
        while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) p_++;
    }
    // Moves past op when it comes next after blanks; otherwise only the blanks are consumed, so
    // another operator can be tried at the same place.
    bool eat(const char *op) {
        skip();
        size_t n = 0;
        while (op[n]) n++;
        if (s_.compare(p_, n, op) != 0) return false;
        p_ += n;
        return true;
    }

    // Binary operators by precedence level, loosest first.
    static constexpr const char *LEVELS[6][3] = {
        {"|", nullptr, nullptr}, {"^", nullptr, nullptr}, {"&", nullptr, nullptr},
        {"<<", ">>", nullptr},   {"+", "-", nullptr},     {"*", "/", "%"},
    };

    Value binary(int level) {
        // Level 6 lies past the last row of LEVELS, where operands begin.
        if (level == 6) return unary();
        Value left = binary(level + 1);
        for (;;) {
            const char *op = nullptr;
            for (const char *candidate : LEVELS[level])
                if (candidate && eat(candidate)) { op = candidate; break; }
            if (!op) return left;
            // The right side is parsed one level tighter, which makes operators of the same level
            // group to the left: 10-4-3 is combined as 6-3 and gives 3.
            Value right = binary(level + 1);
            left = combine(left, op, right);
        }
    }

    static Value combine(const Value &a, const char *op, const Value &b) {
        Value r;
        r.known = a.known && b.known;
        r.unknown = !a.known ? a.unknown : b.unknown;
        // Returning before the arithmetic keeps a placeholder of 0 from raising a division by zero
        // in pass 1.
        if (!r.known) return r;
        const uint64_t x = bits(a.v), y = bits(b.v);
        switch (op[0]) {
        case '|': r.v = wrap(x | y); break;
        case '^': r.v = wrap(x ^ y); break;
        case '&': r.v = wrap(x & y); break;
        // A negative count becomes a large unsigned one and gives 0. The test also keeps the shift
        // below the 64-bit width, beyond which it would be undefined.
        case '<': r.v = y < 32 ? wrap(x << y) : 0; break;
        case '>':  // arithmetic: the sign fills in; a count of 32 or more leaves only the sign
            // For negative values the complement is shifted, so no negative number is: -8 >> 1
            // goes 7, 3, ~3 = -4.
            r.v = a.v < 0 ? ~(~a.v >> (y < 32 ? y : 31)) : (y < 32 ? a.v >> y : 0);
            break;
        case '+': r.v = wrap(x + y); break;
        case '-': r.v = wrap(x - y); break;
        case '*': r.v = wrap(x * y); break;
        case '/':
        case '%':  // on the signed values, in 64 bits: -2^31 / -1 does not overflow there
            if (y == 0) throw Fail{"division by zero"};
            r.v = wrap(static_cast<uint64_t>(op[0] == '/' ? a.v / b.v : a.v % b.v));
            break;
        }
        return r;
    }

    // Parentheses and unary operators recurse: their depth is bounded so that no line can
    // exhaust the stack.
    struct Nested {
        int &depth;
        explicit Nested(int &d) : depth(d) {
            if (++depth > MAX_EXPRESSION_DEPTH) throw Fail{"expression nested too deep"};
        }
        // The depth falls again when the group closes, so it measures nesting and not the number
        // of groups: `(1)+(2)` reaches 1.
        ~Nested() { depth--; }
    };

    Value unary() {
        skip();
        if (p_ < s_.size() && (s_[p_] == '-' || s_[p_] == '~' || s_[p_] == '+')) {
            const char op = s_[p_++];
            Nested n(depth_);
            Value v = unary();
            // Negation wraps too: -2^31 has no positive counterpart in 32 bits and stays as it is.
            if (op == '-') v.v = wrap(0 - static_cast<uint64_t>(bits(v.v)));
            if (op == '~') v.v = wrap(~bits(v.v));
            return v;
        }
        return primary();
    }

    Value number(int base) {
        const size_t start = p_;
        int64_t v = 0;
        while (p_ < s_.size() && digit_value(s_[p_]) < base) {
            v = v * base + digit_value(s_[p_++]);
            // Testing after each digit keeps v small enough that the next multiplication cannot
            // overflow 64 bits, however long the number is.
            if (v > 0xFFFFFFFFll) throw Fail{"number too large: " + s_.substr(start)};
        }
        // Requires at least one digit, and refuses a digit or letter the base does not allow right
        // after the number, as in `%102` or `12AB`.
        if (p_ == start || (p_ < s_.size() && is_symbol_char(s_[p_])))
            throw Fail{"bad number: " + s_.substr(start > 0 ? start - 1 : 0)};
        return Value{wrap(static_cast<uint64_t>(v)), true, {}};
    }

    Value primary() {
        skip();
        if (p_ >= s_.size()) throw Fail{"missing value: " + s_};
        const char c = s_[p_];
        if (c == '(') {
            p_++;
            Nested n(depth_);
            Value v = binary(0);
            if (!eat(")")) throw Fail{"missing ): " + s_};
            return v;
        }
        if (c == '$') { p_++; return number(16); }
        // `%` and `*` are also operators. Here a value is expected, so they mean a binary number
        // and the current address; after a value, binary() takes them as remainder and product.
        if (c == '%') { p_++; return number(2); }
        if (c == '0' && p_ + 1 < s_.size() && (s_[p_ + 1] == 'x' || s_[p_ + 1] == 'X')) {
            p_ += 2;
            return number(16);
        }
        if (std::isdigit(static_cast<unsigned char>(c))) return number(10);
        if (c == '\'') {
            if (p_ + 1 >= s_.size()) throw Fail{"bad character constant: " + s_};
            const int64_t v = static_cast<unsigned char>(s_[p_ + 1]);
            p_ = char_constant_end(s_, p_) + 1;  // the closing quote is optional
            return Value{v, true, {}};
        }
        if (c == '*') { p_++; return Value{pc_, true, {}}; }
        if (is_symbol_start(c)) {
            const size_t start = p_;
            while (p_ < s_.size() && is_symbol_char(s_[p_])) p_++;
            const std::string name = s_.substr(start, p_ - start);
            if (auto v = lookup_(name)) return Value{*v, true, {}};
            // An undefined symbol is no error at this point; its name travels with the result so
            // that eval() or eval_now() can report it.
            return Value{0, false, name};
        }
        throw Fail{"bad expression: " + s_};
    }
};

}  // namespace

Value evaluate(const std::string &text, const Lookup &lookup, int64_t pc) {
    return Parser(text, lookup, pc).all();
}

}  // namespace ostra::asm6809
