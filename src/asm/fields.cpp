// Splitting a source line into its fields, and an operand field into its items. A blank ends
// the operand field, so that what follows it is a comment; strings, character constants and
// FCC delimiters keep their blanks as data.
#include "asm/fields.h"

#include "asm/context.h"

namespace ostra::asm6809 {

bool is_blank(char ch) { return ch == ' ' || ch == '\t'; }

bool is_name(const std::string &s) {
    if (s.empty() || !is_symbol_start(s[0])) return false;
    for (char ch : s) if (!is_symbol_char(ch)) return false;
    return true;
}

namespace {

// The index just past the string ("...") or character constant that starts at i.
size_t quoted_end(const std::string &s, size_t i) {
    if (s[i] == '\'') return char_constant_end(s, i) + 1;
    const size_t close = s.find('"', i + 1);
    return close == std::string::npos ? s.size() : close + 1;
}

bool is_quote(char ch) { return ch == '"' || ch == '\''; }

}  // namespace

std::string operand_field(const std::string &rest, bool delimited) {
    size_t p = 0;
    while (p < rest.size() && is_blank(rest[p])) p++;
    const size_t start = p;
    if (delimited && p < rest.size()) {
        const size_t close = rest.find(rest[p], p + 1);
        p = close == std::string::npos ? rest.size() : close + 1;
    }
    while (p < rest.size() && !is_blank(rest[p]) && rest[p] != ';') p = is_quote(rest[p]) ? quoted_end(rest, p) : p + 1;
    return rest.substr(start, p - start);
}

std::vector<std::string> split_items(const std::string &s, bool allow_empty) {
    std::vector<std::string> items;
    size_t start = 0;
    int depth = 0;
    for (size_t i = 0; i <= s.size();) {
        if (i < s.size() && is_quote(s[i])) { i = quoted_end(s, i); continue; }
        if (i < s.size() && s[i] == '(') depth++;
        if (i < s.size() && s[i] == ')') depth--;
        if (i >= s.size() || (s[i] == ',' && depth == 0)) {
            items.push_back(s.substr(start, std::min(i, s.size()) - start));
            start = i + 1;
        }
        i++;
    }
    if (!allow_empty)
        for (const std::string &item : items) if (item.empty()) throw Fail{"missing value in list: " + s};
    return items;
}

// A label starts in column 1, or anywhere when it ends with a colon. A word in column 1 that
// names an operation is read as that, so that sources written without indentation still
// assemble, unless an operation follows it: then it is a label ("fill  LDA #1").
Line split_line(const std::string &text, const std::function<bool(const std::string &)> &is_operation) {
    Line l;
    size_t p = 0;
    auto word = [&] {
        const size_t start = p;
        while (p < text.size() && !is_blank(text[p]) && text[p] != ';') p++;
        return text.substr(start, p - start);
    };
    auto skip = [&] { while (p < text.size() && is_blank(text[p])) p++; };
    if (text.empty() || text[0] == '*' || text[0] == ';') return l;
    if (!is_blank(text[0])) {
        l.label = word();
        const std::string u = upper(l.label);
        auto next_is_operation = [&] {
            const size_t after_label = p;
            skip();
            const std::string next = upper(word());
            p = after_label;
            return is_operation(next);
        };
        if (is_operation(u) && !next_is_operation()) {
            l.operation = u;
            l.label.clear();
            l.rest = text.substr(p);
            return l;
        }
    }
    // NAME=value written without spaces
    const size_t eq = l.label.find('=');
    if (eq != std::string::npos) {
        l.rest = l.label.substr(eq + 1) + text.substr(p);
        l.label.erase(eq);
        l.operation = "=";
        return l;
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
    l.operation = upper(w);
    if (l.operation.size() > 1 && l.operation[0] == '=') {  // NAME =value
        l.rest = w.substr(1) + text.substr(p);
        l.operation = "=";
        return l;
    }
    l.rest = text.substr(p);
    return l;
}

}  // namespace ostra::asm6809
