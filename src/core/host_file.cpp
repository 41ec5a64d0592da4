// Opening the user's files on the host: a stat first, regular files only.
#include "core/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostra {

namespace {

FileRefusal kind_of(const struct stat &st) {
    if (S_ISREG(st.st_mode)) return FileRefusal::none;
    return S_ISDIR(st.st_mode) ? FileRefusal::folder : FileRefusal::not_regular;
}

int refuse(FileRefusal reason, FileRefusal *why) {
    if (why) *why = reason;
    return -1;
}

}  // namespace

const char *refusal_text(FileRefusal why) {
    switch (why) {
        case FileRefusal::none: return "opened";
        case FileRefusal::folder: return "is a folder";
        case FileRefusal::not_regular: return "is not a regular file";
        default: return "cannot be opened";
    }
}

std::string refusal_message(const char *path, FileRefusal why) {
    return std::string(path ? path : "") + ": " + refusal_text(why);
}

int open_regular(const char *path, int flags, FileRefusal *why) {
    struct stat st;
    if (!path || !*path || stat(path, &st) != 0) return refuse(FileRefusal::cannot_open, why);
    if (kind_of(st) != FileRefusal::none) return refuse(kind_of(st), why);
    // The path may be swapped for a pipe between the stat and the open: O_NONBLOCK keeps that
    // open from waiting for a writer, and the descriptor is checked again. On a regular file
    // the flag changes nothing.
    const int fd = open(path, (flags & O_ACCMODE) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return refuse(FileRefusal::cannot_open, why);
    const FileRefusal opened = fstat(fd, &st) == 0 ? kind_of(st) : FileRefusal::cannot_open;
    if (opened != FileRefusal::none) {
        close(fd);
        return refuse(opened, why);
    }
    if (why) *why = FileRefusal::none;
    return fd;
}

std::FILE *open_for_reading(const char *path, FileRefusal *why) {
    const int fd = open_regular(path, O_RDONLY, why);
    if (fd < 0) return nullptr;
    std::FILE *f = fdopen(fd, "rb");
    if (!f) {
        close(fd);
        if (why) *why = FileRefusal::cannot_open;
    }
    return f;
}

}  // namespace ostra
