// The debugger's memory view: 16 bytes a line in hexadecimal and as characters, of the address
// space as the processor sees it through the page table or of one bank (RAM 0-31, ROM 0-3, the
// monitor's 0-1, the cartridge). A byte is changed by typing two hexadecimal digits over it,
// through the processor's own write path, so that video memory redraws the screen.
#pragma once
#include <string>

namespace ostra {

enum class MemorySpace { processor, ram, rom, monitor, cartridge };

struct MemoryView {
    MemorySpace space = MemorySpace::processor;
    int bank = 0;          // of the RAM, ROM and monitor spaces
    unsigned top = 0;      // the first line's address (a multiple of 16)
    unsigned cursor = 0;   // the byte that digits are typed over
    int high = -1;         // the first digit typed over it, -1 none
    std::string note;      // what the last key did when it changed nothing (French)
};
extern MemoryView memory_view;

constexpr int MEMORY_LINES = 16;
constexpr int MEMORY_SPACES = 1 + 32 + 4 + 2 + 1;  // the view list: processor, RAM, ROM, monitor, cartridge

// The space's size: 64 KiB for the processor, 16 KiB for RAM, ROM and cartridge banks, 8 KiB
// for a monitor bank.
unsigned memory_size(MemorySpace s);
// The view list's entries by index ("Processeur", "RAM 0" ... "Cartouche"), and the choice of
// one: the cursor and the lines start again at its first byte.
std::string memory_space_name(int index);
int memory_space_index(const MemoryView &v);
void choose_memory_space(MemoryView &v, int index);
// The byte at adr of the view's space.
int memory_byte(const MemoryView &v, unsigned adr);
// A line of 16 bytes from adr: "E000  7E E8 00 ...  ~..." (characters outside 0x20-0x7E as '.').
std::string memory_line(const MemoryView &v, unsigned adr);
// The view's 16 lines, the cursor's line among them.
std::string memory_lines(const MemoryView &v);
// What the cursor's byte is: its address and where the page table maps it, or its bank's cell.
std::string memory_status(const MemoryView &v);
// The cursor moved by delta bytes (the arrows: 1 or 16; Page Up and Down: 256), within the
// space; the lines follow it. A pending first digit is forgotten.
void move_memory_cursor(MemoryView &v, int delta);
// The cursor onto adr, its line at the top: false (and a note) when adr lies past the space.
bool go_to_memory(MemoryView &v, unsigned adr);
// A hexadecimal digit typed over the cursor's byte: the first is kept, the second writes the
// byte (the cursor then moves on). True when a byte was written.
bool type_memory_digit(MemoryView &v, int digit);

// The view's dialog, over the debugger.
void open_memory_view();

}  // namespace ostra
