// The state of one assembly, shared by the line handler (assembler.cpp) and the instruction
// encoder (instructions.cpp).
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "asm/assembler.h"
#include "asm/expression.h"

namespace ostra::asm6809 {

struct Context {
    int pass = 1;
    int64_t pc = 0;           // address of the next byte
    int64_t line_start = 0;   // address of the first byte of the current line
    int dp = 0;               // direct page assumed by SETDP
    int ordinal = 0;          // source lines handled so far in this pass
    bool ended = false;       // END seen
    std::map<std::string, int64_t> symbols;
    std::set<std::string> defined;      // names defined so far in pass 1 (duplicates)
    std::set<std::string> variables;    // names defined with SET or =
    std::map<int, bool> known_in_pass1; // per line: its operand needed no forward reference
    std::vector<uint8_t> line_bytes;    // bytes of the current line, for the listing
    Result result;

    Value eval(const std::string &text) const;
    // A value that must be known now (ORG, RMB, FILL count, SETDP).
    int64_t eval_now(const std::string &text) const;
    // The operand of this line was fully known in pass 1: short forms may be chosen.
    bool short_forms_allowed(bool known_now);
    void emit(int byte);
    void emit16(int word) { emit(word >> 8); emit(word); }
};

// Range checks; `v` is returned masked to the field.
int check8(const Value &v);
int check16(const Value &v);

// True when `mnemonic` (upper case) names an MC6809 instruction.
bool is_instruction(const std::string &mnemonic);
// Assembles one instruction line; false when `mnemonic` is no instruction.
bool assemble_instruction(Context &c, const std::string &mnemonic, const std::string &operand);

std::string upper(std::string s);
std::string trim(const std::string &s);

}  // namespace ostra::asm6809
