// TFR and EXG for all 256 postbytes, against the MC6809's transfer rules written out here on
// a table of the sixteen register codes: every transfer moves 16 bits; the first register
// reads as itself when 16-bit (PC: the next instruction), as $FF:r for A and B, as r:r for
// CC and DP; EXG's second register reads as $FF:r for all four 8-bit registers; a code that
// names no register reads $FFFF and is never written; an 8-bit register takes the low byte.
#include <array>
#include <sstream>
#include <string>

#include "core/step.h"
#include "cpu/cpu.h"
#include "machine.h"

namespace ostra::test {
namespace {

enum Width { WIDE, BYTE, NONE };

struct Code {
    const char *name;
    Width width;
};

// Codes 0-15 of a postbyte nibble.
const Code CODES[16] = {
    {"D", WIDE},  {"X", WIDE},  {"Y", WIDE},  {"U", WIDE},  {"S", WIDE},  {"PC", WIDE},
    {"$6", NONE}, {"$7", NONE}, {"A", BYTE},  {"B", BYTE},  {"CC", BYTE}, {"DP", BYTE},
    {"$C", NONE}, {"$D", NONE}, {"$E", NONE}, {"$F", NONE},
};

// The register file by name, D standing for A:B.
struct Registers {
    std::array<unsigned, 9> v;  // A B X Y U S PC DP CC
    unsigned &at(int code) {
        static const int slot[16] = {-1, 2, 3, 4, 5, 6, -1, -1, 0, 1, 8, 7, -1, -1, -1, -1};
        return v[slot[code]];
    }
    unsigned get(int code) {
        if (code == 0) return (v[0] << 8) | v[1];
        return at(code);
    }
    void set(int code, unsigned value) {
        if (CODES[code].width == NONE) return;
        if (code == 0) {
            v[0] = value >> 8;
            v[1] = value & 0xFF;
        } else {
            at(code) = CODES[code].width == BYTE ? value & 0xFF : value;
        }
    }
    // The value a register puts on the transfer: `both` gives an 8-bit CC or DP as r:r.
    unsigned read(int code, bool both) {
        if (CODES[code].width == NONE) return 0xFFFF;
        if (CODES[code].width == WIDE) return get(code);
        const bool doubled = both && code >= 0xA;
        return (doubled ? get(code) << 8 : 0xFF00) | get(code);
    }
};

constexpr unsigned START = 0x8000;  // the two instruction bytes; PC reads as $8002

Registers given() { return {{0x12, 0x34, 0x5678, 0x9ABC, 0xDEF0, 0x2468, START, 0x9D, 0x2B}}; }

Registers expected(bool exg, unsigned postbyte) {
    Registers r = given();
    r.at(5) = START + 2;
    const int first = postbyte >> 4, second = postbyte & 0xF;
    const unsigned v1 = r.read(first, true);
    if (!exg) {
        r.set(second, v1);
        return r;
    }
    const unsigned v2 = r.read(second, false);
    r.set(second, v1);
    r.set(first, v2);
    return r;
}

Registers run(bool exg, unsigned postbyte) {
    reset_machine();
    put_bytes(RAM[1], START - 0x6000, {uint8_t(exg ? 0x1E : 0x1F), uint8_t(postbyte)});
    const Registers r = given();
    A = r.v[0], B = r.v[1], X = r.v[2], Y = r.v[3], U = r.v[4], S = r.v[5], PC = r.v[6], DP = r.v[7];
    setcc(r.v[8]);
    cl = 0;
    instruction_step();
    EXPECT_EQ(cl, exg ? 8u : 6u) << std::hex << postbyte;
    return {{A, B, X, Y, U, S, PC, DP, unsigned(getcc())}};
}

TEST_F(MachineTest, EveryTransferAndExchangePostbyteFollowsTheRules) {
    static const char *const NAMES[9] = {"A", "B", "X", "Y", "U", "S", "PC", "DP", "CC"};
    for (bool exg : {false, true}) {
        for (unsigned p = 0; p < 256; p++) {
            const Registers want = expected(exg, p), got = run(exg, p);
            std::ostringstream name;
            name << (exg ? "EXG " : "TFR ") << CODES[p >> 4].name << "," << CODES[p & 0xF].name;
            for (int i = 0; i < 9; i++) {
                EXPECT_EQ(got.v[i], want.v[i]) << name.str() << ": " << NAMES[i] << "=$" << std::hex
                                               << got.v[i] << " expected $" << want.v[i];
            }
        }
    }
}

}  // namespace
}  // namespace ostra::test
