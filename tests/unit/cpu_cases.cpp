/*
 * Runs each case by assembling its source at 0x8000, storing the bytes through the page table,
 * applying the given text, stepping the processor and comparing what is left with the expected
 * text. Both texts pass through one parser, which yields items naming a register, a run of memory
 * or a special word. Everything acts on the emulator's global registers and on MAPPER, so a case
 * begins with a machine reset. The given state comes after the code and the default registers, so
 * it can override either.
 */
#include "cpu_cases.h"

#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string>

#include "asm/assembler.h"
#include "core/machine.h"
#include "core/step.h"
#include "cpu/cpu.h"

namespace ostra::test {

namespace {

// The pointer aims at the processor's own global, so one entry serves both to set a given value
// and to read the result.
struct Register {
    const char *name;
    unsigned *reg;
};

// CC, STEPS and WAIT are absent because run_case handles them by name. The lookup is
// case-sensitive, which keeps M and m apart.
const Register REGISTERS[] = {
    {"A", &A}, {"B", &B}, {"X", &X}, {"Y", &Y}, {"U", &U}, {"S", &S}, {"PC", &PC}, {"DP", &DP}, {"M", &M}, {"m", &m},
};

// Without "$" the base follows C rules: "12" is 12, "0x12" is 18 and "012" is 10. A negative
// number wraps to unsigned, and text that is no number gives 0.
unsigned number(const std::string &text) {
    if (!text.empty() && text[0] == '$') return std::strtoul(text.c_str() + 1, nullptr, 16);
    return std::strtol(text.c_str(), nullptr, 0);
}

std::string hex(unsigned v) {
    std::ostringstream s;
    s << '$' << std::uppercase << std::hex << v;
    return s.str();
}

struct Item {
    std::string name;             // register name, or "[" for memory
    unsigned address = 0;
    std::vector<unsigned> values;
};

std::vector<Item> parse(const char *state) {
    std::vector<Item> items;
    std::istringstream in(state);
    std::string token;
    while (in >> token) {
        const size_t eq = token.find('=');
        Item item;
        // A token without "=" becomes a name with no values; run_case then throws at values.at(0)
        // if the name is a known register.
        std::string lhs = token.substr(0, eq), rhs = eq == std::string::npos ? "" : token.substr(eq + 1);
        if (lhs.size() > 2 && lhs.front() == '[' && lhs.back() == ']') {
            item.name = "[";
            item.address = number(lhs.substr(1, lhs.size() - 2));
        } else {
            item.name = lhs;
        }
        std::istringstream values(rhs);
        std::string v;
        while (std::getline(values, v, ',')) item.values.push_back(number(v));
        items.push_back(item);
    }
    return items;
}

const Register *find_register(const std::string &name) {
    for (const Register &r : REGISTERS)
        if (name == r.name) return &r;
    return nullptr;
}

// Case sources are written without columns: a line starting "name:" is a label, every other
// line an instruction.
std::string columns(const char *source) {
    std::istringstream in(source);
    std::string out = " org $8000\n", line;
    while (std::getline(in, line)) {
        // The colon must come before the first blank: "loop: NOP" stays in column 1, while "NOP"
        // gets a leading space. With no blank at all, find_first_of returns npos, which is above
        // any colon position.
        const size_t colon = line.find(':');
        const bool label = colon != std::string::npos && colon > 0 &&
                           line.find_first_of(" \t") > colon;
        out += (label ? "" : " ") + line + "\n";
    }
    return out;
}

void run_case(const CpuCase &c) {
    reset_machine();
    const auto assembled = asm6809::assemble(columns(c.source), c.name);
    // A failed ASSERT leaves only this function, so run_cpu_cases goes on with the next case.
    ASSERT_TRUE(assembled.ok()) << c.name << ": " << assembled.errors.front().text();
    // The top four address bits pick a 4 KB page and the low twelve the cell in it: $8123 is
    // MAPPER[8][0x123].
    for (auto [a, v] : assembled.bytes) MAPPER[a >> 12][a & 0xFFF] = v;

    PC = 0x8000;
    S = 0x7000;
    U = 0x6800;
    setcc(0);
    int steps = -1;
    for (const Item &it : parse(c.given)) {
        if (it.name == "[") {
            for (size_t i = 0; i < it.values.size(); i++) {
                const unsigned a = (it.address + i) & 0xFFFF;
                MAPPER[a >> 12][a & 0xFFF] = it.values[i];
            }
        } else if (it.name == "CC") {
            CC = it.values.at(0);
            setcc(CC);
        } else if (it.name == "STEPS") {
            steps = it.values.at(0);
        } else if (const Register *r = find_register(it.name)) {
            *r->reg = it.values.at(0);
        } else {
            ADD_FAILURE() << c.name << ": unknown name " << it.name;
        }
    }

    // A source with no bytes ends where it starts, so no instruction runs.
    unsigned done = assembled.bytes.empty() ? 0x8000 : assembled.highest() + 1;
    for (const char *label : {"done", "DONE"}) {
        if (auto s = assembled.symbols.find(label); s != assembled.symbols.end()) done = s->second;
    }
    // Cleared after the set-up, so that the count covers just the instructions stepped below.
    cl = 0;
    if (steps >= 0) {
        for (int i = 0; i < steps; i++) instruction_step();
    } else {
        // The limit of 1000 steps turns a case that never ends into a failure instead of a hang.
        for (int i = 0; i < 1000 && (PC & 0xFFFF) != done; i++) instruction_step();
        EXPECT_EQ(PC & 0xFFFF, done) << c.name << ": did not reach " << hex(done);
    }

    for (const Item &it : parse(c.expect)) {
        if (it.name == "[") {
            for (size_t i = 0; i < it.values.size(); i++) {
                const unsigned a = (it.address + i) & 0xFFFF;
                EXPECT_EQ(unsigned(load8(a)), it.values[i])
                    << c.name << ": [" << hex(a) << "]=" << hex(load8(a)) << " expected " << hex(it.values[i]);
            }
        } else if (it.name == "CC") {
            const unsigned cc = getcc();
            EXPECT_EQ(cc, it.values.at(0)) << c.name << ": CC=" << hex(cc) << " expected " << hex(it.values[0]);
        } else if (it.name == "WAIT") {
            EXPECT_EQ(wait, int(it.values.at(0))) << c.name << ": WAIT=" << wait;
        } else if (const Register *r = find_register(it.name)) {
            // A register holding bits above its width is itself a fault.
            EXPECT_EQ(*r->reg, it.values.at(0))
                << c.name << ": " << r->name << "=" << hex(*r->reg) << " expected " << hex(it.values[0]);
        } else {
            ADD_FAILURE() << c.name << ": unknown name " << it.name;
        }
    }
    if (c.cycles >= 0) {
        EXPECT_EQ(cl, unsigned(c.cycles)) << c.name << ": cycles=" << cl << " expected " << c.cycles;
    }
}

}  // namespace

asm6809::Result load_program(const std::string &source) {
    auto assembled = asm6809::assemble(source, "program");
    // A fatal ASSERT needs a void function, so an assembly error is recorded here and the bytes
    // obtained are still stored and returned.
    EXPECT_TRUE(assembled.ok()) << (assembled.ok() ? "" : assembled.errors.front().text());
    for (auto [a, v] : assembled.bytes) MAPPER[a >> 12][a & 0xFFF] = v;
    return assembled;
}

void run_cpu_cases(const std::vector<CpuCase> &cases) {
    for (const CpuCase &c : cases) run_case(c);
}

}  // namespace ostra::test
