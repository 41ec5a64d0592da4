// The disassembler's listing lines, and the round trip assembler -> bytes -> disassembler ->
// assembler over the whole opcode list and the whole indexed postbyte space.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <regex>

#include "asm/assembler.h"
#include "core/memory.h"
#include "cpu/opcode_list.h"
#include "machine.h"
#include "ui/disassembler.h"

namespace ostra {
namespace {

void put(unsigned at, const std::vector<uint8_t> &bytes) {
    for (size_t i = 0; i < bytes.size(); i++) {
        const unsigned a = (at + i) & 0xFFFF;
        MAPPER[a >> 12][a & 0xFFF] = bytes[i];
    }
}

// One listing line of the instruction at `at`.
std::string list_at(unsigned at) {
    char line[80] = "";
    P_PC = static_cast<int>(at);
    desass2(line);
    return line;
}

struct Disassembler : test::MachineTest {
    void SetUp() override {
        MachineTest::SetUp();
        setup_desass();
    }
};

TEST_F(Disassembler, ListsTheEdgeCases) {
    struct Case {
        unsigned at;
        std::vector<uint8_t> bytes;
        const char *text;
        bool whole_line;   // else only the text from the mnemonic column on
        unsigned next;     // P_PC after the line
    };
    const Case cases[] = {
        {0xE000, {0x86, 0x41}, "E000 86    LDA  #41", true, 0xE002},
        {0x1000, {0x10, 0x8E, 0x12, 0x34}, "1000 10 8E LDY  #1234", true, 0x1004},
        {0x3000, {0x34, 0x16}, "PSHS X,B,A", false, 0x3002},
        {0x3000, {0x35, 0x16}, "PULS A,B,X", false, 0x3002},
        {0x3000, {0x36, 0x40}, "PSHU S", false, 0x3002},
        {0x3000, {0x1F, 0x89}, "TFR  A,B", false, 0x3002},
        {0x3000, {0x1F, 0x67}, "TFR  ,", false, 0x3002},
        {0x3000, {0x1E, 0xFC}, "EXG  ,", false, 0x3002},
        {0x2000, {0x20, 0xFE}, "BRA  >2000", false, 0x2002},
        {0x3000, {0xA6, 0x1F}, "LDA  -1,X", false, 0x3002},
        {0x3000, {0xA6, 0x10}, "LDA  -10,X", false, 0x3002},
        {0x3000, {0xA6, 0x0F}, "LDA  f,X", false, 0x3002},
        {0x3000, {0xA6, 0x88, 0xF0}, "LDA  f0,X", false, 0x3003},
        {0x3000, {0xA6, 0x9F, 0xAB, 0xCD}, "LDA  [abcd]", false, 0x3004},
        {0x3000, {0xA6, 0x87}, "LDA  Illegal !", false, 0x3002},
        {0x3000, {0x3F, 0x05}, "SWI  #05", false, 0x3002},
        {0x3000, {0x10, 0x01}, "3000 10 01 ILL  ", true, 0x3002},
        {0x3000, {0x1C, 0xAF}, "3000 1C    ANDC #AF", true, 0x3002},
        {0x3000, {0x01}, "3000 01    ILL  ", true, 0x3001},
        {0xFFFF, {0x12}, "FFFF 12    NOP  ", true, 0x0000},
        {0xFFFE, {0x20, 0x01}, "BRA  >0001", false, 0x0000},
    };
    for (const Case &c : cases) {
        put(c.at, c.bytes);
        const std::string line = list_at(c.at);
        EXPECT_EQ(c.whole_line ? line : line.substr(11), c.text) << line;
        EXPECT_EQ(static_cast<unsigned>(P_PC), c.next) << line;
    }
}

TEST_F(Disassembler, UndefinedPageZeroOpcodesAreTheDatasheetHoles) {
    const std::vector<int> holes = {0x01, 0x02, 0x05, 0x0B, 0x10, 0x11, 0x14, 0x15, 0x18, 0x1B,
                                    0x38, 0x3E, 0x41, 0x42, 0x45, 0x4B, 0x4E, 0x51, 0x52, 0x55,
                                    0x5B, 0x5E, 0x61, 0x62, 0x65, 0x6B, 0x71, 0x72, 0x75, 0x7B,
                                    0x87, 0x8F, 0xC7, 0xCD, 0xCF};
    std::vector<int> found;
    for (int op = 0; op < 256; op++)
        if (std::memcmp(MNEMO[op], "ILL ", 5) == 0) found.push_back(op);
    EXPECT_EQ(found, holes);
}

// The disassembler's operand text written back in assembler syntax: its hexadecimal numbers
// (upper case after #, . and >, lower case in indexed operands) get a $.
std::string as_source(const std::string &mnemonic, char mode, const std::string &operand) {
    std::string s = operand;
    if (mode == 'i' || mode == 'I') s = "#$" + s.substr(1);
    else if (mode == 'd') s = "<$" + s.substr(1);
    else if (mode == 'e') s = ">$" + s.substr(1);
    else if (mode == 'o' || mode == 'O') s = "$" + s.substr(1);
    else if (mode == 'x') s = std::regex_replace(s, std::regex("\\b([0-9a-f]+)\\b"), "$$$1");
    return mnemonic + " " + s;
}

std::vector<uint8_t> assemble_at(unsigned org, const std::string &line) {
    const auto r = asm6809::assemble(" ORG " + std::to_string(org) + "\n " + line);
    for (const auto &e : r.errors) ADD_FAILURE() << line << ": " << e.text();
    return r.image();
}

// Lists `bytes` at `org`, checks the mnemonic and that the whole instruction was read, then
// reassembles the listing and expects `expected` back.
void round_trip(unsigned org, const std::string &source, const Opcode &op, const std::vector<uint8_t> &bytes,
                const std::vector<uint8_t> &expected) {
    put(org, bytes);
    put(org + static_cast<unsigned>(bytes.size()), {0x05});  // SWI's extra listed byte
    const std::string line = list_at(org);
    std::string mnemonic = line.substr(11, 4);
    while (mnemonic.back() == ' ') mnemonic.pop_back();
    const std::string operand = line.size() > 16 ? line.substr(16) : "";
    const bool is_swi = op.page == 0 && op.code == 0x3F;
    EXPECT_EQ(mnemonic, std::string(op.mnemonic).substr(0, 4)) << source << " -> " << line;
    EXPECT_EQ(static_cast<unsigned>(P_PC), org + bytes.size() + (is_swi ? 1 : 0)) << source << " -> " << line;
    const std::string back = is_swi ? "SWI" : as_source(op.mnemonic, op.mode, operand);
    EXPECT_EQ(assemble_at(org, back), expected) << source << " -> " << line << " -> " << back;
}

TEST_F(Disassembler, EveryOpcodeAndFormRoundTrips) {
    const std::vector<std::string> indexed = {
        ",X", "0,Y", "7,U", "-16,S", "$40,X", "$7F,Y", "$1234,U", "A,S", "B,X", "D,Y",
        ",U+", ",S++", ",-X", ",--Y", "$40,PC", "$1234,PC", "$1050,PCR", "$3000,PCR",
        "[,U]", "[,S++]", "[,--X]", "[A,Y]", "[B,U]", "[D,S]", "[0,X]", "[$40,Y]",
        "[$1234,U]", "[$40,PC]", "[$1234,PCR]", "[$ABCD]"};
    const std::map<char, std::vector<std::string>> operands = {
        {'-', {""}}, {'i', {"#$5A"}}, {'I', {"#$1234"}}, {'d', {"<$5A"}}, {'e', {">$1234"}},
        {'x', indexed}, {'o', {"$1010", "$0F90"}}, {'O', {"$2345", "$0100"}},
        {'r', {"X,Y", "A,DP", "D,PC", "CC,B", "S,U"}}};
    const unsigned org = 0x1000;
    for (const Opcode &op : OPCODE_LIST) {
        std::vector<std::string> forms;
        if (op.mode == 'R') {
            const char *other = op.mnemonic[3] == 'S' ? "U" : "S";
            forms = {std::string("CC,A,B,DP,X,Y,") + other + ",PC", "A", "PC,X"};
        } else {
            forms = operands.at(op.mode);
        }
        for (const std::string &form : forms) {
            const std::string source = std::string(op.mnemonic) + " " + form;
            const std::vector<uint8_t> bytes = assemble_at(org, source);
            ASSERT_FALSE(bytes.empty()) << source;
            EXPECT_EQ(bytes[0], op.page ? op.page : op.code) << source;
            round_trip(org, source, op, bytes, bytes);
        }
    }
    // The MC6809 defines 221 opcodes on page 0x00, 38 after 0x10 and 9 after 0x11.
    EXPECT_EQ(OPCODE_COUNT, 268u);
}

TEST_F(Disassembler, EveryIndexedPostbyteListsAndReassembles) {
    const Opcode lda{"LDA", 0x00, 0xA6, 'x'};
    const std::vector<int> illegal = {0x07, 0x0A, 0x0E, 0x0F, 0x10, 0x12, 0x17, 0x1A, 0x1E};
    const unsigned org = 0x2000;
    for (int p = 0; p < 256; p++) {
        const bool is_illegal = (p & 0x80) && std::count(illegal.begin(), illegal.end(), p & 0x1F);
        const std::vector<uint8_t> bytes = {0xA6, static_cast<uint8_t>(p), 0x40, 0x12};
        if (is_illegal) {
            put(org, bytes);
            EXPECT_EQ(list_at(org).substr(11), "LDA  Illegal !") << p;
            EXPECT_EQ(static_cast<unsigned>(P_PC), org + 2) << p;
            continue;
        }
        const int low = p & 0x1F;
        const int extra = !(p & 0x80) ? 0 : (low == 0x08 || low == 0x0C || low == 0x18 || low == 0x1C) ? 1
                          : (low == 0x09 || low == 0x0D || low == 0x19 || low == 0x1D || low == 0x1F) ? 2 : 0;
        const std::vector<uint8_t> used(bytes.begin(), bytes.begin() + 2 + extra);
        // PC-relative and [n] forms ignore bits 6-5: the assembler writes them clear.
        const bool register_free = (p & 0x80) && (low == 0x0C || low == 0x0D || low == 0x1C || low == 0x1D || low == 0x1F);
        std::vector<uint8_t> expected = used;
        if (register_free) expected[1] = static_cast<uint8_t>(p & 0x9F);
        round_trip(org, "postbyte " + std::to_string(p), lda, used, expected);
    }
}

}  // namespace
}  // namespace ostra
