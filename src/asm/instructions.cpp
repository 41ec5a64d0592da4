// Encoding of MC6809 instructions: the operand forms of each addressing mode, the choice
// between direct and extended and between 5-, 8- and 16-bit indexed offsets.
#include <cctype>
#include <map>

#include "asm/context.h"
#include "cpu/opcode_list.h"

namespace ostra::asm6809 {

namespace {

// A page of 0 means that the opcode has no prefix byte; otherwise the page is written before the
// code.
struct Form {
    uint8_t page, code;
};
using Forms = std::map<char, Form>;  // by mode letter

// Built on the first call and unchanged afterwards, so an Encoder can hold references to its names
// and forms.
const std::map<std::string, Forms> &instruction_table() {
    static const std::map<std::string, Forms> table = [] {
        std::map<std::string, Forms> t;
        for (const Opcode &op : OPCODE_LIST) t[op.mnemonic][op.mode] = Form{op.page, op.code};
        // The second names the MC6809 gives to the same opcodes.
        const char *aliases[][2] = {{"LSL", "ASL"},   {"LSLA", "ASLA"}, {"LSLB", "ASLB"},
                                    {"BHS", "BCC"},   {"BLO", "BCS"},   {"LBHS", "LBCC"},
                                    {"LBLO", "LBCS"}};
        // at() makes an alias of a name absent from the list throw, where operator[] would
        // silently add an instruction without forms.
        for (auto &a : aliases) t[a[0]] = t.at(a[1]);
        return t;
    }();
    return table;
}

// The comma that separates an indexed offset from its register (the last one outside
// parentheses and character constants), or npos.
size_t last_top_comma(const std::string &s) {
    size_t found = std::string::npos;
    int depth = 0;
    for (size_t i = 0; i < s.size(); i++) {
        // Skips the quoted character, which may itself be a comma or a parenthesis: in `',,X` the
        // comma at index 1 is data and the one at index 2 separates.
        if (s[i] == '\'') { i = char_constant_end(s, i); continue; }
        if (s[i] == '(') depth++;
        if (s[i] == ')') depth--;
        if (s[i] == ',' && depth == 0) found = i;
    }
    return found;
}

bool fits_signed8(int64_t v) { return v >= -128 && v <= 127; }

// Transfer codes of EXG and TFR.
int pair_code(const std::string &name) {
    // In these codes bit 3 marks the 8-bit registers, so they start at 8.
    static const std::map<std::string, int> codes = {
        {"D", 0}, {"X", 1}, {"Y", 2}, {"U", 3}, {"S", 4}, {"PC", 5},
        {"A", 8}, {"B", 9}, {"CC", 10}, {"DP", 11}};
    auto it = codes.find(upper(trim(name)));
    if (it == codes.end()) throw Fail{"bad register: " + trim(name)};
    return it->second;
}

std::vector<std::string> split_commas(const std::string &s) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Running to i == s.size() closes the last part as well. An empty part, as in `A,,B`, is kept,
    // and list() then refuses it as a bad register.
    for (size_t i = 0; i <= s.size(); i++)
        if (i == s.size() || s[i] == ',') {
            parts.push_back(trim(s.substr(start, i - start)));
            start = i + 1;
        }
    return parts;
}

// Encodes one line into out_, starting with opcode() and then adding operand bytes. The mnemonic
// and the forms are held by reference and must outlive it; the operand is copied.
class Encoder {
public:
    Encoder(Context &c, const std::string &mnemonic, const Forms &forms, const std::string &operand)
        : c_(c), name_(mnemonic), forms_(forms), op_(operand) {}

    // The instruction's bytes; nothing is written before the whole line is encoded, so that a
    // line in error adds no byte.
    const std::vector<uint8_t> &bytes() const { return out_; }

