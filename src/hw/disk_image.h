// Floppy images of the TO8's drives, whatever their format. Each format (SAP, FD, SD) says how
// its file lays out the 256-byte sectors of 80 tracks of 16 on one or more faces; the drives,
// the media checks, the save states and ostra-sap reach every image through it, and the format
// is chosen by the file name's extension and checked against the file's size.
#pragma once
#include <string>
#include <vector>

namespace ostra {

constexpr int DISK_TRACKS = 80;     // tracks of a TO8 face, 0..79
constexpr int DISK_SECTORS = 16;    // sectors of a track, 1..16
constexpr int SECTOR_BYTES = 256;   // bytes of a sector as the drive hands them over
constexpr unsigned char FORMATTED_BYTE = 0xE5;  // what a freshly formatted sector holds

// Statuses of a sector transfer, as the monitor's disk routines answer them at 0x604E.
constexpr int DISK_OK = 0x00;
constexpr int DISK_NO_SECTOR = 0x04;  // no image, file cannot be opened, record not found
constexpr int DISK_BAD_CRC = 0x08;
constexpr int DISK_BAD_REQUEST = 0x10;
constexpr int DISK_CTRL_READY = 0x44;

class DiskFormat;

// What a file of a given size holds: its format, faces and tracks a face.
struct DiskLayout {
    const DiskFormat *format = nullptr;
    int faces = 0, tracks = 0;
};

// How one format stores sectors in its file. One subclass per format, each in a file of its own.
class DiskFormat {
public:
    virtual ~DiskFormat() = default;
    virtual const char *extension() const = 0;  // "sap", lower case, without the dot
    virtual const char *name() const = 0;       // "SAP"
    // Bytes the file holds for one sector.
    virtual int record_bytes() const = 0;
    // The faces and tracks of a file of `size` bytes; false when the format has no such size.
    virtual bool layout(long size, DiskLayout &out) const = 0;
    // The sizes layout() takes, for a refusal: "327,680 (one face) or 655,360 (two faces)".
    virtual std::string sizes() const = 0;
    virtual std::string sizes_fr() const = 0;  // the same in French, for the window
    // Why a file of `size` bytes is no image of the format: "6 bytes is none of the sizes ...".
    virtual std::string size_problem(long size) const;
    // The size of a whole image of `faces` faces of 80 tracks.
    virtual long size_of(int faces) const = 0;
    virtual long offset(const DiskLayout &l, int face, int track, int sector) const = 0;
    // The record of a sector and back. decode answers DISK_OK, DISK_NO_SECTOR (a record that
    // names another place) or DISK_BAD_CRC.
    virtual void encode(int track, int sector, const unsigned char plain[SECTOR_BYTES],
                        unsigned char *record) const = 0;
    virtual int decode(int track, int sector, const unsigned char *record,
                       unsigned char plain[SECTOR_BYTES]) const = 0;
    // The bytes before the first record of a new image (none for a raw format).
    virtual std::vector<unsigned char> header() const { return {}; }
    // What is wrong with an image whose layout is right, judged on its first `n` bytes (the
    // header and first record at least, or the whole file when shorter); empty when nothing.
    virtual std::string content_problem(const unsigned char *, size_t) const { return ""; }
};

const DiskFormat &sap_format();
const DiskFormat &fd_format();
const DiskFormat &sd_format();
// The format a file name's extension names (case does not matter), or null.
const DiskFormat *disk_format_of(const std::string &path);
// ".sap, .fd or .sd", for a message.
std::string disk_extensions();

// The layout of the file at `path` in `format`: a regular file of one of its sizes whose
// content starts as the format's does. False with the reason ("is empty", "6 bytes is none of
// the sizes of an FD image: 327,680 (one face) or 655,360 (two faces)", ...).
bool disk_file_layout(const std::string &path, const DiskFormat &format, DiskLayout &out, std::string &why);

// One sector of the image file at `path`, as the drives make the transfer: the file is opened,
// checked for its layout, read or written at the sector's place and closed again. A write
// changes that sector's bytes in one write and nothing else; a host error half-way puts the old
// bytes back. A sector outside the image's faces or tracks, a file of no valid size, a missing
// file or one that is not a regular file answer DISK_NO_SECTOR; so does a write on a file that
// cannot be written (a write-protected disk).
int read_disk_sector(const std::string &path, const DiskFormat &format, int face, int track, int sector,
                     unsigned char plain[SECTOR_BYTES]);
int write_disk_sector(const std::string &path, const DiskFormat &format, int face, int track, int sector,
                      const unsigned char plain[SECTOR_BYTES]);

// A whole image in memory, for the tools and the blank disks.
struct DiskImage {
    DiskLayout layout;
    std::vector<unsigned char> bytes;

    // `faces` faces of 80 tracks, every sector formatted (0xE5), under the format's header.
    static DiskImage blank(const DiskFormat &format, int faces = 1);
    // Reads path whole in the format of its extension (or `format` when given); false with
    // "NAME: reason" when it cannot be read or its layout is wrong.
    bool load(const std::string &path, std::string &why, const DiskFormat *format = nullptr);

    int faces() const { return layout.faces; }
    int tracks() const { return layout.tracks; }
    const DiskFormat &format() const { return *layout.format; }
    bool holds(int face, int track, int sector) const {
        return face >= 0 && face < layout.faces && track >= 0 && track < layout.tracks && sector >= 1 &&
               sector <= DISK_SECTORS;
    }
    // DISK_OK, DISK_NO_SECTOR or DISK_BAD_CRC; the plain bytes when DISK_OK.
    int read(int face, int track, int sector, unsigned char plain[SECTOR_BYTES]) const;
    void write(int face, int track, int sector, const unsigned char plain[SECTOR_BYTES]);
};

}  // namespace ostra
