// The cassette reader: a K7 image is the byte stream the monitor would have read from tape. The
// recording cassette: the bytes the monitor writes, appended to a K7 file one by one as they
// come, so that a program that stops half-way leaves what it wrote.
#include "hw/cassette.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/host_file.h"

namespace ostra {

FILE *K7in;

namespace {
std::string K7name;  // the path of the cassette in K7in
int K7out = -1;      // the recording cassette's file, or -1
std::string K7outname;
}

bool k7_insert(const char *path, FileRefusal *why) {
    const std::string name = path;  // path may be k7_name(), which the eject clears
    k7_eject();
    FILE *f = open_for_reading(name.c_str(), why);
    if (!f) return false;
    K7in = f;
    K7name = name;
    return true;
}

const std::string &k7_name() { return K7name; }

void k7_rewind() {
    if (K7in) std::rewind(K7in);
}

void k7_eject() {
    if (K7in) std::fclose(K7in);
    K7in = nullptr;
    K7name.clear();
}

int k7_read_byte() {
    if (!K7in) return -1;
    const int c = std::fgetc(K7in);
    return c == EOF ? 0xFF : c;  // past the end the reader sees a blank tape
}

long k7_position() { return K7in ? std::ftell(K7in) : 0; }

void k7_seek(long position) {
    if (K7in) std::fseek(K7in, position, SEEK_SET);
}

bool k7_record(const char *path, FileRefusal *why) {
    const std::string name = path;  // path may be k7_record_name(), which the stop clears
    k7_stop_recording();
    if (why) *why = FileRefusal::cannot_open;
    struct stat st;
    int fd;
    if (stat(name.c_str(), &st) == 0) {
        // A file there: appended to when it is a regular file that may be written.
        if (S_ISREG(st.st_mode) && write_protected(name.c_str())) return false;
        fd = open_regular(name.c_str(), O_WRONLY, why);
        if (fd >= 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_APPEND) != 0) {
            close(fd);
            return false;
        }
    } else {
        // A new one, never over a file that appeared meanwhile.
        fd = open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    if (fd < 0) return false;
    if (why) *why = FileRefusal::none;
    K7out = fd;
    K7outname = name;
    return true;
}

void k7_stop_recording() {
    if (K7out >= 0) close(K7out);
    K7out = -1;
    K7outname.clear();
}

const std::string &k7_record_name() { return K7outname; }

int k7_write_byte(int byte) {
    if (K7out < 0) return K7_NOT_RECORDING;
    const unsigned char c = static_cast<unsigned char>(byte);
    for (;;) {
        const ssize_t n = write(K7out, &c, 1);
        if (n == 1) return K7_WRITTEN;
        if (n < 0 && errno == EINTR) continue;
        return K7_WRITE_FAILED;
    }
}

}  // namespace ostra