    void run() {
        // The order of the tests matters. Instructions whose forms fix the operand's syntax come
        // first: the comma in `TFR A,B` or `PSHS A,X` would otherwise be taken for an indexed
        // operand, and list() handles `#` itself.
        if (has('-')) {
            if (!op_.empty()) bad_mode();
            return opcode('-');
        }
        if (op_.empty()) throw Fail{"missing operand for " + name_};
        if (has('o') || has('O')) return branch();
        if (has('r')) return pair();
        if (has('R')) return list();
        if (op_[0] == '#') return immediate();
        if (op_[0] == '[' || last_top_comma(op_) != std::string::npos) return indexed();
        memory();
    }

private:
    Context &c_;
    const std::string &name_;
    const Forms &forms_;
    const std::string op_;
    std::vector<uint8_t> out_;

    bool has(char mode) const { return forms_.count(mode) != 0; }
    [[noreturn]] void bad_mode() const {
        throw Fail{"addressing mode not allowed for " + name_ + ": " + op_};
    }
    // Starts the output with the prefix, if any, and the opcode. It must run before after() is
    // used, which counts the bytes in out_; a mode the instruction lacks ends in bad_mode().
    void opcode(char mode) {
        auto it = forms_.find(mode);
        if (it == forms_.end()) bad_mode();
        out_.clear();
        if (it->second.page) out_.push_back(it->second.page);
        out_.push_back(it->second.code);
    }
    void byte(int b) { out_.push_back(static_cast<uint8_t>(b)); }
    void word(int w) { byte(w >> 8); byte(w); }
    // Address of the byte after the instruction, once `more` bytes follow those so far.
    int64_t after(int more) const { return c_.line_start + static_cast<int64_t>(out_.size()) + more; }

    // The table decides the width: 'i' takes one byte and 'I' takes two, so `#-1` becomes FF or FF
    // FF.
    void immediate() {
        const Value v = c_.eval(op_.substr(1));
        if (has('i')) { opcode('i'); byte(check8(v)); }
        else if (has('I')) { opcode('I'); word(check16(v)); }
        else bad_mode();
    }

    void memory() {
        const bool force_direct = op_[0] == '<', force_extended = op_[0] == '>';
        const Value v = c_.eval(force_direct || force_extended ? op_.substr(1) : op_);
        const int address = check16(v);
        // Called even when `<` or `>` forces the size, so pass 1 records an answer for this line
        // in any case.
        const bool short_ok = c_.short_forms_allowed(v.known);
        // Direct is chosen when the high byte equals the page set by SETDP: with dp = $20, $2045
        // is written as the single byte 45, while $0045 needs the extended form. A forward
        // reference always takes extended unless forced.
        bool direct = force_direct || (!force_extended && has('d') && short_ok && (address >> 8) == c_.dp);
        // A forced direct address may be given as a bare offset or as a full address on the page:
        // with dp = $20, both `<$45` and `<$2045` give 45, and `<$3045` fails.
        if (direct && force_direct && v.known && v.v > 0xFF && (address >> 8) != c_.dp)
            throw Fail{"value " + std::to_string(v.v) + " out of range for the direct page"};
        opcode(direct ? 'd' : 'e');
        if (direct) byte(address);
        else word(address);
    }

    void branch() {
        const Value v = c_.eval(op_);
        const bool is_short = has('o');
        opcode(is_short ? 'o' : 'O');
        // The offset counts from the end of the instruction. A short branch at $1000 with a
        // one-byte opcode ends at $1002, so branching to itself gives -2, byte FE.
        const int64_t offset = v.v - after(is_short ? 1 : 2);
        if (is_short) {
            // While the target is unknown the offset is meaningless, so the range is not checked
            // until the value is known.
            if (v.known && !fits_signed8(offset))
                throw Fail{"branch out of range: offset " + std::to_string(offset)};
            byte(static_cast<int>(offset));
        } else {
            // The low 16 bits suffice without a range check, because addresses wrap at 64K: any
            // target can be reached from anywhere.
            word(static_cast<int>(offset));
        }
    }

