// MC6809 disassembler: one listing line per instruction, read through the page table exactly
// as the processor sees memory, without side effects. The mnemonic tables are built from the
// processor's opcode list, the same list the assembler is built from.
#include "ui/disassembler.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/memory.h"
#include "cpu/opcode_list.h"

namespace ostra {

int P_PC;
char MNEMO[256][6];
char MNEMO10[256][6];
char MNEMO11[256][6];
char reg[12][3] = {"D", "X", "Y", "U", "S", "PC", "", "", "A", "B", "CC", "DP"};
int stack_reg[2][8] = {
    {5, 3, 2, 1, 11, 9, 8, 10},  // S stack, bit 7..0: PC U Y X DP B A CC
    {5, 4, 2, 1, 11, 9, 8, 10},  // U stack, bit 7..0: PC S Y X DP B A CC
};

namespace {

// Four mnemonic characters (a shorter name padded with spaces, a longer one cut), the mode.
void set_entry(char *entry, const char *mnemonic, char mode) {
    const size_t n = std::strlen(mnemonic);
    for (size_t i = 0; i < 4; i++) entry[i] = i < n ? mnemonic[i] : ' ';
    entry[4] = mode;
    entry[5] = 0;
}

char (*page_table(int page))[6] {
    return page == 0x10 ? MNEMO10 : page == 0x11 ? MNEMO11 : MNEMO;
}

// Register name of a transfer code; the nibble of an EXG/TFR postbyte reaches 15.
const char *reg_name(int code) { return code < 12 ? reg[code] : ""; }

int next_byte() {
    const int b = load8(static_cast<unsigned>(P_PC));
    P_PC = (P_PC + 1) & 0xFFFF;
    return b;
}

int next_word() {
    const int high = next_byte();
    return high << 8 | next_byte();
}

void append(char *str, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void append(char *str, const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::vsprintf(str + std::strlen(str), fmt, args);
    va_end(args);
}

void register_list(char *str, const char *entry) {
    const int post = next_byte();
    const int *names = stack_reg[entry[3] == 'S' ? 0 : 1];
    const bool push = entry[2] == 'H';
    const char *sep = "";
    for (int i = 0; i < 8; i++) {
        const int bit = push ? 7 - i : i;  // pushes list from bit 7 down, pulls from bit 0 up
        if (!(post & (1 << bit))) continue;
        append(str, "%s%s", sep, reg_name(names[7 - bit]));
        sep = ",";
    }
}

void indexed(char *str) {
    const int p = next_byte();
    const char *r = reg_name(1 + ((p >> 5) & 3));
    if (!(p & 0x80)) {
        if (p & 0x10) append(str, "-%x,%s", 32 - (p & 0x1F), r);
        else append(str, "%x,%s", p & 0x0F, r);
        return;
    }
    switch (p & 0x1F) {
    case 0x00: return append(str, ",%s+", r);
    case 0x01: return append(str, ",%s++", r);
    case 0x02: return append(str, ",-%s", r);
    case 0x03: return append(str, ",--%s", r);
    case 0x04: return append(str, ",%s", r);
    case 0x05: return append(str, "B,%s", r);
    case 0x06: return append(str, "A,%s", r);
    case 0x08: return append(str, "%x,%s", next_byte(), r);
    case 0x09: return append(str, "%x,%s", next_word(), r);
    case 0x0B: return append(str, "D,%s", r);
    case 0x0C: return append(str, "%x,PC", next_byte());
    case 0x0D: return append(str, "%x,PC", next_word());
    case 0x11: return append(str, "[,%s++]", r);
    case 0x13: return append(str, "[,--%s]", r);
    case 0x14: return append(str, "[,%s]", r);
    case 0x15: return append(str, "[B,%s]", r);
    case 0x16: return append(str, "[A,%s]", r);
    case 0x18: return append(str, "[%x,%s]", next_byte(), r);
    case 0x19: return append(str, "[%x,%s]", next_word(), r);
    case 0x1B: return append(str, "[D,%s]", r);
    case 0x1C: return append(str, "[%x,PC]", next_byte());
    case 0x1D: return append(str, "[%x,PC]", next_word());
    case 0x1F: return append(str, "[%x]", next_word());
    default: return append(str, "Illegal !");
    }
}

}  // namespace

void setup_desass() {
    for (int i = 0; i < 256; i++) {
        set_entry(MNEMO[i], "ILL ", 0);
        set_entry(MNEMO10[i], "ILL ", 0);
        set_entry(MNEMO11[i], "ILL ", 0);
    }
    for (const Opcode &op : OPCODE_LIST) set_entry(page_table(op.page)[op.code], op.mnemonic, op.mode);
    // The listing departs from the opcode map in two places: SWI shows (and skips) one
    // operand byte, and ANDCC is cut to the four characters of the mnemonic field.
    set_entry(MNEMO[0x3F], "SWI ", 'i');
    set_entry(MNEMO[0x1C], "ANDC", 'i');
}

void desass2(char *str) {
    append(str, "%04X ", P_PC & 0xFFFF);
    const int opcode = next_byte();
    const char *entry;
    if (opcode == 0x10 || opcode == 0x11) {
        const int b = next_byte();
        entry = page_table(opcode)[b];
        append(str, "%02X %02X %c%c%c%c ", opcode, b, entry[0], entry[1], entry[2], entry[3]);
    } else {
        entry = MNEMO[opcode];
        append(str, "%02X    %c%c%c%c ", opcode, entry[0], entry[1], entry[2], entry[3]);
    }
    switch (entry[4]) {
    case 'i': return append(str, "#%02X", next_byte());
    case 'I': return append(str, "#%04X", next_word());
    case 'd': return append(str, ".%02X", next_byte());
    case 'e': return append(str, ">%04X", next_word());
    case 'o': {
        const int offset = static_cast<int8_t>(next_byte());
        return append(str, ">%04X", (P_PC + offset) & 0xFFFF);
    }
    case 'O': {
        const int offset = static_cast<int16_t>(next_word());
        return append(str, ">%04X", (P_PC + offset) & 0xFFFF);
    }
    case 'r': {
        const int post = next_byte();
        return append(str, "%s,%s", reg_name(post >> 4), reg_name(post & 0x0F));
    }
    case 'R': return register_list(str, entry);
    case 'x': return indexed(str);
    default: return;
    }
}

}  // namespace ostra
