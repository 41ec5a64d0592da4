// Raw floppy images: FD holds each face's sectors one after the other, 256 bytes each, track
// by track from track 0 sector 1, the faces one after the other with no header; SD holds the
// same sectors each padded to 512 bytes with 0xFF.
#include <cstring>

#include "hw/disk_image.h"

namespace ostra {

namespace {

constexpr long FACE_SECTORS = long(DISK_TRACKS) * DISK_SECTORS;

class RawFormat : public DiskFormat {
public:
    RawFormat(const char *extension, const char *name, int record, const char *sizes, const char *sizes_fr)
        : extension_(extension), name_(name), record_(record), sizes_(sizes), sizes_fr_(sizes_fr) {}
    const char *extension() const override { return extension_; }
    const char *name() const override { return name_; }
    int record_bytes() const override { return record_; }
    std::string sizes() const override { return sizes_; }
    std::string sizes_fr() const override { return sizes_fr_; }
    long size_of(int faces) const override { return faces * FACE_SECTORS * record_; }
    // One face or two, of 80 tracks each.
    bool layout(long size, DiskLayout &out) const override {
        for (int faces = 1; faces <= 2; faces++)
            if (size == size_of(faces)) {
                out = {this, faces, DISK_TRACKS};
                return true;
            }
        return false;
    }
    long offset(const DiskLayout &, int face, int track, int sector) const override {
        return (face * FACE_SECTORS + track * DISK_SECTORS + sector - 1) * record_;
    }
    void encode(int, int, const unsigned char plain[SECTOR_BYTES], unsigned char *record) const override {
        std::memcpy(record, plain, SECTOR_BYTES);
        std::memset(record + SECTOR_BYTES, 0xFF, record_ - SECTOR_BYTES);
    }
    // A raw sector carries neither its place nor a CRC: what is there is what was written.
    int decode(int, int, const unsigned char *record, unsigned char plain[SECTOR_BYTES]) const override {
        std::memcpy(plain, record, SECTOR_BYTES);
        return DISK_OK;
    }

private:
    const char *extension_, *name_;
    int record_;
    const char *sizes_, *sizes_fr_;
};

}  // namespace

const DiskFormat &fd_format() {
    static const RawFormat fd("fd", "FD", SECTOR_BYTES, "327,680 (one face) or 655,360 (two faces)",
                              "327 680 (une face) ou 655 360 (deux faces)");
    return fd;
}

const DiskFormat &sd_format() {
    static const RawFormat sd("sd", "SD", 2 * SECTOR_BYTES, "655,360 (one face) or 1,310,720 (two faces)",
                              "655 360 (une face) ou 1 310 720 (deux faces)");
    return sd;
}

}  // namespace ostra
