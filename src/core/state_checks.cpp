// What a machine can hold, member by member: a state read from a file is checked against it
// before anything of it reaches the running machine, so that no value restored can index past a
// table, overflow a counter or point a page where the hardware never puts it (a system RAM page
// on a ROM bank would let the programs' writes change the ROM image).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/machine_state.h"
#include "core/state_codec.h"

namespace ostra {

namespace {

constexpr long long BYTE = 0xFF, WORD = 0xFFFF;
constexpr long long LAST_VBL = 1 << 30;  // 50 Hz ticks: about 248 days of TO8 time
constexpr int PICTURE_W = 640, PICTURE_H = 400;
constexpr int IDLE_SAMPLES = 200;        // the sound filters' count of samples since an event
constexpr int LEVEL_MAX = 63;            // the buzzer's and the converter's levels

// The first member out of range, by name and value.
class Checker {
  public:
    void in(const char *name, long long v, long long least, long long most) {
        if (why_.empty() && (v < least || v > most)) why_ = std::string(name) + " is out of range (" + std::to_string(v) + ")";
    }
    void one_of(const char *name, long long v, std::initializer_list<long long> values) {
        for (long long allowed : values)
            if (v == allowed) return;
        in(name, v, 1, 0);  // none of them: out of range
    }
    template <class T, size_t N>
    void each(const char *name, const T (&a)[N], long long least, long long most) {
        for (const T &v : a) in(name, v, least, most);
    }
    void fail(const std::string &what) {
        if (why_.empty()) why_ = what;
    }
    bool ok(std::string &why) const {
        if (!why_.empty()) why = why_;
        return why_.empty();
    }

