// Opening the user's files on the host: a stat first, regular files only; whole files read
// at once and written by replacement.
#include "base/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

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

bool fail(std::string &why, const std::string &reason) {
    why = reason;
    return false;
}

// The host's reason after what failed, when it gave one.
std::string host_reason(const char *what) {
    return errno ? std::string(what) + ": " + std::strerror(errno) : std::string(what);
}


// The permissions a file made now gets: 0666 less the process's umask.
mode_t new_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A fresh file beside `target`, hidden, with a name no other writer can share (mkstemp), given
// `mode` at once, before a byte is in it: its name, or empty with errno set.
std::string open_temporary(const std::string &target, mode_t mode, int &fd) {
    const std::filesystem::path p(target);
    const std::string folder = p.has_parent_path() ? p.parent_path().string() + "/" : "";
    std::string name = folder + "." + p.filename().string() + ".XXXXXX";
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return "";
    if (fchmod(fd, mode) != 0) {
        const int error = errno;
        close(fd);
        unlink(name.c_str());
        errno = error;
        return "";
    }
    return name;
}

// Moves the finished file into place; without `replace`, never over a file that appeared since.
bool move_into_place(const std::string &from, const std::string &to, bool replace) {
    if (replace) return rename(from.c_str(), to.c_str()) == 0;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // a file system that cannot rename without replacing
    if (access(to.c_str(), F_OK) == 0) {
        errno = EEXIST;
        return false;
    }
    return rename(from.c_str(), to.c_str()) == 0;
}

// The folder's entry for the file reaches the disk too.
void sync_folder(const std::string &path) {
    const std::filesystem::path p(path);
    const std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    static_cast<void>(fsync(fd));  // the file is in place already; a folder sync is best effort
    close(fd);
}

}  // namespace

std::string lower_extension(const std::string &path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string e = path.substr(dot + 1);
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
    return e;
}

bool write_all(int fd, const unsigned char *p, size_t n) {
    while (n > 0) {
        const ssize_t k = write(fd, p, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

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

bool write_protected(const char *path) {
    struct stat st;
    return stat(path, &st) != 0 || !(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
}

bool read_whole_file(const std::string &path, std::vector<unsigned char> &bytes, std::string &why) {
    FileRefusal refusal;
    const int fd = open_regular(path.c_str(), O_RDONLY, &refusal);
    if (fd < 0) return fail(why, refusal_text(refusal));
    bytes.clear();
    unsigned char block[65536];
    ssize_t n;
    while ((n = read(fd, block, sizeof block)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = host_reason("cannot be read");
            close(fd);
            return false;
        }
        bytes.insert(bytes.end(), block, block + n);
    }
    close(fd);
    return true;
}

std::string followed_path(const std::string &path) {
    namespace fs = std::filesystem;
    fs::path p(path);
    for (int hops = 0; hops < 40; hops++) {  // the kernel's own limit on links followed
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) break;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p.string();
}

bool same_file(const std::string &a, const std::string &b) {
    struct stat sa, sb;
    if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ec1, ec2;  // one is not there yet: the same place
    const auto pa = std::filesystem::weakly_canonical(std::filesystem::absolute(followed_path(a), ec1), ec1);
    const auto pb = std::filesystem::weakly_canonical(std::filesystem::absolute(followed_path(b), ec2), ec2);
    return !ec1 && !ec2 && pa == pb;
}

bool outputs_spare_inputs(const std::vector<NamedFile> &outputs, const std::vector<NamedFile> &inputs,
                          std::string &error) {
    for (const NamedFile &out : outputs) {
        for (const NamedFile &in : inputs) {
            if (out.path.empty() || in.path.empty() || !same_file(out.path, in.path)) continue;
            error = out.path + " for " + out.role + ": it is " + in.role + " (" + in.path + ")";
            return false;
        }
    }
    return true;
}

bool replace_file(const std::string &path, const std::vector<unsigned char> &bytes, bool replace,
                  std::string &why) {
    return replace_file_with(
        path, replace, [&bytes](int fd, const std::string &) { return write_all(fd, bytes.data(), bytes.size()); },
        why);
}

bool replace_file_with(const std::string &path, bool replace, const FileWriter &write, std::string &why) {
    if (path.empty()) return fail(why, "no file name");
    const std::string target = followed_path(path);
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode)) return fail(why, "is a folder");
        if (!S_ISREG(st.st_mode)) return fail(why, "is not a regular file");
        if (!replace) return fail(why, "already exists");
        if (write_protected(target.c_str())) return fail(why, "is read-only");
    }
    int fd = -1;
    const std::string temporary = open_temporary(target, exists ? st.st_mode & 07777 : new_file_mode(), fd);
    if (temporary.empty()) return fail(why, host_reason("cannot be written"));
    errno = 0;
    bool ok = write(fd, temporary) && fsync(fd) == 0;
    if (!ok) why = host_reason("cannot be written");
    if (close(fd) != 0 && ok) {
        ok = false;
        why = host_reason("cannot be written");
    }
    if (ok && !move_into_place(temporary, target, exists)) {
        ok = false;
        why = errno == EEXIST ? std::string("already exists") : host_reason("cannot be written");
    }
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    sync_folder(target);
    return true;
}

}  // namespace ostra
