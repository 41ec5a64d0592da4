// Macro arguments and their substitution into the lines of a body.
#include "asm/macros.h"

#include "asm/fields.h"

namespace ostra::asm6809 {

// Splits a call's operand into arguments, then puts them into a body line in one pass from left to
// right. Inserted text is not scanned again, so a \2 inside an argument stays as written.
MacroCall macro_arguments(const std::string &operand) {
    MacroCall call;
    call.all = operand;
    if (!operand.empty()) call.args = split_items(operand, true);
    return call;
}

std::string substitute(const std::string &line, const MacroCall &call, std::string &missing) {
    std::string out;
    for (size_t i = 0; i < line.size(); i++) {
        const char next = i + 1 < line.size() ? line[i + 1] : 0;
        if (line[i] != '\\' || !(next == '*' || (next >= '1' && next <= '9'))) {
            out += line[i];
            continue;
        }
        i++;
        if (next == '*') {
            out += call.all;
            continue;
        }
        const size_t n = static_cast<size_t>(next - '1');
        // With one argument, a\2b becomes ab and `missing` gets \2, unless it already holds an
        // earlier one.
        if (n < call.args.size()) out += call.args[n];
        else if (missing.empty()) missing = std::string("\\") + next;
    }
    return out;
}

}  // namespace ostra::asm6809
