// The fields of a source line in the Motorola layout: label, operation, operand, comment.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace ostra::asm6809 {

struct Line {
    std::string label;      // without its colon
    std::string operation;  // upper case
    std::string rest;       // the text after the operation: the operand field, then the comment
};

// `is_operation` tells whether an upper-case word names an instruction, a directive or a macro.
Line split_line(const std::string &text, const std::function<bool(const std::string &)> &is_operation);

// The operand field at the start of `rest` (after blanks): it ends at the first blank or `;`
// outside a string ("..."), a character constant ('c) and, when `delimited`, the text between
// the first character and its next occurrence (FCC /text/).
std::string operand_field(const std::string &rest, bool delimited = false);

// The items of a comma-separated list (an operand field: no blank but in strings and
// character constants); commas inside parentheses, strings and character constants do not
// separate. `allow_empty` keeps empty items (macro arguments).
std::vector<std::string> split_items(const std::string &s, bool allow_empty = false);

bool is_name(const std::string &s);
bool is_blank(char ch);

}  // namespace ostra::asm6809
