// The Thomson DOS on one face of a disk image: the directory and the allocation table on
// track 20, files as chains of blocks of 8 sectors holding 255 bytes each, and the blocks of a
// machine-code file (`00 length address data`... ended by `FF 00 00 exec`). Used by ostra-sap,
// the program's blank disks and the tests.
#pragma once
#include <string>
#include <vector>

#include "hw/disk_image.h"

namespace ostra::dos {

constexpr int DIR_TRACK = 20;      // the directory's track
constexpr int NAME_SECTOR = 1;     // the disk's name
constexpr int FAT_SECTOR = 2;      // the allocation table: byte b + 1 for block b
constexpr int FIRST_DIR_SECTOR = 3;
constexpr int DIR_SECTORS = 14;    // sectors 3 to 16
constexpr int ENTRY_BYTES = 32;
constexpr int ENTRIES = DIR_SECTORS * SECTOR_BYTES / ENTRY_BYTES;  // 112
constexpr int BLOCKS = 160;        // two a track, 80 tracks
constexpr int BLOCK_SECTORS = 8;
constexpr int USEFUL_BYTES = 255;  // a file's bytes in each of its sectors
// Allocation table values.
constexpr unsigned char FAT_FREE = 0xFF, FAT_RESERVED = 0xFE, FAT_LAST = 0xC0;  // C1..C8: last block
// First byte of a directory entry.
constexpr unsigned char ENTRY_DELETED = 0x00, ENTRY_END = 0xFF;

enum FileType { BASIC = 0, DATA = 1, BINARY = 2, ASM = 3 };
// "BASIC", "data", "binary", "asm", or the number for another type.
std::string type_name(int type);

struct Entry {
    int index = 0;            // place in the directory, 0..111
    std::string name, ext;    // without their padding
    int type = DATA;
    bool ascii = false;
    int first_block = 0;
    int last_bytes = 0;       // bytes used in the file's last sector
    std::vector<int> blocks;  // the chain, first to last
    int last_sectors = 1;     // sectors used in the last block, 1..8

    std::string full_name() const { return ext.empty() ? name : name + "." + ext; }
    long size() const;        // bytes as stored
};

// The directory and allocation table of one face, read from the image and checked whole.
class Volume {
public:
    // False with the reason when the face has no DOS (or a damaged one): a sector of track 20
    // that cannot be read, an allocation table that does not reserve track 20, a value no table
    // holds, a chain that leaves the disk, loops, or crosses another file's.
    bool open(DiskImage &disk, int face, std::string &why);
    const std::vector<Entry> &files() const { return files_; }
    const Entry *find(const std::string &name, const std::string &ext) const;
    int free_blocks() const;
    std::string disk_name() const;
    // The file's bytes as stored; false when one of its sectors cannot be read.
    bool read(const Entry &entry, std::vector<unsigned char> &bytes, std::string &why) const;
    // Adds a file: false ("already exists", "the disk is full: ...", "the directory is full")
    // and nothing changed when it cannot.
    bool add(const std::string &name, const std::string &ext, int type, bool ascii,
             const std::vector<unsigned char> &bytes, std::string &why);
    bool remove(const std::string &name, const std::string &ext, std::string &why);

private:
    DiskImage *disk_ = nullptr;
    int face_ = 0;
    unsigned char fat_[SECTOR_BYTES] = {};
    unsigned char dir_[DIR_SECTORS][SECTOR_BYTES] = {};
    std::vector<Entry> files_;

    unsigned char *entry_bytes(int index) { return &dir_[index / 8][(index % 8) * ENTRY_BYTES]; }
    bool load_files(std::string &why);
    void write_table();
};

// Writes an empty directory and allocation table on a face, as a TO8 formats a disk.
void format(DiskImage &disk, int face);
// A blank image of `faces` faces in `format`, every face formatted for DOS.
DiskImage blank_image(const DiskFormat &format, int faces = 1);

// "NAME.EXT" split into its 8 and 3 characters (upper-cased); false with the reason for an
// empty name, one too long, or a character the DOS does not take.
bool split_name(const std::string &text, std::string &name, std::string &ext, std::string &why);

// The blocks of a machine-code file.
struct Binary {
    unsigned load = 0, exec = 0;  // the first block's address, the run address
    long bytes = 0;               // bytes loaded, all blocks
    int blocks = 0;
};
bool parse_binary(const std::vector<unsigned char> &file, Binary &out, std::string &why);
// Raw code loaded at `load`, run at `exec`, as one machine-code file (blocks of at most 65535 bytes).
std::vector<unsigned char> make_binary(const std::vector<unsigned char> &code, unsigned load, unsigned exec);

}  // namespace ostra::dos
