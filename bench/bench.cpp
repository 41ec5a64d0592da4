// ostra-bench: measures how fast the emulated MC6809 runs, through the emulator's own
// instruction step and page table, against the TO8's real speed of 998,400 cycles a second.
//
//   ostra-bench [--program NAME] [--cycles N] [--runs R]
//   ostra-bench --image FILE --org ADDR --cycles N [--runs R]
//
// The built-in programs (programs.cpp) are assembled at start-up; a raw image is loaded at
// ADDR in RAM. Either starts at its origin with the system stack in RAM. The program runs R
// times from its start (3 by default); each run's figure is printed, then the best, since a
// shared host only ever slows a run down.
#include <allegro.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/front_ends.h"
#include "app/startup.h"
#include "asm/assembler.h"
#include "core/breakpoint.h"
#include "core/machine.h"
#include "core/memory.h"
#include "core/step.h"
#include "cpu/cpu.h"
#include "programs.h"

namespace {

constexpr double TO8_CYCLES_PER_SECOND = 998400.0;
constexpr unsigned RAM_LOW = 0x4000, RAM_END = 0xE000;  // RAM pages of the power-on map
constexpr unsigned STACK_TOP = 0xE000;

// The banks and the power-on page table, without start-up's allocation messages.
void prepare_machine() {
    using namespace ostra;
    for (auto &b : ROM) b = new cell[BANK_CELLS]();
    for (auto &b : RAM) b = new cell[BANK_CELLS]();
    EXT = new cell[BANK_CELLS]();
    for (auto &b : MON) b = new cell[MON_CELLS]();
    reset_page_table();
    setup_6809();
    setup_index();
    bkpt_pc = -1;
}

bool load(const std::vector<uint8_t> &bytes, unsigned org) {
    if (org < RAM_LOW || org + bytes.size() > RAM_END) {
        std::fprintf(stderr, "ostra-bench: %zu bytes at 0x%04X do not fit in RAM 0x%04X-0x%04X\n",
                     bytes.size(), org, RAM_LOW, RAM_END - 1);
        return false;
    }
    for (size_t i = 0; i < bytes.size(); i++) {
        const unsigned a = org + i;
        ostra::MAPPER[a >> 12][a & 0xFFF] = bytes[i];
    }
    return true;
}

// Runs `cycles` cycles in frame-sized stretches, as the frame loop counts them.
double run(unsigned org, unsigned long long cycles) {
    using namespace ostra;
    PC = org;
    S = STACK_TOP;
    DP = 0;
    CC = 0x50;
    setcc(CC);
    cl = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (unsigned long long done = 0; done < cycles; done += FRAME_CYCLES) {
        run_instructions<false>(FRAME_CYCLES);  // the frame loop's, no breakpoint set
        cl -= FRAME_CYCLES;
    }
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace

int main(int argc, char **argv) {
    std::string program = "cpu", image;
    unsigned org = 0;
    unsigned long long cycles = 1000ULL * 1000 * 1000, runs = 3;
    CLI::App app{"Measures the emulated MC6809's speed against the TO8's real speed (998,400 cycles a "
                 "second), on a built-in program or a raw image loaded in RAM.",
                 "ostra-bench"};
    app.set_version_flag("--version", "ostra-bench " OSTRA_VERSION);
    std::vector<std::string> names;
    std::string listed;
    for (int i = 0; i < ostra::bench::PROGRAM_COUNT; i++) {
        names.push_back(ostra::bench::PROGRAMS[i].name);
        listed += (i ? ", " : "") + names.back();
    }
    app.add_option("--program", program, "built-in program: " + listed)
        ->check(CLI::IsMember(names))
        ->capture_default_str();
    auto *image_option = app.add_option("--image", image, "raw image to run instead of a built-in program");
    auto *org_option = app.add_option("--org", org, "where the image is loaded and starts (with --image)")
                           ->check(CLI::Range(0u, 0xFFFFu));
    auto *cycles_option = app.add_option("--cycles", cycles, "emulated cycles per run")
                              ->check(CLI::PositiveNumber)
                              ->capture_default_str();
    app.add_option("--runs", runs, "runs, the best one reported")->check(CLI::Range(1ULL, 100ULL))->capture_default_str();
    image_option->needs(org_option)->needs(cycles_option)->excludes(app.get_option("--program"));
    org_option->needs(image_option);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
        std::fprintf(stderr, "ostra-bench: %s\nRun with --help for the options.\n", e.what());
        return 2;
    }

    // A memory frame buffer for programs that write video memory; no window.
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    ostra::use_host(ostra::headless_host({}));
    prepare_machine();

    std::string label;
    if (!image.empty()) {
        std::ifstream f(image, std::ios::binary);
        if (!f) {
            std::fprintf(stderr, "ostra-bench: cannot read %s\n", image.c_str());
            return 1;
        }
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(f), {});
        if (bytes.empty()) {
            std::fprintf(stderr, "ostra-bench: %s is empty\n", image.c_str());
            return 1;
        }
        if (!load(bytes, org)) return 1;
        label = image;
    } else {
        const ostra::bench::Program *p = &ostra::bench::PROGRAMS[0];
        for (int i = 0; i < ostra::bench::PROGRAM_COUNT; i++)
            if (program == ostra::bench::PROGRAMS[i].name) p = &ostra::bench::PROGRAMS[i];
        const auto assembled = ostra::asm6809::assemble(p->source, p->name);
        if (!assembled.ok()) {
            for (const auto &e : assembled.errors) std::fprintf(stderr, "%s\n", e.text().c_str());
            return 1;
        }
        org = p->org;
        if (!load(assembled.range(p->org, assembled.highest() + 1 - p->org), p->org)) return 1;
        label = std::string(p->name) + " (" + p->description + ")";
    }

    const unsigned long long ran = (cycles + ostra::FRAME_CYCLES - 1) / ostra::FRAME_CYCLES *
                                   ostra::FRAME_CYCLES;
    std::printf("program: %s\n", label.c_str());
    double best = 0;
    for (unsigned long long r = 0; r < runs; r++) {
        const double rate = ran / run(org, ran);
        std::printf("run %llu: %llu cycles, %.0f cycles per second, %.1f x real speed\n", r + 1, ran,
                    rate, rate / TO8_CYCLES_PER_SECOND);
        if (rate > best) best = rate;
    }
    std::printf("cycles per second: %.0f\n", best);
    std::printf("multiple of the TO8's real speed (998400 cycles/s): %.1f\n",
                best / TO8_CYCLES_PER_SECOND);
    ostra::quit_program(0);
}