    void pair() {
        const size_t comma = op_.find(',');
        if (comma == std::string::npos) throw Fail{"bad register pair: " + op_};
        const int first = pair_code(op_.substr(0, comma)), second = pair_code(op_.substr(comma + 1));
        opcode('r');
        // The first register goes into the high four bits: `A,B` gives $89 and `X,Y` gives $12.
        byte(first << 4 | second);
    }

    void list() {
        opcode('R');
        // `#` gives the register mask directly instead of naming registers.
        if (op_[0] == '#') return byte(check8(c_.eval(op_.substr(1))));
        // The fourth letter names the stack pushed or pulled: the other stack pointer is bit 6.
        const char other = name_[3] == 'S' ? 'U' : 'S';
        int post = 0;
        for (const std::string &reg : split_commas(op_)) {
            const std::string r = upper(reg);
            static const std::map<std::string, int> bits = {
                {"CC", 0x01}, {"A", 0x02}, {"B", 0x04}, {"D", 0x06},
                {"DP", 0x08}, {"X", 0x10}, {"Y", 0x20}, {"PC", 0x80}};
            // A stack cannot push or pull its own pointer: for PSHS the other pointer is U, and S
            // falls through to the error. The bits combine in any order, so `A,X` and `X,A` both
            // give $12.
            if (r.size() == 1 && r[0] == other) post |= 0x40;
            else if (bits.count(r)) post |= bits.at(r);
            else throw Fail{"bad register in list: " + reg};
        }
        byte(post);
    }

    void indexed() {
        const bool indirect = op_[0] == '[';
        std::string body = op_;
        if (indirect) {
            if (op_.back() != ']') throw Fail{"missing ]: " + op_};
            body = trim(op_.substr(1, op_.size() - 2));
        }
        // Written before the operand is examined, since pc_relative() needs the opcode's length to
        // work out its offsets.
        opcode('x');
        // Bit 4 of the postbyte selects indirection and is combined into the forms below.
        const int ind = indirect ? 0x10 : 0;
        const size_t comma = last_top_comma(body);
        if (comma == std::string::npos) {  // [n]: extended indirect
            if (!indirect) bad_mode();
            // $9F already includes the indirect bit; the full address follows it.
            byte(0x9F);
            return word(check16(c_.eval(body)));
        }
        std::string offset = trim(body.substr(0, comma));
        std::string reg = upper(trim(body.substr(comma + 1)));
        int increment = 0, decrement = 0;
        // The signs are stripped and counted, leaving the bare register name: `X++` gives X with
        // an increment of 2. Counts above 2 are refused below.
        while (!reg.empty() && reg.back() == '+') { reg.pop_back(); increment++; }
        while (!reg.empty() && reg.front() == '-') { reg.erase(0, 1); decrement++; }
        // Handled before the base registers, since the program counter has its own postbytes and
        // allows no increment or decrement.
        if (reg == "PC" || reg == "PCR") {
            if (increment || decrement) bad_index();
            return pc_relative(offset, reg == "PCR", ind);
        }
        static const std::map<std::string, int> bases = {{"X", 0x00}, {"Y", 0x20}, {"U", 0x40}, {"S", 0x60}};
        auto base = bases.find(reg);
        if (base == bases.end() || increment > 2 || decrement > 2 || (increment && decrement)) bad_index();
        const int rr = base->second;
        if (increment || decrement) {
            // ,R+ and ,-R have no indirect form.
            if (!offset.empty() || (indirect && (increment == 1 || decrement == 1))) bad_index();
            // The low bits become 0 for `,R+`, 1 for `,R++`, 2 for `,-R` and 3 for `,--R`. So
            // `,Y++` gives $80 | $20 | 1 = $A1, and `[,Y++]` gives $B1.
            return byte(0x80 | rr | ind | (increment ? increment - 1 : decrement + 1));
        }
        const std::string acc = upper(offset);
        if (offset.empty()) return byte(0x84 | rr | ind);
        // Accumulator names are matched before symbols, in either case, so a symbol called A, B or
        // D cannot stand alone as an offset.
        if (acc == "A") return byte(0x86 | rr | ind);
        if (acc == "B") return byte(0x85 | rr | ind);
        if (acc == "D") return byte(0x8B | rr | ind);
        constant_offset(offset, rr, ind);
    }

