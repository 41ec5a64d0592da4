// The state of one assembly, shared by the line handler (assembler.cpp), the data directives
// (directives.cpp) and the instruction encoder (instructions.cpp).
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "asm/assembler.h"
#include "asm/expression.h"

namespace ostra::asm6809 {

// Bounds that keep any source, however written, to a finite amount of work.
constexpr int MAX_INCLUDE_DEPTH = 16;
constexpr int MAX_MACRO_DEPTH = 64;
constexpr int MAX_PASSES = 50;

struct Context {
    int pass = 1;
    int64_t pc = 0;           // address of the next byte
    int64_t line_start = 0;   // address of the first byte of the current line
    int dp = 0;               // direct page assumed by SETDP
    int ordinal = 0;          // source lines handled so far in this pass
    long bytes = 0;           // bytes emitted in this pass
    long max_bytes = 0;
    bool ended = false;       // END seen
    int scope = 0;            // the block that local (@) symbols belong to
    // Values by key (see key()): those defined in this pass, and for the others their value
    // at the end of the last pass, so that forward references resolve.
    std::map<std::string, int64_t> symbols;
    std::set<std::string> defined;      // keys defined so far in this pass
    std::set<std::string> variables;    // keys defined with SET or = in this pass
    std::map<int, bool> known_in_pass1; // per line: its operand needed no forward reference
    std::map<std::string, std::string> files;  // INCLUDE and INCLUDEBIN contents, read once
    std::vector<uint8_t> line_bytes;    // bytes of the current line, for the listing
    Result result;

    // The symbol table key of a name: a local name (holding `@`) gets its block's number.
    std::string key(const std::string &name) const;
    // Forward references allowed; from the second pass on, an unknown symbol is an error.
    Value eval(const std::string &text) const;
    // Forward references allowed and never an error (EQU, SET).
    Value eval_lenient(const std::string &text) const;
    // A value that must be known from the lines before this one (ORG, RMB, conditions...).
    int64_t eval_now(const std::string &text) const;
    // The operand of this line was fully known in pass 1: short forms may be chosen.
    bool short_forms_allowed(bool known_now);
    void emit(int byte);
    void emit16(int word) { emit(word >> 8); emit(word); }
    void advance(int64_t count, const char *what);  // reserves count bytes, writing none

private:
    Value evaluate_with(const std::string &text, bool defined_before) const;
};

// Range checks; `v` is returned masked to the field.
int check8(const Value &v);
int check16(const Value &v);

// True when `mnemonic` (upper case) names an MC6809 instruction.
bool is_instruction(const std::string &mnemonic);
// True when the instruction reads an operand field (all but the inherent ones).
bool takes_operand(const std::string &mnemonic);
// Assembles one instruction line; false when `mnemonic` is no instruction.
bool assemble_instruction(Context &c, const std::string &mnemonic, const std::string &operand);

// The data and space directives, on their operand field.
void define_bytes(Context &c, const std::string &operand, int width);  // FCB 1, FDB 2
void define_string(Context &c, const std::string &operand, const std::string &directive);  // FCC FCN FCS
void zero_bytes(Context &c, const std::string &operand);   // ZMB
void fill(Context &c, const std::string &operand);          // FILL
void align(Context &c, const std::string &operand);         // ALIGN
void set_direct_page(Context &c, const std::string &operand);  // SETDP
void include_binary(Context &c, const std::string &operand, const std::string &dir);  // INCLUDEBIN

// The path of a file named by INCLUDE or INCLUDEBIN (quotes optional), relative to `dir`;
// its contents are read once and kept in c.files.
const std::string &named_file(Context &c, const std::string &operand, const std::string &dir,
                              const std::string &directive, std::string *path = nullptr);
// Why `path` cannot be read as a source or binary file, or "" when it can.
std::string file_problem(const std::string &path);
bool read_file(const std::string &path, std::string &out);

std::string upper(std::string s);
std::string trim(const std::string &s);

}  // namespace ostra::asm6809