  private:
    std::string why_;
};

void check_cpu(const Cpu &p, Checker &c) {
    for (auto [name, v] : {std::pair{"A", p.A}, {"B", p.B}, {"DP", p.DP}, {"CC", p.CC}, {"m", p.m}})
        c.in(name, v, 0, BYTE);
    // PC is left free: the processor counts it on past 0xFFFF when it runs through the top of
    // memory, and fetches from its low 16 bits.
    for (auto [name, v] : {std::pair{"D", p.D}, {"X", p.X}, {"Y", p.Y}, {"U", p.U}, {"S", p.S}, {"M", p.M}})
        c.in(name, v, 0, WORD);
    c.in("ccrest", p.ccrest & ~0xD0, 0, 0);  // E, F and I only, as setcc leaves them
    c.in("cl", p.cl, 0, FRAME_CYCLES - 1);    // a frame's cycles, at the top of a frame
    c.one_of("wait", p.wait, {0, WAIT_CWAI, WAIT_SYNC, WAIT_HALT});
}

// The banks each window of the page table can show, in the order the hardware maps them: the
// cartridge space a ROM bank, the cartridge or a RAM bank (its two halves swapped), 0x4000 a
// half of RAM bank 0, 0x6000 RAM bank 1, 0xA000 any RAM bank, 0xE000 a monitor bank.
void check_pages(const Pages &pages, Checker &c) {
    uint32_t e[16];
    for (int p = 0; p < 16; p++) e[p] = page_reference(pages.map.MAPPER[p]);
    auto shows = [&e](int first, int count, StateBank kind, uint32_t bank, uint32_t quarter) {
        for (int i = 0; i < count; i++)
            if (e[first + i] != page_entry(kind, bank, (quarter + i) % 4)) return false;
        return true;
    };
    auto bank_of = [&e](int page) { return (e[page] >> 8) & 0xFF; };
    struct Window {
        const char *pages;
        bool ok;
    };
    const Window windows[] = {
        {"pages 0-3", shows(0, 4, STATE_ROM_BANK, bank_of(0), 0) || shows(0, 4, STATE_CARTRIDGE_BANK, 0, 0) ||
                          shows(0, 4, STATE_RAM_BANK, bank_of(0), 2)},
        {"pages 4-5", shows(4, 2, STATE_RAM_BANK, 0, 0) || shows(4, 2, STATE_RAM_BANK, 0, 2)},
        {"pages 6-9", shows(6, 4, STATE_RAM_BANK, 1, 0)},
        {"pages 10-13", shows(10, 4, STATE_RAM_BANK, bank_of(10), 0)},
        {"pages 14-15", shows(14, 2, STATE_MONITOR_BANK, bank_of(14), 0)},
    };
    for (const Window &w : windows)
        if (!w.ok) c.fail(std::string("MAPPER is out of range (") + w.pages + ")");
    // A flagged page's writes are drawn and stored into the cells it shows: RAM only.
    for (int p = 0; p < 16; p++) {
        c.one_of("IS_VRAM", pages.flags.IS_VRAM[p], {0, -1});
        const bool drawable = p <= 13;
        if (pages.flags.IS_VRAM[p] && (!drawable || (e[p] & 0xFF) != STATE_RAM_BANK))
            c.fail("IS_VRAM is out of range (page " + std::to_string(p) + ")");
    }
    c.in("baROM", pages.flags.baROM, 0, 3);
}

void check_io(const IoRegisters &r, Checker &c) {
    const std::pair<const char *, unsigned> bytes[] = {
        {"port0", r.port0}, {"CRC", r.CRC},     {"PRC", r.PRC},     {"DDRA", r.DDRA},   {"ORA", r.ORA},
        {"DDRB", r.DDRB},   {"ORB", r.ORB},     {"CRA", r.CRA},     {"CRB", r.CRB},     {"DDRA2", r.DDRA2},
        {"ORA2", r.ORA2},   {"DDRB2", r.DDRB2}, {"ORB2", r.ORB2},   {"CRA2", r.CRA2},   {"CRB2", r.CRB2},
        {"GE7DA", r.GE7DA}, {"GE7DD", r.GE7DD}, {"GE7E5", r.GE7E5}, {"GE7E6", r.GE7E6}, {"GE7E7", r.GE7E7},
    };
    for (auto [name, v] : bytes) c.in(name, v, 0, BYTE);
    c.in("GE7DB", r.GE7DB, 0, 0x1F);
    if (r.GE7DC != MODE_RECOLOURED40) c.in("GE7DC", r.GE7DC, 0, BYTE);
    // A colour's first byte as written, its second with the high nibble 0xE (0 until written).
    for (int n = 0; n < 32; n++) {
        if (n % 2 == 0 || r.palette[n] == 0)
            c.in("palette", r.palette[n], 0, BYTE);
        else
            c.in("palette", r.palette[n], 0xE0, 0xEF);
    }
}

// The timer's registers of their width; its prescaler below its divider; the cycle its counter
// stands at not past the processor's.
void check_timer(const Mc6846Timer &t, const Cpu &p, Checker &c) {
    c.in("timer.control", t.control, 0, BYTE);
    c.in("timer.latch", t.latch, 0, WORD);
    c.in("timer.msb_buffer", t.msb_buffer, 0, BYTE);
    c.in("timer.lsb_buffer", t.lsb_buffer, 0, BYTE);
    c.in("timer.counter", t.counter, 0, WORD);
    c.in("timer.prescaler", t.prescaler, 0, t.control & TCR_DIV8 ? 7 : 0);
    c.in("timer.timed_out", t.timed_out, 0, 1);
    c.in("timer.status_read", t.status_read, 0, 1);
    c.in("timer.at", t.at, 0, p.cl);
}

void check_video(const Video &v, int vbl, Checker &c) {
    c.one_of("screen_refresh", v.screen_refresh, {0, -1});
    c.in("mode80_vbl", v.mode80_vbl, 0, static_cast<long long>(vbl) + SWITCH80_DELAY);
    c.in("border_color", v.border_color, 0, 15);
    for (auto [name, palette] : {std::pair{"pc_palette", v.pc_palette}, {"display_palette", v.display_palette}}) {
        for (int e = 0; e < PC_ENTRIES; e++) {
            for (unsigned char component : {palette[e].r, palette[e].g, palette[e].b}) c.in(name, component, 0, 63);
            c.in(name, palette[e].filler, 0, 0);
        }
    }
}

void check_devices(const MachineState &s, Checker &c) {
    const Keyboard &k = s.keyboard.keyboard;
    c.in("TO_keypressed", k.TO_keypressed, 0, 1);
    c.in("kb_state", k.kb_state & ~0x605, 0, 0);  // Shift, AltGr, NumLock and Caps Lock only
    c.each("j0_dir", k.j0_dir, 0, 15);
    c.in("held_key", k.held_key, -1, 127);
    const Pointer &p = s.pointer;
    c.in("perif_installed", p.perif_installed, 0, 2);
    c.in("crayx", p.crayx, 0, PICTURE_W - 1);
    c.in("crayy", p.crayy, 0, PICTURE_H - 1);
    c.in("pointer_on", p.pointer_on, 0, 1);
    const Sound &o = s.sound;
    // The ring's slots (B1) may hold anything: the filters take an unknown value as a level of
    // the converter, its low 6 bits.
    c.in("buf", o.buf, 0, SOUND_BLOCKS - 1);
    c.each("S1B", o.S1B, 0, LEVEL_MAX);
    c.in("W1B", o.W1B, 0, BUZZER_TAPS - 1);
    c.in("V1B", o.V1B, 0, LEVEL_MAX);
    c.in("last1B", o.last1B, 0, IDLE_SAMPLES);
    c.each("S6B", o.S6B, 0, LEVEL_MAX);
    c.in("W6B", o.W6B, 0, DAC_TAPS - 1);
    c.in("V6B", o.V6B, 0, LEVEL_MAX);
    c.in("last6B", o.last6B, 0, IDLE_SAMPLES);
}

// Paths are the host's: a NUL byte would make them name another file than the one saved.
void check_media(const MediaSlots &m, const Cartridge &t2, Checker &c) {
    for (const std::string *path : {&m.disk[0], &m.disk[1], &m.disk[2], &m.disk[3], &m.k7, &m.m7})
        if (path->find('\0') != std::string::npos) c.fail("a medium's path holds a NUL byte");
    c.each("disk_face", m.disk_face, 0, 1);
    c.in("k7_position", m.k7_position, 0, INT64_MAX);
    c.in("t2", t2.t2, 0, 1);
    c.in("page", t2.page, 0, T2_PAGES - 1);
    c.in("step", t2.step, 0, 3);
}

}  // namespace

bool machine_state_in_range(const MachineState &s, std::string &why) {
    Checker c;
    check_cpu(s.cpu, c);
    check_pages(s.pages, c);
    check_io(s.io.registers, c);
    check_timer(s.timer, s.cpu, c);
    c.in("vbl", s.timebase.vbl, 0, LAST_VBL);
    check_video(s.video, s.timebase.vbl, c);
    check_devices(s, c);
    check_media(s.media, s.cartridge.t2, c);
    return c.ok(why);
}

}  // namespace ostra
