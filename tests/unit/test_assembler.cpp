// The MC6809 assembler: sources in, bytes and symbols out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "asm/assembler.h"
#include "asm/tool.h"
#include "machine.h"

namespace ostra::asm6809 {
namespace {

// Errors are recorded as failures but the image is still returned, so a broken case shows both its
// message and its bytes.
std::vector<uint8_t> bytes_of(const std::string &source) {
    const Result r = assemble(source);
    for (const Error &e : r.errors) ADD_FAILURE() << e.text();
    return r.image();
}

// Datasheet encodings, written out by hand so that they also check the opcode list.
TEST(Assembler, LinesAssembleToTheirBytes) {
    // A source without ORG starts at address 0, which is why the forward jump in " JMP fwd"
    // encodes 00 03, the address just after its own three bytes.
    struct Case { const char *source; std::vector<uint8_t> bytes; };
    // Indexed offsets take the shortest form that fits: -16,U goes into the postbyte (0x50), 16,S
    // needs an extra byte (0xE8 0x10) and 128,Y two. A symbol defined later takes the 16-bit form
    // even if its value is 1. PCR offsets count from the next instruction: LEAX here,PCR at $1000
    // is three bytes long, so the offset is $1000 - $1003 = -3, or 0xFD. LEAX $2000,PCR at $1003
    // takes four, giving $2000 - $1007 = $0FF9.
    const Case cases[] = {
        // every opcode page and operand size
        {" ORG $E000\n LDA #$41", {0x86, 0x41}},
        {" LDX #$1234\n LDY #-1", {0x8E, 0x12, 0x34, 0x10, 0x8E, 0xFF, 0xFF}},
        {" CMPU #$1234\n CMPS $1234", {0x11, 0x83, 0x12, 0x34, 0x11, 0xBC, 0x12, 0x34}},
        {" STS >$10\n LDS <$10\n STY ,X", {0x10, 0xFF, 0x00, 0x10, 0x10, 0xDE, 0x10, 0x10, 0xAF, 0x84}},
        {" SWI\n SWI2\n SWI3\n SYNC\n CWAI #$EF", {0x3F, 0x10, 0x3F, 0x11, 0x3F, 0x13, 0x3C, 0xEF}},
        {" ANDCC #$AF\n ORCC #$50\n JSR [$FFFE]\n JMP 2,X", {0x1C, 0xAF, 0x1A, 0x50, 0xAD, 0x9F, 0xFF, 0xFE, 0x6E, 0x02}},
        {"nop\n rts\n clra\n Lsl $1234\n lslb\n abx", {0x12, 0x39, 0x4F, 0x78, 0x12, 0x34, 0x58, 0x3A}},
        // direct or extended: forcing, SETDP, forward references
        {" STA <$10\n STA $10\n STA >$10", {0x97, 0x10, 0x97, 0x10, 0xB7, 0x00, 0x10}},
        {" SETDP $20\n LDA $2010\n LDA $10\n LDA <$2011", {0x96, 0x10, 0xB6, 0x00, 0x10, 0x96, 0x11}},
        {" JMP fwd\nfwd NOP", {0x7E, 0x00, 0x03, 0x12}},
        // indexed: offsets chosen by size, forcing, accumulators, auto increment, indirection
        {" LDA 5,X\n LDA ,Y\n LDA -16,U\n LDA 16,S\n LDA 0,X",
         {0xA6, 0x05, 0xA6, 0xA4, 0xA6, 0x50, 0xA6, 0xE8, 0x10, 0xA6, 0x00}},
        {" LDA -$80,Y\n LDA 128,Y\n LDA -129,X\n LDA <1,X\n LDA >1,X",
         {0xA6, 0xA8, 0x80, 0xA6, 0xA9, 0x00, 0x80, 0xA6, 0x89, 0xFF, 0x7F, 0xA6, 0x88, 0x01,
          0xA6, 0x89, 0x00, 0x01}},
        {" LDA fwd,X\nfwd EQU 1", {0xA6, 0x89, 0x00, 0x01}},
        {" LEAX A,X\n LEAY B,Y\n LEAU D,U\n LEAS ,S++\n LDA ,-X\n STA [,--Y]",
         {0x30, 0x86, 0x31, 0xA5, 0x33, 0xCB, 0x32, 0xE1, 0xA6, 0x82, 0xA7, 0xB3}},
        {" LDA [,X]\n LDA [1,U]\n LDA [$1234,S]\n LDD [A,Y]",
         {0xA6, 0x94, 0xA6, 0xD8, 0x01, 0xA6, 0xF9, 0x12, 0x34, 0xEC, 0xB6}},
        {" ORG $1000\nhere LEAX here,PCR\n LEAX $2000,PCR\n LDA [here,PCR]\n LDA 5,PC",
         {0x30, 0x8C, 0xFD, 0x30, 0x8D, 0x0F, 0xF9, 0xA6, 0x9C, 0xF6, 0xA6, 0x8C, 0x05}},
        // branches as written
        {"loop BRA loop\n BNE loop\n LBRA loop\n LBNE loop\n BSR loop\n LBSR loop",
         {0x20, 0xFE, 0x26, 0xFC, 0x16, 0xFF, 0xF9, 0x10, 0x26, 0xFF, 0xF5, 0x8D, 0xF3, 0x17, 0xFF, 0xF0}},
        {" BHS fwd\n BLO fwd\n LBHS fwd\nfwd LBLO fwd", {0x24, 0x06, 0x25, 0x04, 0x10, 0x24, 0x00, 0x00, 0x10, 0x25, 0xFF, 0xFC}},
        // register lists and pairs
        {" PSHS A,B,X,PC\n PULU CC,DP,S,Y\n PSHS D,U\n PULS #$FF",
         {0x34, 0x96, 0x37, 0x69, 0x34, 0x46, 0x35, 0xFF}},
        {" TFR A,B\n EXG X,Y\n TFR D,PC\n EXG cc,dp", {0x1F, 0x89, 0x1E, 0x12, 0x1F, 0x05, 0x1E, 0xAB}},
        // directives
        {" FCB 1,-1,'A,'b'\n FDB $1234,-2", {0x01, 0xFF, 0x41, 0x62, 0x12, 0x34, 0xFF, 0xFE}},
        {" FCC /A;B/ ; comment\n FCC \"x\"", {0x41, 0x3B, 0x42, 0x78}},
        {" FCB 1\n RMB 2\n FILL $AA,3\n FCB 2", {0x01, 0xFF, 0xFF, 0xAA, 0xAA, 0xAA, 0x02}},
        {"N EQU 3\nV SET 1\nV SET V+1\nW = 9\nZ=10\n FCB N,V,W,Z", {0x03, 0x02, 0x09, 0x0A}},
        {" FCB 1\n END\n FCB 2", {0x01}},
        {"* comment\n; comment\n   * comment\nlabel: ; only a label\n   next: NOP", {0x12}},
        // a column-1 word named like a mnemonic is a label when an instruction follows it
        {"fill LDA #1\nend BRA fill\nclr EQU 2\n FCB clr", {0x86, 0x01, 0x20, 0xFC, 0x02}},
        // expressions: numbers, precedence, the current address
        {" FCB $10,0x10,%1010,10,'0", {0x10, 0x10, 0x0A, 0x0A, 0x30}},
        {" FCB 2+3*4,(2+3)*4,7/2,7%4,-1&$F0,1|6,5^1,1<<3,$80>>4,~0&$FF",
         {14, 20, 3, 3, 0xF0, 7, 4, 8, 8, 0xFF}},
        {" ORG $1234\n FDB *,*+2\n FCB *&$FF", {0x12, 0x34, 0x12, 0x36, 0x38}},
        {" LDB #N*2+1\nN EQU 3", {0xC6, 0x07}},
    };
    for (const Case &c : cases) EXPECT_EQ(bytes_of(c.source), c.bytes) << c.source;
}

TEST(Assembler, BadSourcesGiveTheirMessageAndLine) {
    struct Case { const char *source; int line; const char *message; };
    // Several cases sit one step beyond a limit. A short branch at $1000 counts from $1002, so
    // $1082 is +128 and $0F81 is -129, just outside -128 to 127. In the same way 256 and -129 are
    // the first values that no byte can hold, signed or unsigned. Values in messages are decimal,
    // so $1234 is reported as 4660.
    const Case cases[] = {
        {" NOP\n FOO 1", 2, "unknown mnemonic FOO"},
        {" STA #1", 1, "addressing mode not allowed for STA: #1"},
        {" LEAX $10", 1, "addressing mode not allowed for LEAX: $10"},
        {" LDA", 1, "missing operand for LDA"},
        {" LDA [,X+]", 1, "bad indexed operand: [,X+]"},
        {" LDA 1,Q", 1, "bad indexed operand: 1,Q"},
        {" PSHS S", 1, "bad register in list: S"},
        {" TFR A,Q", 1, "bad register: Q"},
        {" LDA #(1+2", 1, "missing ): (1+2"},
        {" FCB 1/0", 1, "division by zero"},
        {" FCB $1G", 1, "bad number: $1G"},
        {" NOP\n\n LDA nowhere", 3, "undefined symbol nowhere"},
        {"a NOP\na NOP", 2, "duplicate symbol a"},
        {"a EQU 1\na SET 2", 2, "duplicate symbol a"},
        {" ORG $1000\n BRA $1082", 2, "branch out of range: offset 128"},
        {" ORG $1000\n BRA $0F81", 2, "branch out of range: offset -129"},
        {" LDA #256", 1, "value 256 out of range for 8 bits"},
        {" FCB -129", 1, "value -129 out of range for 8 bits"},
        {" FDB $10000", 1, "value 65536 out of range for 16 bits"},
        {" LDA <-129,X", 1, "value -129 out of range for 8 bits"},
        {" STA <$1234", 1, "value 4660 out of range for the direct page"},
        {" SETDP $100", 1, "value 256 out of range for 8 bits"},
        {" ORG fwd\nfwd NOP", 1, "symbol fwd must be defined before this line"},
        {" ORG $FFFF\n FDB 1", 2, "address beyond $FFFF"},
        {" FCC /abc", 1, "unterminated string"},
        {" INCLUDE nothere.inc", 1, "include file missing: nothere.inc"},
        {" EQU 1", 1, "missing label for EQU"},
    };
    for (const Case &c : cases) {
        const Result r = assemble(c.source, "t.asm");
        // Exactly one error is wanted, so a mistake must not set off further messages. The ASSERT
        // also guards errors[0] below, and it ends the whole test, leaving later cases unrun.
        ASSERT_EQ(r.errors.size(), 1u) << c.source;
        EXPECT_EQ(r.errors[0].text(), "t.asm:" + std::to_string(c.line) + ": " + c.message) << c.source;
    }
}

TEST(Assembler, ErrorsComeInSourceOrderWhicheverPassFindsThem) {
    const Result r = assemble(" LDA nowhere\na NOP\na NOP\n FOO", "t.asm");
    std::vector<std::string> texts;
    for (const Error &e : r.errors) texts.push_back(e.text());
    EXPECT_EQ(texts, (std::vector<std::string>{"t.asm:1: undefined symbol nowhere", "t.asm:3: duplicate symbol a",
                                               "t.asm:4: unknown mnemonic FOO"}));
}

TEST(Assembler, RangeFillsUnusedBytes) {
    const Result r = assemble(" ORG $FFFE\n FDB $E000");
    ASSERT_TRUE(r.ok());
    // 8192 bytes from 0xE000 reach exactly to 0xFFFF, so the word at $FFFE lands in the last two
    // places, high byte first, and the rest is filled with 0xFF.
    const std::vector<uint8_t> rom = r.range(0xE000, 8192);
    ASSERT_EQ(rom.size(), 8192u);
    EXPECT_EQ(rom[0], 0xFF);
    EXPECT_EQ(rom[8190], 0xE0);
    EXPECT_EQ(rom[8191], 0x00);
}

void write_text(const std::string &path, const std::string &text) {
    // An output stream does not create folders, so the parents are made first; this lets a test
    // write inc/code.inc directly.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// The machine itself is not used here; the fixture is taken for its TearDown, which removes the
// temporary folders.
struct AsmTool : test::MachineTest {};

// The tool on real files: ROM images of the right size, 0xFF fill, INCLUDE relative to the
// including file, and no output file (not even an older one) after an error.
TEST_F(AsmTool, WritesImagesOrNothing) {
    const std::string dir = test::temp_dir();
    // The included files put VALUE (0x42) at $E000 and the BRA at $E001, so start is $E001 and the
    // last two bytes are E0 01. more.inc is named without its folder and must be found beside
    // code.inc, not beside rom.asm.
    write_text(dir + "/rom.asm", " ORG $E000\n INCLUDE inc/code.inc\n ORG $FFFE\n FDB start\n");
    write_text(dir + "/inc/code.inc", " INCLUDE \"more.inc\"\nstart BRA start\n");
    write_text(dir + "/inc/more.inc", " FCB VALUE\nVALUE EQU $42\n");
    write_text(dir + "/bad.asm", " NOP\n INCLUDE inc/bad.inc\n");
    write_text(dir + "/inc/bad.inc", "\n FOO\n");
    write_text(dir + "/low.asm", " ORG $D000\n NOP\n");
    const std::string out = dir + "/out.rom";
    struct Case {
        std::vector<std::string> args;
        int status;
        size_t size;          // of the image; 0: no output file (a command-line error touches none)
        std::string message;  // expected on the error stream
    };
    // Without --base and --size the image runs from the lowest byte to the highest, here $E000 to
    // $FFFF. Giving --base alone is a usage error. The low.asm case puts a byte below the range
    // asked for, which gives status 1.
    const Case cases[] = {
        {{dir + "/rom.asm", "--base", "0xE000", "--size", "8192", "-o", out}, 0, 8192, ""},
        {{dir + "/rom.asm", "-o", out, "--base", "$C000", "--size", "16384"}, 0, 16384, ""},
        {{dir + "/rom.asm", "-o", out}, 0, 0x2000, ""},
        {{dir + "/bad.asm", "-o", out}, 1, 0, dir + "/inc/bad.inc:2: unknown mnemonic FOO\n"},
        {{dir + "/low.asm", "--base", "0xE000", "--size", "8192", "-o", out}, 1, 0,
         "ostra-asm: byte at $D000 lies outside $E000-$FFFF\n"},
        {{dir + "/missing.asm", "-o", out}, 1, 0, dir + "/missing.asm:0: cannot read source file\n"},
        {{dir + "/rom.asm", "--base", "0xE000", "-o", out}, 2, 0, ""},
        {{dir + "/rom.asm"}, 2, 0, ""},
    };
    for (const Case &c : cases) {
        // An old file is put in place before each run, so that its removal after an error, or its
        // survival after a usage error, can be seen.
        write_text(out, "an older image");
        std::ostringstream err;
        std::string line;
        for (const std::string &a : c.args) line += a + " ";
        EXPECT_EQ(run_tool(c.args, err, err), c.status) << line;
        if (!c.message.empty()) {
            EXPECT_EQ(err.str(), c.message) << line;
        }
        if (c.size == 0) {
            // Status 1 must have deleted the old image, whereas status 2 stops before touching it.
            EXPECT_EQ(std::filesystem::exists(out), c.status == 2) << line;
            continue;
        }
        const std::vector<uint8_t> image = test::read_file(out);
        ASSERT_EQ(image.size(), c.size) << line;
        // The 16 KB image starts at $C000, so $E000 is at offset 0x2000; in the 8 KB images the
        // offset is 0.
        const size_t end = image.size() - 0x2000;  // offset of 0xE000
        EXPECT_EQ(std::vector<uint8_t>(image.begin() + end, image.begin() + end + 4),
                  (std::vector<uint8_t>{0x42, 0x20, 0xFE, 0xFF})) << line;
        // Five bytes differ from the fill: 42, 20 and FE at the start, E0 and 01 at the end.
        EXPECT_EQ(std::count(image.begin(), image.end(), 0xFF), static_cast<long>(image.size() - 5)) << line;
        EXPECT_EQ(image[image.size() - 2], 0xE0) << line;
        EXPECT_EQ(image[image.size() - 1], 0x01) << line;
    }
}

std::string text_of(const std::string &path) {
    const std::vector<uint8_t> bytes = test::read_file(path);
    return std::string(bytes.begin(), bytes.end());
}

// Options in both spellings (--opt value, --opt=value), the output formats, the symbol table,
// -D, and usage errors (status 2, what was wrong on the error stream).
TEST_F(AsmTool, OptionsFormatsAndUsage) {
    const std::string dir = test::temp_dir();
    // N is 1 unless -D sets it first, and the byte M is assembled only when FLAG is defined, so
    // the same source shows whether definitions reach it. The gap up to $E040 and the 40 zero
    // bytes there exercise the splitting into records.
    write_text(dir + "/a.asm", " IFNDEF N\nN EQU 1\n ENDC\n ORG $E000\nstart LDA #N\n IFDEF FLAG\n FCB M\n ENDC\n"
                               " ORG $E040\n ZMB 40\n END start\n");
    std::filesystem::create_directories(dir + "/sub");
    const std::string src = dir + "/a.asm", out = dir + "/out", sym = dir + "/out.sym";
    const std::string again = "\nRun with --help for the options.\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out_text;   // standard output, or the start of it when it ends with "..."
        std::string err_text;
        std::string written;    // the output file; its first bytes when it ends with "..."
        std::string symbols;    // the symbol file, when asked for
    };
    // The count in an S-record covers address, data and checksum: S105 is 2 + 2 + 1 bytes. Its
    // checksum is the complement of the low byte of the sum: 05 + E0 + 00 + 86 + 01 = 16C, and FF
    // - 6C = 93. The 40 zeros split into 32 at $E040 and 8 at $E060, the gap before them makes no
    // record, and S903 carries the address given to END. In the raw case -D FLAG alone means 1, M
    // is 2*3 = 6, and the gap is filled with FF.
    const Case cases[] = {
        {{"--help"}, 0, "Assembles an MC6809 source...", "", "", ""},
        {{"--version"}, 0, "ostra-asm " OSTRA_VERSION "\n", "", "", ""},
        {{src, "--output=" + out, "--format=srec", "--symbols", sym}, 0, "", "",
         "S105E000860193\n"
         "S123E0400000000000000000000000000000000000000000000000000000000000000000BC\n"
         "S10BE0600000000000000000B4\n"
         "S903E0001C\n",
         "N $0001\nstart $E000\n"},
        {{src, "-o", out, "-D", "FLAG", "-DN=$10", "--define=M=2*3", "--symbols=" + sym}, 0, "", "",
         "\x86\x10\x06\xFF...", "FLAG $0001\nM $0006\nN $0010\nstart $E000\n"},
        {{src, "-o", out, "--bogus"}, 2, "", "ostra-asm: The following argument was not expected: --bogus" + again, "", ""},
        {{src}, 2, "", "ostra-asm: --output is required" + again, "", ""},
        {{src, "-o", out, "--format", "hex"}, 2, "", "ostra-asm: --format: hex not in {raw,srec}" + again, "", ""},
        {{src, "-o", out, "-D", "1x"}, 2, "", "ostra-asm: bad symbol name for -D: 1x" + again, "", ""},
        {{src, "-o", out, "-D", "N=1+"}, 2, "", "ostra-asm: bad value for -D N: missing value: 1+" + again, "", ""},
        {{src, "-o", out, "--base", "$E000", "--size", "$2001"}, 2, "", "ostra-asm: the range goes beyond $FFFF" + again, "", ""},
        {{dir + "/sub", "-o", out}, 1, "", dir + "/sub:0: source file is a folder\n", "", ""},
    };
    // With a final "..." only the text before the dots is compared, as a prefix; a text shorter
    // than that prefix does not match.
    auto matches = [](const std::string &text, const std::string &expected) {
        const size_t dots = expected.size() >= 3 && expected.compare(expected.size() - 3, 3, "...") == 0 ? 3 : 0;
        return dots ? text.compare(0, expected.size() - 3, expected, 0, expected.size() - 3) == 0 : text == expected;
    };
    for (const Case &c : cases) {
        // Both files are removed first, so one found after the run was written by that run.
        std::filesystem::remove(out);
        std::filesystem::remove(sym);
        std::ostringstream o, e;
        std::string line;
        for (const std::string &a : c.args) line += a + " ";
        EXPECT_EQ(run_tool(c.args, o, e), c.status) << line;
        EXPECT_TRUE(matches(o.str(), c.out_text)) << line << "\n" << o.str();
        EXPECT_EQ(e.str(), c.err_text) << line;
        // An empty `written` requires that no output file exists, which checks that --help,
        // --version and the failing runs leave none.
        EXPECT_EQ(std::filesystem::exists(out), !c.written.empty()) << line;
        if (!c.written.empty()) {
            EXPECT_TRUE(matches(text_of(out), c.written)) << line;
        }
        // Most cases leave this empty; the symbol file is then not looked at.
        if (!c.symbols.empty()) {
            EXPECT_EQ(text_of(sym), c.symbols) << line;
        }
    }
}

TEST_F(AsmTool, ListsAddressesBytesAndSource) {
    const std::string dir = test::temp_dir();
    // The source covers the shapes of a listing line: a constant shows its value followed by "=",
    // ORG shows the new address without bytes, and the six characters of FCC overflow the four
    // bytes a line holds. The last two go on a second line at $E007, which is $E003 + 4, without
    // repeating the source.
    write_text(dir + "/a.asm", "N EQU $12\n ORG $E000\nstart LDX #$1234 ; load\n FCC /ABCDEF/\n");
    std::ostringstream err;
    // There is no listing worth reading after a failed run, so the test stops here and shows the
    // tool's messages.
    ASSERT_EQ(run_tool({dir + "/a.asm", "-o", dir + "/a.bin", "--list", dir + "/a.lst"}, err, err), 0) << err.str();
    std::ifstream f(dir + "/a.lst");
    std::stringstream text;
    text << f.rdbuf();
    EXPECT_EQ(text.str(),
              "0012=             N EQU $12\n"
              "E000               ORG $E000\n"
              "E000  8E 12 34    start LDX #$1234 ; load\n"
              "E003  41 42 43 44  FCC /ABCDEF/\n"
              "E007  45 46\n");
}

// An output that is one of the files the assembly reads (the source, an included or binary
// file, by any name or link) or another output is refused before anything is written: every
// input is as it was, a failing source included (its output was once removed on the error).
TEST_F(AsmTool, OutputsThatAreInputsAreRefusedAndTheInputsKept) {
    const std::string dir = test::temp_dir();
    write_text(dir + "/main.asm", " INCLUDE inc/code.inc\n INCLUDEBIN data.bin\n");
    write_text(dir + "/inc/code.inc", " NOP\n");
    write_text(dir + "/data.bin", "\x01\x02");
    write_text(dir + "/bad.asm", " BOGUS\n");
    std::filesystem::create_symlink("main.asm", dir + "/link.asm");
    std::filesystem::create_hard_link(dir + "/main.asm", dir + "/hard.asm");
    const std::string d = dir + "/";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{d + "main.asm", "-o", d + "main.asm"}, "cannot write " + d + "main.asm for -o: it is the source (" + d + "main.asm)"},
        {{d + "bad.asm", "-o", d + "bad.asm"}, "cannot write " + d + "bad.asm for -o: it is the source (" + d + "bad.asm)"},
        {{d + "main.asm", "-o", d + "out.bin", "--list", d + "link.asm"},
         "cannot write " + d + "link.asm for --list: it is the source (" + d + "main.asm)"},
        {{d + "main.asm", "-o", d + "hard.asm"}, "cannot write " + d + "hard.asm for -o: it is the source (" + d + "main.asm)"},
        {{d + "main.asm", "-o", d + "out.bin", "--symbols", d + "inc/../inc/code.inc"},
         "cannot write " + d + "inc/../inc/code.inc for --symbols: it is an included file (" + d + "inc/code.inc)"},
        {{d + "main.asm", "-o", d + "data.bin"}, "cannot write " + d + "data.bin for -o: it is an included file (" + d + "data.bin)"},
        {{d + "main.asm", "-o", d + "out.bin", "--list", d + "./out.bin"},
         "cannot write " + d + "./out.bin for --list: it is the file of -o (" + d + "out.bin)"},
    };
    const auto listing = [&dir] {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto &e : std::filesystem::recursive_directory_iterator(dir))
            if (e.is_regular_file()) files.emplace_back(e.path().string(), text_of(e.path().string()));
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto before = listing();
    for (const Case &c : cases) {
        std::ostringstream err;
        EXPECT_EQ(run_tool(c.args, err, err), 1) << c.message;
        EXPECT_EQ(err.str(), "ostra-asm: " + c.message + "\n");
        EXPECT_EQ(listing(), before) << c.message << ": every file as it was, none written";
    }
}

// Built from tests/roms/sample_loop.asm at build time: a monitor image whose reset vector
// points at a BRA * loop at its first byte.
TEST(TestRoms, SampleLoopIsAnEightKilobyteMonitorImage) {
    const std::vector<uint8_t> rom = test::read_file(test::rom_path("sample_loop.rom"));
    ASSERT_EQ(rom.size(), 8192u);
    // 0x20 0xFE is a BRA with offset -2, counted from the address after the instruction, so it
    // branches to itself. The 0xFF that follows is fill.
    EXPECT_EQ(rom[0], 0x20);
    EXPECT_EQ(rom[1], 0xFE);
    EXPECT_EQ(rom[2], 0xFF);
    // The image starts at $E000, so offset 0x1FFE is $FFFE, the reset vector, and it holds $E000.
    EXPECT_EQ(rom[0x1FFE], 0xE0);
    EXPECT_EQ(rom[0x1FFF], 0x00);
}

}  // namespace
}  // namespace ostra::asm6809
