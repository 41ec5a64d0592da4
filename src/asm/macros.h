// Macros: a body of source lines recorded between NAME MACRO and ENDM, expanded where NAME
// is used as an operation with \1 to \9 replaced by its arguments and \* by all of them.
#pragma once
#include <string>
#include <vector>

namespace ostra::asm6809 {

struct Macro {
    std::string name;  // upper case: macros are called as operations are
    std::string file, dir;
    int line = 0;      // of the MACRO line; the body starts on the next one
    std::vector<std::string> body;
};

struct MacroCall {
    std::vector<std::string> args;  // \1 is args[0]
    std::string all;                // \*
};

// The arguments of a call: its operand field, split at commas outside strings, character
// constants and parentheses. No operand: no argument.
MacroCall macro_arguments(const std::string &operand);

// `line` with its arguments put in. `missing` gets the first \n with no argument ("\3"), for
// the caller to report only if the line is assembled (a skipped line may name one).
std::string substitute(const std::string &line, const MacroCall &call, std::string &missing);

}  // namespace ostra::asm6809