    [[noreturn]] void bad_index() const { throw Fail{"bad indexed operand: " + op_}; }

    // `<` forces an 8-bit offset, `>` a 16-bit one; otherwise the shortest that holds a value
    // known in the first pass.
    static int forced_size(std::string &offset) {
        if (offset.empty() || (offset[0] != '<' && offset[0] != '>')) return 0;
        const int size = offset[0] == '<' ? 8 : 16;
        // Removes the prefix from the caller's string, so that what remains can be evaluated as an
        // expression.
        offset.erase(0, 1);
        return size;
    }

    void constant_offset(std::string offset, int rr, int ind) {
        const int forced = forced_size(offset);
        const Value v = c_.eval(offset);
        const bool short_ok = c_.short_forms_allowed(v.known);
        // The 5-bit offset sits in the postbyte itself, with bit 7 clear, and has no indirect
        // form: `-1,Y` gives $20 | $1F = $3F. An indirect operand therefore needs at least an
        // 8-bit offset.
        if (!forced && short_ok && !ind && v.v >= -16 && v.v <= 15)
            return byte(rr | (static_cast<int>(v.v) & 0x1F));
        if (forced == 8 || (!forced && short_ok && fits_signed8(v.v))) {
            byte(0x88 | rr | ind);
            return byte(check8(v));
        }
        // Also reached by forward references, which stay at 16 bits even when the final value is
        // small.
        byte(0x89 | rr | ind);
        word(check16(v));
    }

    // n,PC takes n as the offset itself; n,PCR takes n as the address to reach.
    void pc_relative(std::string offset, bool relative, int ind) {
        const int forced = forced_size(offset);
        // An empty offset counts as 0.
        const Value v = c_.eval(offset.empty() ? "0" : offset);
        const bool short_ok = c_.short_forms_allowed(v.known);
        // The postbyte is not in out_ yet, so 2 stands for it and one offset byte, and 3 for it
        // and two. With a one-byte opcode at $1000 and a target of $1010, the short form ends at
        // $1003 and gives $0D; the long form ends at $1004 and gives $0C.
        const int64_t off8 = relative ? v.v - after(2) : v.v;
        const int64_t off16 = relative ? v.v - after(3) : v.v;
        if (forced == 8 || (!forced && short_ok && fits_signed8(off8))) {
            byte(0x8C | ind);
            // Can fail only when `<` forces the short form, since the automatic choice has already
            // tested the fit.
            if (relative && v.known && !fits_signed8(off8))
                throw Fail{"value " + std::to_string(off8) + " out of range for 8 bits"};
            return byte(relative ? static_cast<int>(off8) : check8(v));
        }
        byte(0x8D | ind);
        // As with long branches, the low 16 bits of the distance are enough to reach any address.
        word(relative ? static_cast<int>(off16) : check16(v));
    }
};

}  // namespace

bool is_instruction(const std::string &mnemonic) { return instruction_table().count(mnemonic) != 0; }

// An unknown name gives false, the same as an inherent instruction; is_instruction() tells them
// apart.
bool takes_operand(const std::string &mnemonic) {
    auto it = instruction_table().find(mnemonic);
    return it != instruction_table().end() && !it->second.count('-');
}

bool assemble_instruction(Context &c, const std::string &mnemonic, const std::string &operand) {
    const auto &table = instruction_table();
    auto it = table.find(mnemonic);
    if (it == table.end()) return false;
    // Passes the table's own key and forms, whose lifetime covers the Encoder's references.
    Encoder e(c, it->first, it->second, operand);
    e.run();
    // Emission comes after run() has succeeded. It advances pc, but the offsets were computed from
    // line_start and do not depend on it.
    for (uint8_t b : e.bytes()) c.emit(b);
    return true;
}

}  // namespace ostra::asm6809
