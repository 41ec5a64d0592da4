// The cassette reader: a K7 image read one byte per monitor request.
#pragma once
#include <cstdio>

namespace ostra {

enum class FileRefusal;

extern FILE *K7in;  // the cassette in the reader, or none

// Puts a cassette in the reader (closing the one in use); false, no cassette, and the reason
// in *why when the file is refused (it cannot be opened, or is a folder, a pipe or a device).
bool k7_insert(const char *path, FileRefusal *why = nullptr);
void k7_rewind();  // back to the first byte; nothing without a cassette
void k7_eject();   // closes the cassette in use, if any
// The next byte of the cassette (0xFF once past its end), or -1 when the reader is empty.
int k7_read_byte();
// The cassette in the reader as it was inserted ("" when none) and the tape's position in
// bytes from its start; k7_seek moves the tape (nothing without a cassette).
const char *k7_path();
long k7_position();
void k7_seek(long position);

}  // namespace ostra
