// The debugger's memory view and its dialog: the lines of bytes with a cursor, the address
// field, the list of spaces to view, the keys. A byte typed over in the processor's space goes
// through store8, as the processor's own write (the I/O page and video memory act on it, ROM
// keeps its byte); in a RAM bank, through store8 at the address where the page table shows
// the bank, else into the bank's cell (redrawn when the bank is the one displayed). ROM, the
// monitor's banks and the cartridge are read-only in the bank views.
#include "ui/memory_view.h"

#include <allegro.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/memory.h"
#include "cpu/cpu.h"
#include "hw/dialog_layer.h"
#include "hw/io.h"
#include "hw/video.h"
#include "ui/debugger.h"

namespace ostra {

MemoryView memory_view;

namespace {

constexpr unsigned LINE_BYTES = 16;
constexpr unsigned PAGE_BYTES = LINE_BYTES * MEMORY_LINES;
constexpr int FIRST_RAM = 1, FIRST_ROM = 33, FIRST_MONITOR = 37, CARTRIDGE = 39;

// The bank's cells of a bank view; null for the processor's space or a bank not there.
const cell *bank_cells(const MemoryView &v) {
    switch (v.space) {
        case MemorySpace::ram: return RAM[v.bank & 31];
        case MemorySpace::rom: return ROM[v.bank & 3];
        case MemorySpace::monitor: return MON[v.bank & 1];
        case MemorySpace::cartridge: return EXT;
        case MemorySpace::processor: break;
    }
    return nullptr;
}

std::string hex(unsigned v, int digits) {
    char s[16];
    std::snprintf(s, sizeof s, "%0*X", digits, v);
    return s;
}

// A RAM bank's cell written where the processor would write it: through the page that shows
// it in one of the RAM windows (4-13), or straight into the cell.
void write_ram_bank(int bank, unsigned adr, unsigned v) {
    cell *const quarter = RAM[bank] + (adr & ~0xFFFu);
    for (unsigned page = 4; page <= 13; page++) {
        if (MAPPER[page] != quarter) continue;
        store8((page << 12) | (adr & 0xFFF), v);
        return;
    }
    RAM[bank][adr] = v;
    if (static_cast<unsigned>(bank) == displayed_bank()) fdraw(adr & 0x1FFF, FDRAW_REDRAW);
}

void write_byte(MemoryView &v, unsigned adr, unsigned value) {
    v.note.clear();
    switch (v.space) {
        case MemorySpace::processor:
            store8(adr, value);
            if (static_cast<unsigned>(load8(adr)) != value) v.note = hex(adr, 4) + " : l'octet lu n'a pas changé";
            break;
        case MemorySpace::ram: write_ram_bank(v.bank & 31, adr, value); break;
        default: v.note = memory_space_name(memory_space_index(v)) + " ne s'écrit pas"; break;
    }
}

}  // namespace

unsigned memory_size(MemorySpace s) {
    switch (s) {
        case MemorySpace::processor: return 0x10000;
        case MemorySpace::monitor: return MON_CELLS;
        default: return BANK_CELLS;
    }
}

std::string memory_space_name(int index) {
    if (index <= 0) return "Processeur";
    if (index < FIRST_ROM) return "RAM " + std::to_string(index - FIRST_RAM);
    if (index < FIRST_MONITOR) return "ROM " + std::to_string(index - FIRST_ROM);
    if (index < CARTRIDGE) return "Moniteur " + std::to_string(index - FIRST_MONITOR);
    return "Cartouche";
}

int memory_space_index(const MemoryView &v) {
    switch (v.space) {
        case MemorySpace::ram: return FIRST_RAM + (v.bank & 31);
        case MemorySpace::rom: return FIRST_ROM + (v.bank & 3);
        case MemorySpace::monitor: return FIRST_MONITOR + (v.bank & 1);
        case MemorySpace::cartridge: return CARTRIDGE;
        case MemorySpace::processor: break;
    }
    return 0;
}

void choose_memory_space(MemoryView &v, int index) {
    index = std::clamp(index, 0, MEMORY_SPACES - 1);
    if (index == memory_space_index(v)) return;
    v.space = index == 0                ? MemorySpace::processor
              : index < FIRST_ROM       ? MemorySpace::ram
              : index < FIRST_MONITOR   ? MemorySpace::rom
              : index < CARTRIDGE       ? MemorySpace::monitor
                                        : MemorySpace::cartridge;
    v.bank = index - (index < FIRST_ROM ? FIRST_RAM : index < FIRST_MONITOR ? FIRST_ROM : FIRST_MONITOR);
    if (v.space == MemorySpace::processor || v.space == MemorySpace::cartridge) v.bank = 0;
    v.top = v.cursor = 0;
    v.high = -1;
    v.note.clear();
}

int memory_byte(const MemoryView &v, unsigned adr) {
    if (adr >= memory_size(v.space)) return 0;
    if (v.space == MemorySpace::processor) return load8(adr);
    const cell *cells = bank_cells(v);
    return cells ? cells[adr] & 0xFF : 0xFF;
}

std::string memory_line(const MemoryView &v, unsigned adr) {
    std::string bytes, chars;
    for (unsigned i = 0; i < LINE_BYTES; i++) {
        const int b = memory_byte(v, adr + i);
        bytes += " " + hex(b, 2);
        chars += b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '.';
    }
    return hex(adr, 4) + " " + bytes + "  " + chars;
}

std::string memory_lines(const MemoryView &v) {
    std::string text;
    for (unsigned l = 0; l < MEMORY_LINES; l++) text += memory_line(v, v.top + LINE_BYTES * l) + "\n";
    return text;
}

std::string memory_status(const MemoryView &v) {
    const std::string value = " = " + hex(memory_byte(v, v.cursor), 2);
    if (v.space == MemorySpace::processor) return mapping_of(v.cursor) + value;
    return memory_space_name(memory_space_index(v)) + ", case " + hex(v.cursor, 4) + value;
}

void move_memory_cursor(MemoryView &v, int delta) {
    const long last = memory_size(v.space) - 1;
    v.cursor = static_cast<unsigned>(std::clamp(static_cast<long>(v.cursor) + delta, 0L, last));
    const unsigned line = v.cursor & ~(LINE_BYTES - 1);
    if (line < v.top) v.top = line;
    if (line >= v.top + PAGE_BYTES) v.top = line - PAGE_BYTES + LINE_BYTES;
    v.high = -1;
    v.note.clear();
}

bool go_to_memory(MemoryView &v, unsigned adr) {
    const unsigned size = memory_size(v.space);
    v.high = -1;
    if (adr >= size) {
        v.note = hex(adr, 4) + " : hors de " + memory_space_name(memory_space_index(v)) + " (0 à " +
                 hex(size - 1, 4) + ")";
        return false;
    }
    v.cursor = adr;
    v.top = std::min(adr & ~(LINE_BYTES - 1), size - PAGE_BYTES);
    v.note.clear();
    return true;
}

bool type_memory_digit(MemoryView &v, int digit) {
    if (digit < 0 || digit > 15) return false;
    if (v.high < 0) {
        v.high = digit;
        v.note.clear();
        return false;
    }
    const unsigned value = (v.high << 4) | digit;
    const unsigned at = v.cursor;
    write_byte(v, at, value);
    const std::string note = v.note;
    move_memory_cursor(v, 1);
    v.note = note;
    return note.empty();
}

namespace {

char status_text[128];
char address_text[8];
constexpr int LINE_H = 10;

void refresh_status() {
    const std::string s = memory_view.note.empty() ? memory_status(memory_view) : memory_view.note;
    std::snprintf(status_text, sizeof status_text, "%s", s.c_str());
}

int hex_digit(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The lines, the cursor's byte drawn in the reverse colours (with the first digit typed and a
// '_' while the second is awaited).
void draw_grid(DIALOG *d) {
    BITMAP *b = gui_get_screen();
    rectfill(b, d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, d->bg);
    rect(b, d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, d->fg);
    const MemoryView &v = memory_view;
    for (int l = 0; l < MEMORY_LINES; l++) {
        const unsigned adr = v.top + LINE_BYTES * l;
        const int y = d->y + 3 + LINE_H * l;
        textout_ex(b, font, memory_line(v, adr).c_str(), d->x + 4, y, d->fg, d->bg);
        if (v.cursor < adr || v.cursor >= adr + LINE_BYTES) continue;
        const unsigned i = v.cursor - adr;
        const int byte = memory_byte(v, v.cursor);
        const std::string cell = v.high >= 0 ? hex(v.high, 1) + "_" : hex(byte, 2);
        textout_ex(b, font, cell.c_str(), d->x + 4 + 8 * (6 + 3 * i), y, d->bg, d->fg);
        const char ch[2] = {byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.', 0};
        textout_ex(b, font, ch, d->x + 4 + 8 * (6 + 3 * LINE_BYTES + 1 + i), y, d->bg, d->fg);
    }
}

int grid_key(int c) {
    MemoryView &v = memory_view;
    switch (c >> 8) {
        case KEY_UP: move_memory_cursor(v, -static_cast<int>(LINE_BYTES)); break;
        case KEY_DOWN: move_memory_cursor(v, LINE_BYTES); break;
        case KEY_LEFT: move_memory_cursor(v, -1); break;
        case KEY_RIGHT: move_memory_cursor(v, 1); break;
        case KEY_PGUP: move_memory_cursor(v, -static_cast<int>(PAGE_BYTES)); break;
        case KEY_PGDN: move_memory_cursor(v, PAGE_BYTES); break;
        default:
            if (hex_digit(c & 0xFF) < 0) return D_O_K;
            type_memory_digit(v, hex_digit(c & 0xFF));
            break;
    }
    refresh_status();
    return D_USED_CHAR | D_REDRAW;
}

int grid_proc(int msg, DIALOG *d, int c) {
    switch (msg) {
        case MSG_WANTFOCUS: return D_WANTFOCUS;
        case MSG_DRAW: draw_grid(d); return D_O_K;
        case MSG_CHAR: return grid_key(c);
        case MSG_CLICK: {
            const int line = (gui_mouse_y() - d->y - 3) / LINE_H, column = (gui_mouse_x() - d->x - 4) / 8;
            if (line < 0 || line >= MEMORY_LINES || column < 6 || column >= 6 + 3 * static_cast<int>(LINE_BYTES))
                return D_O_K;
            // The byte clicked, the lines where they are.
            move_memory_cursor(memory_view, static_cast<int>(memory_view.top + LINE_BYTES * line + (column - 6) / 3) -
                                                static_cast<int>(memory_view.cursor));
            refresh_status();
            return D_REDRAW;
        }
        default: return D_O_K;
    }
}

// Hexadecimal digits only; Entrée goes to the address typed.
int address_proc(int msg, DIALOG *d, int c) {
    if (msg == MSG_UCHAR && c >= ' ' && hex_digit(c) < 0) return D_USED_CHAR;
    if (msg == MSG_CHAR && ((c & 0xFF) == '\r' || (c >> 8) == KEY_ENTER || (c >> 8) == KEY_ENTER_PAD)) {
        unsigned adr;
        if (parse_address(address_text, &adr)) {
            go_to_memory(memory_view, adr);
        } else {
            memory_view.note = "Pas une adresse hexadécimale (de 0 à FFFF)";
        }
        refresh_status();
        return D_USED_CHAR | D_REDRAW;
    }
    return d_edit_proc(msg, d, c);
}

char *space_entry(int index, int *size) {
    static char name[16];
    if (index < 0) {
        *size = MEMORY_SPACES;
        return nullptr;
    }
    std::snprintf(name, sizeof name, "%s", memory_space_name(index).c_str());
    return name;
}

// The list of spaces: the one chosen is the one viewed.
int space_list_proc(int msg, DIALOG *d, int c) {
    const int ret = d_list_proc(msg, d, c);
    if (d->d1 == memory_space_index(memory_view)) return ret;
    choose_memory_space(memory_view, d->d1);
    refresh_status();
    return ret | D_REDRAW;
}

char *text(const char *s) { return const_cast<char *>(s); }

#define TEXT(x, y, s) {d_text_proc, x, y, 0, 0, 0, 0, 0, 0, 0, 0, text(s), nullptr, nullptr}

DIALOG memory_dialog[] = {
    {d_shadow_box_proc, 4, 14, 632, 382, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_ctext_proc, 320, 20, 0, 0, 0, 0, 0, 0, 0, 0, text("Explorateur de mémoire"), nullptr, nullptr},
    {grid_proc, 12, 34, 576, 6 + LINE_H * MEMORY_LINES, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_text_proc, 12, 206, 0, 0, 0, 0, 0, 0, 0, 0, status_text, nullptr, nullptr},
    TEXT(12, 226, "Adresse :"),
    {address_proc, 92, 224, 48, 12, 0, 0, 0, 0, 4, 0, address_text, nullptr, nullptr},
    TEXT(12, 246, "Vue :"),
    {space_list_proc, 12, 258, 140, 130, 0, 0, 0, 0, 0, 0, reinterpret_cast<void *>(space_entry), nullptr, nullptr},
    TEXT(170, 226, "Flèches, Page préc. et suiv. : défiler"),
    TEXT(170, 240, "Deux chiffres hexadécimaux : changer l'octet"),
    TEXT(170, 254, "Adresse puis Entrée : y aller"),
    TEXT(170, 268, "Vue : le processeur ou une banque"),
    TEXT(170, 282, "Tab : l'objet suivant   Échap : fermer"),
    {d_yield_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

#undef TEXT

enum { GRID = 2, ADDRESS = 5, SPACES = 7 };  // objects of memory_dialog

}  // namespace

void open_memory_view() {
    set_dialog_color(memory_dialog, gui_fg_color, gui_bg_color);
    // Laid out on the picture (the idle object at 0, 0 is the layout's corner).
    position_dialog(memory_dialog, dialog_picture_x(), dialog_picture_y());
    memory_view.high = -1;
    memory_view.note.clear();
    memory_dialog[SPACES].d1 = memory_space_index(memory_view);
    memory_dialog[ADDRESS].d2 = 0;
    address_text[0] = '\0';
    refresh_status();
    popup_dialog(memory_dialog, GRID);
}

int call_memory_explorer_mmu() {
    open_memory_view();
    return 2;
}

}  // namespace ostra
