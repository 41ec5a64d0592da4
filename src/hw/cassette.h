// The cassette reader, a K7 image read one byte per monitor request, and the recording
// cassette, a K7 file the monitor's writes are appended to.
#pragma once
#include <cstdio>
#include <string>

namespace ostra {

enum class FileRefusal;

extern FILE *K7in;  // the cassette in the reader, or none

// Puts a cassette in the reader (closing the one in use); false, no cassette, and the reason
// in *why when the file is refused (it cannot be opened, or is a folder, a pipe or a device).
bool k7_insert(const char *path, FileRefusal *why = nullptr);
void k7_rewind();  // back to the first byte; nothing without a cassette
void k7_eject();   // closes the cassette in use, if any
const std::string &k7_name();  // the file of the cassette in the reader; empty when none
// The next byte of the cassette (0xFF once past its end), or -1 when the reader is empty.
int k7_read_byte();
// The tape's position in bytes from its start; k7_seek moves the tape (nothing without a
// cassette).
long k7_position();
void k7_seek(long position);

// The recording cassette: the bytes of the cassette hook's write operation are appended to
// it. A new file is created, an existing one appended to; false and the reason otherwise.
bool k7_record(const char *path, FileRefusal *why = nullptr);
void k7_stop_recording();
const std::string &k7_record_name();  // empty when none
// Statuses of a byte written (the cassette hook answers them at 0x602A).
constexpr int K7_WRITTEN = 0x00;
constexpr int K7_NOT_RECORDING = 0x10;  // no recording cassette
constexpr int K7_WRITE_FAILED = 0x20;   // the host refused the write (a full disk, a limit)
// Appends one byte to the recording cassette: one of the statuses above.
int k7_write_byte(int byte);

}  // namespace ostra
