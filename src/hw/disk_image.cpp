// Disk images whatever their format: the format chosen by extension, the layout checked by
// size, and one sector read or written on the file as the drives do it.
#include "hw/disk_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "base/host_file.h"

namespace ostra {

namespace {

bool fail(std::string &why, const std::string &reason) {
    why = reason;
    return false;
}

std::string size_text(long n) {
    std::string digits = std::to_string(n), s;
    for (size_t i = 0; i < digits.size(); i++) {
        if (i && (digits.size() - i) % 3 == 0) s += ',';
        s += digits[i];
    }
    return s;
}

// The layout of the open file, or DISK_NO_SECTOR when its size is none of the format's or the
// sector lies outside it: then no byte of the file is touched.
bool sector_place(int fd, const DiskFormat &format, int face, int track, int sector, long &at) {
    struct stat st;
    DiskLayout l;
    if (fstat(fd, &st) != 0 || !format.layout(static_cast<long>(st.st_size), l)) return false;
    if (face < 0 || face >= l.faces || track < 0 || track >= l.tracks || sector < 1 || sector > DISK_SECTORS)
        return false;
    at = format.offset(l, face, track, sector);
    return true;
}

// One pwrite puts the whole record. A host error that cuts it short (a full disk, a file-size
// limit) has the bytes that were there put back: the image holds the new record or the old one.
bool put_record(int fd, long at, const unsigned char *record, int n) {
    std::vector<unsigned char> old(n);
    if (pread(fd, old.data(), n, at) != n) return false;
    const ssize_t written = pwrite(fd, record, n, at);
    if (written == n) return true;
    if (written > 0) static_cast<void>(pwrite(fd, old.data(), written, at));  // the error is answered
    return false;
}

}  // namespace

std::string DiskFormat::size_problem(long size) const {
    return size_text(size) + " bytes is none of the sizes of the " + name() + " format: " + sizes();
}

const DiskFormat *disk_format_of(const std::string &path) {
    static const DiskFormat *const formats[] = {&sap_format(), &fd_format(), &sd_format()};
    const std::string e = lower_extension(path);
    for (const DiskFormat *f : formats)
        if (e == f->extension()) return f;
    return nullptr;
}

std::string disk_extensions() { return ".sap, .fd or .sd"; }

bool disk_file_layout(const std::string &path, const DiskFormat &format, DiskLayout &out, std::string &why) {
    FileRefusal refusal;
    const int fd = open_regular(path.c_str(), O_RDONLY, &refusal);
    if (fd < 0) return fail(why, refusal_text(refusal));
    struct stat st;
    const bool sized = fstat(fd, &st) == 0;
    const long size = sized ? static_cast<long>(st.st_size) : 0;
    unsigned char start[512];
    const ssize_t n = sized ? pread(fd, start, sizeof start, 0) : -1;
    const int error = errno;
    close(fd);
    if (n < 0) return fail(why, std::string("cannot be read: ") + std::strerror(error));
    if (size == 0) return fail(why, "is empty");
    if (!format.layout(size, out))
        return fail(why, format.size_problem(size));
    why = format.content_problem(start, static_cast<size_t>(n));
    return why.empty();
}

int read_disk_sector(const std::string &path, const DiskFormat &format, int face, int track, int sector,
                     unsigned char plain[SECTOR_BYTES]) {
    const int fd = open_regular(path.c_str(), O_RDONLY);
    if (fd < 0) return DISK_NO_SECTOR;
    long at = 0;
    const int n = format.record_bytes();
    std::vector<unsigned char> record(n);
    const bool read = sector_place(fd, format, face, track, sector, at) && pread(fd, record.data(), n, at) == n;
    close(fd);
    if (!read) return DISK_NO_SECTOR;
    unsigned char decoded[SECTOR_BYTES];
    const int status = format.decode(track, sector, record.data(), decoded);
    if (status == DISK_OK) std::memcpy(plain, decoded, SECTOR_BYTES);
    return status;
}

int write_disk_sector(const std::string &path, const DiskFormat &format, int face, int track, int sector,
                      const unsigned char plain[SECTOR_BYTES]) {
    if (write_protected(path.c_str())) return DISK_NO_SECTOR;
    // Opened without O_CREAT or O_TRUNC: a missing or unwritable image stays as it is.
    const int fd = open_regular(path.c_str(), O_RDWR);
    if (fd < 0) return DISK_NO_SECTOR;
    long at = 0;
    const int n = format.record_bytes();
    std::vector<unsigned char> record(n);
    format.encode(track, sector, plain, record.data());
    bool written = sector_place(fd, format, face, track, sector, at) && put_record(fd, at, record.data(), n);
    written = close(fd) == 0 && written;
    return written ? DISK_OK : DISK_NO_SECTOR;
}

DiskImage DiskImage::blank(const DiskFormat &format, int faces) {
    DiskImage image;
    image.bytes = format.header();
    image.bytes.resize(format.size_of(faces));
    format.layout(static_cast<long>(image.bytes.size()), image.layout);
    unsigned char formatted[SECTOR_BYTES];
    std::memset(formatted, FORMATTED_BYTE, sizeof formatted);
    for (int f = 0; f < image.faces(); f++)
        for (int t = 0; t < image.tracks(); t++)
            for (int s = 1; s <= DISK_SECTORS; s++) image.write(f, t, s, formatted);
    return image;
}

bool DiskImage::load(const std::string &path, std::string &why, const DiskFormat *format) {
    if (!read_whole_file(path, bytes, why)) return fail(why, path + ": " + why);
    if (!format) format = disk_format_of(path);
    if (!format) return fail(why, path + ": not a disk image by its name (" + disk_extensions() + ")");
    if (bytes.empty()) return fail(why, path + ": is empty");
    if (!format->layout(static_cast<long>(bytes.size()), layout))
        return fail(why, path + ": " + format->size_problem(static_cast<long>(bytes.size())));
    why = format->content_problem(bytes.data(), bytes.size());
    if (!why.empty()) return fail(why, path + ": " + why);
    return true;
}

int DiskImage::read(int face, int track, int sector, unsigned char plain[SECTOR_BYTES]) const {
    if (!holds(face, track, sector)) return DISK_NO_SECTOR;
    return format().decode(track, sector, &bytes[format().offset(layout, face, track, sector)], plain);
}

void DiskImage::write(int face, int track, int sector, const unsigned char plain[SECTOR_BYTES]) {
    if (!holds(face, track, sector)) return;
    format().encode(track, sector, plain, &bytes[format().offset(layout, face, track, sector)]);
}

}  // namespace ostra
