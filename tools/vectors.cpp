// ostra-vectors: runs MC6809 single-instruction reference vectors (.jsonl, one JSON case per line)
// through the emulator's instruction step and reports every case whose registers, memory or
// cycle count differ.
//
//   ostra-vectors FILE.jsonl|FOLDER ...
//
// Each case runs with every page of the page table pointed at a 64 KB array of cells owned by
// this program and with the cartridge space write-enabled, so that writes anywhere below
// 0xE000 are stored as plain RAM.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/breakpoint.h"
#include "core/memory.h"
#include "core/step.h"
#include "cpu/cpu.h"
#include "hw/io.h"

namespace {

using json = nlohmann::json;

// --- One vector ------------------------------------------------------------------------------

ostra::cell memory[0x10000];

const char *const REG_NAMES[9] = {"a", "b", "x", "y", "u", "s", "pc", "dp", "cc"};

// A number of the vector, or nullptr when the field is missing or not an integer.
const json *integer(const json &object, const char *key) {
    auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? &*it : nullptr;
}

bool read_state(const json &state, long regs[9], std::vector<std::pair<long, long>> &ram) {
    if (!state.is_object()) return false;
    for (int i = 0; i < 9; i++) {
        const json *v = integer(state, REG_NAMES[i]);
        if (!v) return false;
        regs[i] = v->get<long>();
    }
    auto r = state.find("ram");
    if (r == state.end() || !r->is_array()) return false;
    for (const json &cellv : *r) {
        if (!cellv.is_array() || cellv.size() != 2 || !cellv[0].is_number_integer() ||
            !cellv[1].is_number_integer())
            return false;
        ram.emplace_back(cellv[0].get<long>() & 0xFFFF, cellv[1].get<long>() & 0xFF);
    }
    return true;
}

void prepare_machine() {
    ostra::map_pages(0, 16, memory);
    for (int p = 0; p < 16; p++) ostra::IS_VRAM[p] = 0;
    ostra::GE7E6 = 0x60;  // cartridge space: write-enabled RAM, no ROM bank select
    ostra::bkpt_pc = -1;
}

// Runs one case; returns the list of differences (empty when it passes).
std::string run_case(const json &test, std::string &name) {
    auto n = test.find("name");
    name = n != test.end() && n->is_string() ? n->get<std::string>() : "(unnamed)";
    auto initial = test.find("initial"), final = test.find("final");
    const json *cycles = integer(test, "cycles");
    long in[9], out[9];
    std::vector<std::pair<long, long>> in_ram, out_ram;
    if (initial == test.end() || final == test.end() || !cycles || !read_state(*initial, in, in_ram) ||
        !read_state(*final, out, out_ram))
        return "malformed vector";
    const long want_cycles = cycles->get<long>();

    using namespace ostra;
    prepare_machine();
    for (auto [a, v] : in_ram) memory[a] = v;
    A = in[0];
    B = in[1];
    X = in[2];
    Y = in[3];
    U = in[4];
    S = in[5];
    PC = in[6];
    DP = in[7];
    CC = in[8];
    setcc(CC);
    cl = 0;
    // DAA, behind prefixes too (which it ignores).
    unsigned op = PC;
    for (int n = 0; n < 8 && (load8(op) == 0x10 || load8(op) == 0x11); n++) op = (op + 1) & 0xFFFF;
    const bool daa = load8(op) == 0x19;

    instruction_step();

    const long got[9] = {A, B, X, Y, U, S, PC & 0xFFFF, DP, getcc()};
    const long width[9] = {0xFF, 0xFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFF, 0xFF};
    std::ostringstream diff;
    char buf[96];
    for (int i = 0; i < 9; i++) {
        long mine = got[i], want = out[i];
        // The emulator keeps V through DAA; the references set it from the result.
        if (i == 8 && daa) {
            mine &= ~2L;
            want &= ~2L;
        }
        if (mine != (want & width[i]) || (got[i] & ~width[i])) {
            std::snprintf(buf, sizeof buf, " %s=%ld expected %ld;", REG_NAMES[i], got[i], out[i]);
            diff << buf;
        }
    }
    for (auto [a, v] : out_ram) {
        if ((memory[a] & 0xFF) != static_cast<unsigned long>(v)) {
            std::snprintf(buf, sizeof buf, " [%04lX]=%u expected %ld;", a, memory[a] & 0xFF, v);
            diff << buf;
        }
    }
    if (static_cast<long>(cl) != want_cycles) {
        std::snprintf(buf, sizeof buf, " cycles=%u expected %ld;", cl, want_cycles);
        diff << buf;
    }
    // Clear what this case wrote so the next one starts from zeroed cells.
    for (auto [a, v] : in_ram) memory[a] = 0;
    for (auto [a, v] : out_ram) memory[a] = 0;
    return diff.str();
}

void collect(const std::filesystem::path &p, std::vector<std::filesystem::path> &files, bool &bad) {
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) {
        std::vector<std::filesystem::path> found;
        for (const auto &e : std::filesystem::directory_iterator(p, ec))
            if (e.path().extension() == ".jsonl") found.push_back(e.path());
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    } else if (std::filesystem::is_regular_file(p, ec)) {
        files.push_back(p);
    } else {
        std::fprintf(stderr, "ostra-vectors: cannot read %s\n", p.string().c_str());
        bad = true;
    }
}

}  // namespace

int main(int argc, char **argv) {
    CLI::App app{"Runs MC6809 reference vectors through the emulator's instruction step.", "ostra-vectors"};
    app.set_version_flag("--version", "ostra-vectors " OSTRA_VERSION);
    std::vector<std::string> paths;
    app.add_option("VECTORS", paths, "a .jsonl file of vectors, one case a line, or a folder of them")
        ->required()
        ->type_name("FILE.jsonl|FOLDER");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
        std::fprintf(stderr, "ostra-vectors: %s\nRun with --help for the usage.\n", e.what());
        return 2;
    }
    ostra::setup_6809();
    ostra::setup_index();

    std::vector<std::filesystem::path> files;
    bool bad = false;
    for (const std::string &p : paths) collect(p, files, bad);

    long passed = 0, failed = 0;
    for (const auto &f : files) {
        std::ifstream in(f);
        if (!in) {
            std::fprintf(stderr, "ostra-vectors: cannot read %s\n", f.string().c_str());
            bad = true;
            continue;
        }
        std::string line;
        int lineno = 0;
        while (std::getline(in, line)) {
            lineno++;
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            const json test = json::parse(line, nullptr, false);
            std::string name, diff;
            if (test.is_discarded() || !test.is_object()) {
                name = f.filename().string() + ":" + std::to_string(lineno);
                diff = " not a JSON object";
            } else {
                diff = run_case(test, name);
            }
            if (diff.empty()) {
                passed++;
            } else {
                failed++;
                std::printf("FAIL %s:%s\n", name.c_str(), diff.c_str());
            }
        }
    }
    std::printf("%ld passed, %ld failed\n", passed, failed);
    return failed || bad || passed == 0 ? 1 : 0;
}
