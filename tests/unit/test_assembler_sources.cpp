// The assembler on sources written for other 6809 assemblers: Motorola fields and comments,
// macros, local symbols, conditional assembly, data directives, symbols over several passes,
// and the faults of bad sources, each with its "file:line: message".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "asm/assembler.h"
#include "machine.h"

namespace ostra::asm6809 {
namespace {

// A folder beside the sources: data.bin (01 02 FF 00) for INCLUDEBIN, an empty folder `sub`.
struct AsmSources : ::testing::Test {
    std::string dir;
    void SetUp() override {
        dir = test::temp_dir();
        std::filesystem::create_directories(dir + "/sub");
        std::ofstream(dir + "/data.bin", std::ios::binary) << std::string("\x01\x02\xFF\x00", 4);
    }
};

TEST_F(AsmSources, FormsAssembleToTheirBytes) {
    struct Case { std::string source; std::vector<uint8_t> bytes; };
    const Case cases[] = {
        // fields: what follows the operand after a blank is a comment; an operation without
        // operand takes the rest of its line as one
        {" sta $E7CA   control register A", {0xB7, 0xE7, 0xCA}},
        {" rts return\n NOP 5\n pshs a,b  save them\nZ=10 ten\n fcb Z", {0x39, 0x12, 0x34, 0x06, 0x0A}},
        {" lda #' \n fcb 'a,' ,';,'b' ; char constants keep blanks and semicolons",
         {0x86, 0x20, 0x61, 0x20, 0x3B, 0x62}},
        {" fcc /a b;c/ text\n fcb \"d e\",0 the string keeps its blanks", {0x61, 0x20, 0x62, 0x3B, 0x63, 0x64, 0x20, 0x65, 0x00}},
        // macros: \1 to \9, \* for all the arguments, empty ones, a label on the call line
        {"SUM MACRO\n lda #\\1+\\2 the sum\n fcb \\*\n ENDM\n SUM 1,2 comment", {0x86, 0x03, 0x01, 0x02}},
        {"three MACRO\n fcb \\1,\\3\n ENDM\n three 7,,9\n three \"a,b\",2,3", {0x07, 0x09, 0x61, 0x2C, 0x62, 0x03}},
        {"ADR MACRO\n fdb \\1\n ENDM\nhere ADR here\n adr here", {0x00, 0x00, 0x00, 0x00}},
        // calls inside macros; a macro's name is apart from the symbols
        {"INNER MACRO\n fcb \\1\n ENDM\nOUTER MACRO\n INNER \\1+1\n inner \"x\"\n ENDM\n OUTER 5", {0x06, 0x78}},
        {"twice MACRO\n fcb \\1,\\1\n ENDM\ntwice EQU 7\n twice twice", {0x07, 0x07}},
        // a missing argument in a skipped line is not an error
        {"opt MACRO\n IFNE \\1\n fcb \\2\n ENDC\n ENDM\n opt 0\n opt 1,5", {0x05}},
        // local symbols: one block per ordinary label, one scope per expansion
        {"first lda #1\nloop@ deca\n bne loop@\nsecond ldb #1\nloop@ decb\n bne loop@",
         {0x86, 0x01, 0x4A, 0x26, 0xFD, 0xC6, 0x01, 0x5A, 0x26, 0xFD}},
        {"wait MACRO\nloop@ deca\n bne loop@\n ENDM\nstart nop\nx@ nop\n wait\n wait\n bra x@",
         {0x12, 0x12, 0x4A, 0x26, 0xFD, 0x4A, 0x26, 0xFD, 0x20, 0xF7}},
        {" bra @end\nN EQU 1\n@end nop\nnext bra @end\n@end nop", {0x20, 0x00, 0x12, 0x20, 0x00, 0x12}},
        // conditionals nested, with ELSE; a skipped branch is not even read
        {" IFNE 1\n IFEQ 1\n fcb 1\n ELSE\n fcb 2\n IFDEF nothing\n fcb 3\n ENDC\n ENDC\n fcb 4\n ELSE\n"
         " IFNE 1/0\n this is not assembled\n ENDC\n ENDIF",
         {0x02, 0x04}},
        {"X EQU 1\n IFDEF X\n fcb 1\n ENDC\n IFNDEF Y\n fcb 2\n ENDC\n IFDEF Y\n fcb 3\n ENDC\nY EQU 2", {0x01, 0x02}},
        // data and space
        {" fcb \"AB\",13,0\n fdb \"AB\",$1234", {0x41, 0x42, 0x0D, 0x00, 0x00, 0x41, 0x00, 0x42, 0x12, 0x34}},
        {" fcn /hi/\n fcs \"hi\"\n zmb 2", {0x68, 0x69, 0x00, 0x68, 0xE9, 0x00, 0x00}},
        {" org 1\n fcb 1\n align 4\n fcb 2\n align 4,$EE\n fcb 3\n align 1",
         {0x01, 0xFF, 0xFF, 0x02, 0xEE, 0xEE, 0xEE, 0x03}},
        {" fcb 9\n includebin data.bin\n INCLUDEBIN \"data.bin\"", {0x09, 1, 2, 0xFF, 0, 1, 2, 0xFF, 0}},
        // symbols over as many passes as they need; forward references take the long forms
        {"A EQU B\nB EQU C+1\nC EQU 4\n fcb A,B,C\n lda A", {0x05, 0x05, 0x04, 0xB6, 0x00, 0x05}},
        {" lda fwd,x\n bra fwd\nfwd EQU lbl-1\n ldx #fwd\nlbl nop", {0xA6, 0x89, 0x00, 0x08, 0x20, 0x02, 0x8E, 0x00, 0x08, 0x12}},
        // 32-bit wrap-around arithmetic: these are well defined, never an overflow
        {" FCB -1<<1\n FDB $7FFFFFFF<<40\n FDB $FFFFFFFF*$FFFFFFFF", {0xFE, 0x00, 0x00, 0x00, 0x01}},
        {" FDB $80000000/-1>>16\n FCB -$80000000>>31,1<<-1,$FFFFFFFF", {0x80, 0x00, 0xFF, 0x00, 0xFF}},
    };
    for (const Case &c : cases) {
        const Result r = assemble(c.source, "t.asm", dir);
        for (const Error &e : r.errors) ADD_FAILURE() << e.text() << "\n" << c.source;
        EXPECT_EQ(r.image(), c.bytes) << c.source;
    }
}

// Each conditional on -1, 0 and 1: the bytes say which branch was taken (1) or not (0).
TEST_F(AsmSources, ConditionsCompareWithZero) {
    struct Case { const char *op; std::vector<uint8_t> taken; };
    const Case cases[] = {
        {"IFEQ", {0, 1, 0}}, {"IFNE", {1, 0, 1}}, {"IFGT", {0, 0, 1}},
        {"IFGE", {0, 1, 1}}, {"IFLT", {1, 0, 0}}, {"IFLE", {1, 1, 0}},
    };
    for (const Case &c : cases) {
        std::string source;
        for (const char *v : {"-1", "0", "N-4"}) source += std::string(" ") + c.op + " " + v + "\n fcb 1\n ELSE\n fcb 0\n ENDC\n";
        const Result r = assemble("N EQU 5\n" + source, "t.asm");
        for (const Error &e : r.errors) ADD_FAILURE() << e.text();
        EXPECT_EQ(r.image(), c.taken) << c.op;
    }
}

TEST_F(AsmSources, BadSourcesGiveTheirMessageAndLine) {
    struct Case { std::string source; std::string errors; };
    const Case cases[] = {
        {"M MACRO\n nop", "t.asm:1: macro M without ENDM"},
        {" nop\n IFNE 1\n IFEQ 0\n nop\n ENDC", "t.asm:2: IFNE without ENDC"},
        {" ELSE", "t.asm:1: ELSE without IF"},
        {" IFEQ 0\n ELSE\n ELSE\n ENDC", "t.asm:3: second ELSE for IFEQ"},
        {" nop\n ENDC", "t.asm:2: ENDC without IF"},
        {" ENDM", "t.asm:1: ENDM without MACRO"},
        {"M MACRO\n ENDC\n ENDM\n IFNE 1\n M\n ENDC", "t.asm:2: ENDC without IF (in macro M called at t.asm:5)"},
        {"M MACRO\n fcb \\1,\\2\n ENDM\n M 1", "t.asm:2: missing macro argument \\2 (in macro M called at t.asm:4)"},
        {"M MACRO\n lda nowhere\n ENDM\n nop\n M", "t.asm:2: undefined symbol nowhere (in macro M called at t.asm:5)"},
        {"IN MACRO\n fcb 1/0\n ENDM\nOUT MACRO\n IN\n ENDM\n OUT",
         "t.asm:2: division by zero (in macro IN called at t.asm:5, in macro OUT called at t.asm:7)"},
        {"R MACRO\n nop\n R\n ENDM\n R",
         "t.asm:3: macro calls nested too deep: R (in macro R called at t.asm:3, 62 more calls, in macro R called at t.asm:5)"},
        {"M MACRO\nN MACRO\n ENDM\n ENDM", "t.asm:2: MACRO inside the definition of macro M"},
        {"M MACRO\n ENDM\nm MACRO\n ENDM", "t.asm:3: duplicate macro m"},
        {"lda MACRO\n ENDM", "t.asm:1: macro name lda is a mnemonic"},
        {" IFEQ fwd\n ENDC\nfwd EQU 0", "t.asm:1: symbol fwd must be defined before this line"},
        {" IFDEF 1x\n ENDC", "t.asm:1: bad symbol name for IFDEF: 1x"},
        {"A EQU A+1", "t.asm:1: symbol A is defined in terms of itself"},
        {"A EQU B+1\nB EQU A", "t.asm:1: symbol A is defined in terms of itself\nt.asm:2: symbol B is defined in terms of itself"},
        {"V SET V+1", "t.asm:1: undefined symbol V"},
        {"a@ nop\nb nop\n bra a@", "t.asm:3: undefined symbol a@"},
        {" fcs //", "t.asm:1: empty string for FCS"},
        {" fcb \"ab", "t.asm:1: unterminated string: \"ab"},
        {" align 0", "t.asm:1: value 0 out of range for ALIGN"},
        {" org $FFFE\n zmb 3", "t.asm:2: value 3 out of range for ZMB"},
        {" INCLUDEBIN none.bin", "t.asm:1: binary file missing: none.bin"},
        {" INCLUDEBIN sub", "t.asm:1: binary file is a folder: sub"},
        {" INCLUDE sub", "t.asm:1: include file is a folder: sub"},
        {std::string(" INCLUDE data\0.inc", 18), "t.asm:1: NUL byte in the file name for INCLUDE"},
        {" FCB " + std::string(4500, '(') + "1" + std::string(4500, ')'), "t.asm:1: expression nested too deep"},
        {" FCB " + std::string(50000, '-') + "1", "t.asm:1: expression nested too deep"},
        {" org $FFFF\n nop\n nop", "t.asm:3: address beyond $FFFF"},
    };
    for (const Case &c : cases) {
        const Result r = assemble(c.source, "t.asm", dir);
        std::string texts;
        for (const Error &e : r.errors) texts += (texts.empty() ? "" : "\n") + e.text();
        EXPECT_EQ(texts, c.errors) << c.source.substr(0, 80);
    }
}

// Macros that expand without end stop at the budget of lines, or of bytes, of a pass.
TEST_F(AsmSources, ExpansionWithoutEndStopsAtTheBudget) {
    auto doubling = [](const std::string &body) {
        std::string source = "M0 MACRO\n" + body + " ENDM\n";
        for (int i = 1; i <= 30; i++)
            source += "M" + std::to_string(i) + " MACRO\n M" + std::to_string(i - 1) + "\n M" +
                      std::to_string(i - 1) + "\n ENDM\n";
        return source + " M30\n";
    };
    struct Case { std::string body; long max_lines, max_bytes; std::string error; };
    const Case cases[] = {
        {" nop\n", 5000, 100000, "t.asm:2: more than 5000 lines to assemble"},
        {" org 0\n fill 0,1000\n", 1000000, 100000, "t.asm:3: more than 100000 bytes to assemble"},
    };
    for (const Case &c : cases) {
        Options o;
        o.max_lines = c.max_lines;
        o.max_bytes = c.max_bytes;
        const Result r = assemble(doubling(c.body), "t.asm", ".", o);
        ASSERT_EQ(r.errors.size(), 1u) << c.error;
        EXPECT_EQ(r.errors[0].text().substr(0, c.error.size() + 12), c.error + " (in macro M") << c.error;
    }
}

// Skipped lines are marked; the lines of an expansion follow their call, marked with +.
TEST_F(AsmSources, ListingMarksSkippedAndExpandedLines) {
    const Result r = assemble("two MACRO\n fcb \\1,\\1\n ENDM\n IFNE 0\n nop\n ENDC\n two 3 call\n", "t.asm");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.listing,
              "0000              two MACRO\n"
              "0000               fcb \\1,\\1\n"
              "0000               ENDM\n"
              "0000               IFNE 0\n"
              "      skipped      nop\n"
              "0000               ENDC\n"
              "0000               two 3 call\n"
              "0000+ 03 03        fcb 3,3\n");
}

}  // namespace
}  // namespace ostra::asm6809
