// ostra-sap's file handling: images changed under a lock through a new file renamed over them,
// with their permissions, owner and links kept, and outputs checked against the inputs.
#include "sap/image_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/host_file.h"

namespace ostra::sap {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string &path, const std::string &reason) { throw Failure{path + ": " + reason}; }

std::string host_reason(const char *what) { return std::string(what) + ": " + std::strerror(errno); }

// A link is followed to the file it names: the link stays, its target changes.
std::string target_of(const std::string &path) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    const fs::path real = fs::canonical(path, ec);
    return ec ? path : real.string();
}

// Closes the descriptor when the scope ends, releasing its lock.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

bool read_all(int fd, std::vector<unsigned char> &bytes) {
    bytes.clear();
    unsigned char block[65536];
    for (off_t at = 0;;) {
        const ssize_t n = pread(fd, block, sizeof block, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.insert(bytes.end(), block, block + n);
        at += n;
    }
}

// Writes bytes into a new file beside target with the permissions and owner of `like` from its
// creation (no moment where another user could open it), then renames it over target.
void replace_with(const std::string &target, const std::string &shown, const struct stat &like,
                  const std::vector<unsigned char> &bytes) {
    const fs::path p(target);
    const std::string folder = p.has_parent_path() ? p.parent_path().string() + "/" : "";
    const mode_t mode = like.st_mode & 07777;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; attempt++) {
        temporary = folder + "." + p.filename().string() + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        // O_EXCL: never a file or a link that is there already
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) fail(shown, host_reason("cannot be written"));
    std::string why;
    auto done = [&why](bool ok) {
        if (!ok && why.empty()) why = host_reason("cannot be written");
        return ok;
    };
    bool ok = done(fchmod(fd, mode) == 0);  // past the umask, as the image had them
    if (ok && geteuid() == 0) ok = done(fchown(fd, like.st_uid, like.st_gid) == 0);
    ok = ok && done(write_all(fd, bytes.data(), bytes.size())) && done(fsync(fd) == 0);
    ok = done(close(fd) == 0) && ok;
    ok = ok && done(rename(temporary.c_str(), target.c_str()) == 0);
    if (!ok) {
        unlink(temporary.c_str());
        fail(shown, why);
    }
}

// The path as the message names it: the one given, not its link's target.
void update_locked(const std::string &path, const std::function<void(std::vector<unsigned char> &)> &change) {
    const std::string target = target_of(path);
    for (int attempt = 0; attempt < 1000; attempt++) {
        FileRefusal refusal;
        Descriptor d{open_regular(target.c_str(), O_RDONLY, &refusal)};
        if (d.fd < 0) fail(path, refusal_text(refusal));
        struct stat st, now;
        if (fstat(d.fd, &st) != 0) fail(path, host_reason("cannot be read"));
        if (!(st.st_mode & 0222)) fail(path, "is read-only");
        if (access(target.c_str(), W_OK) != 0) fail(path, host_reason("cannot be written"));
        if (st.st_nlink > 1)
            fail(path, "has " + std::to_string(st.st_nlink - 1) +
                           " other hard link(s): writing it would split them from it (copy it to write a new image)");
        if (flock(d.fd, LOCK_EX) != 0) fail(path, host_reason("cannot be locked"));
        // Another run may have renamed its new image over this one while we waited: start again on it.
        if (stat(target.c_str(), &now) != 0 || now.st_ino != st.st_ino || now.st_dev != st.st_dev) continue;
        std::vector<unsigned char> bytes;
        if (!read_all(d.fd, bytes)) fail(path, host_reason("cannot be read"));
        change(bytes);
        replace_with(target, path, st, bytes);
        return;
    }
    fail(path, "kept changing while waiting for it");
}

}  // namespace

DiskImage load_image(const std::string &path, const DiskFormat *format) {
    DiskImage disk;
    std::string why;
    if (!disk.load(path, why, format)) throw Failure{why};
    return disk;
}

void update_image(const std::string &path, const std::function<void(DiskImage &)> &change) {
    update_locked(path, [&](std::vector<unsigned char> &bytes) {
        const DiskFormat *format = disk_format_of(path);
        if (!format) fail(path, "not a disk image by its name (" + disk_extensions() + ")");
        DiskImage disk;
        disk.bytes = std::move(bytes);
        if (disk.bytes.empty()) fail(path, "is empty");
        if (!format->layout(static_cast<long>(disk.bytes.size()), disk.layout))
            fail(path, format->size_problem(static_cast<long>(disk.bytes.size())));
        const std::string problem = format->content_problem(disk.bytes.data(), disk.bytes.size());
        if (!problem.empty()) fail(path, problem);
        change(disk);
        bytes = std::move(disk.bytes);
    });
}

void write_image(const std::string &path, const std::vector<unsigned char> &bytes, bool replace) {
    std::error_code ec;
    if (!fs::exists(path, ec) && !fs::is_symlink(path, ec)) {
        std::string why;
        if (!replace_file(path, bytes, false, why)) fail(path, why);
        return;
    }
    if (!replace) {
        if (fs::is_directory(path, ec)) fail(path, "is a folder");
        fail(path, "already exists (--force replaces it)");
    }
    update_locked(path, [&](std::vector<unsigned char> &old) { old = bytes; });
}

void write_output(const std::string &path, const std::vector<unsigned char> &bytes) {
    std::string why;
    if (!replace_file(path, bytes, true, why)) fail(path, why);
}

void refuse_output_over_input(const std::vector<std::string> &outputs, const std::vector<std::string> &inputs) {
    for (size_t i = 0; i < outputs.size(); i++) {
        for (const std::string &in : inputs)
            if (same_file(outputs[i], in))
                throw Failure{outputs[i] + ": is " + (outputs[i] == in ? "" : in + ", ") +
                              "an input of this run: it would be overwritten before it is read"};
        for (size_t j = 0; j < i; j++)
            if (same_file(outputs[i], outputs[j]))
                throw Failure{outputs[i] + ": is named twice as an output (" + outputs[j] + ")"};
    }
}

}  // namespace ostra::sap
