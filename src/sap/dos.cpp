// The Thomson DOS on a face of a disk image: track 20 read and checked, files read along their
// block chains, added and removed, a face formatted, machine-code blocks read and made.
#include "sap/dos.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace ostra::dos {

namespace {

bool fail(std::string &why, const std::string &reason) {
    why = reason;
    return false;
}

std::string hex2(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "$%02X", v & 0xFF);
    return buf;
}

// Block b: track b / 2, sectors 1-8 for an even block, 9-16 for an odd one.
int block_track(int block) { return block / 2; }
int block_sector(int block, int k) { return (block % 2) * BLOCK_SECTORS + k + 1; }

std::string trimmed(const unsigned char *p, int n) {
    std::string s(reinterpret_cast<const char *>(p), n);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Blocks nearest the directory first, so that files gather round track 20 as the DOS puts them.
std::vector<int> allocation_order() {
    std::vector<int> order;
    for (int d = 0; d < BLOCKS; d++) {
        if (41 + d < BLOCKS) order.push_back(41 + d);
        if (40 - d >= 0) order.push_back(40 - d);
    }
    return order;
}

unsigned word_at(const std::vector<unsigned char> &f, size_t at) { return f[at] << 8 | f[at + 1]; }

}  // namespace

std::string type_name(int type) {
    switch (type) {
        case BASIC: return "BASIC";
        case DATA: return "data";
        case BINARY: return "binary";
        case ASM: return "asm";
        default: return "type " + std::to_string(type);
    }
}

long Entry::size() const {
    if (blocks.empty()) return 0;
    const long sectors = (static_cast<long>(blocks.size()) - 1) * BLOCK_SECTORS + last_sectors;
    return (sectors - 1) * USEFUL_BYTES + last_bytes;
}

bool Volume::open(DiskImage &disk, int face, std::string &why) {
    disk_ = &disk;
    face_ = face;
    files_.clear();
    if (face < 0 || face >= disk.faces())
        return fail(why, "no face " + std::to_string(face) + " (the image has " + std::to_string(disk.faces()) +
                             (disk.faces() == 1 ? " face)" : " faces)"));
    const int status = disk.read(face, DIR_TRACK, FAT_SECTOR, fat_);
    for (int s = 0; status == DISK_OK && s < DIR_SECTORS; s++)
        if (disk.read(face, DIR_TRACK, FIRST_DIR_SECTOR + s, dir_[s]) != DISK_OK)
            return fail(why, "no Thomson DOS directory: track 20 sector " + std::to_string(FIRST_DIR_SECTOR + s) +
                                 " cannot be read");
    if (status != DISK_OK) return fail(why, "no Thomson DOS directory: track 20 sector 2 cannot be read");
    if (fat_[0] != 0 || fat_[41] != FAT_RESERVED || fat_[42] != FAT_RESERVED)
        return fail(why, "no Thomson DOS directory: the allocation table on track 20 does not reserve its own track");
    for (int b = 0; b < BLOCKS; b++) {
        const unsigned v = fat_[b + 1];
        if (v == FAT_FREE || v == FAT_RESERVED || v < BLOCKS || (v > FAT_LAST && v <= FAT_LAST + BLOCK_SECTORS))
            continue;
        return fail(why, "damaged allocation table: block " + std::to_string(b) + " holds " + hex2(v));
    }
    return load_files(why);
}

bool Volume::load_files(std::string &why) {
    std::vector<int> owner(BLOCKS, -1);
    for (int i = 0; i < ENTRIES; i++) {
        const unsigned char *e = entry_bytes(i);
        if (e[0] == ENTRY_END) break;
        if (e[0] == ENTRY_DELETED) continue;
        Entry f;
        f.index = i;
        f.name = trimmed(e, 8);
        f.ext = trimmed(e + 8, 3);
        f.type = e[0x0B];
        f.ascii = e[0x0C] == 0xFF;
        f.first_block = e[0x0D];
        f.last_bytes = e[0x0E] << 8 | e[0x0F];
        const std::string damaged = "damaged directory: " + f.full_name() + ": ";
        if (e[0] < 0x20 || e[0] > 0x7F) return fail(why, "damaged directory: entry " + std::to_string(i) + " starts with " + hex2(e[0]));
        if (f.last_bytes > USEFUL_BYTES)
            return fail(why, damaged + std::to_string(f.last_bytes) + " bytes in its last sector");
        for (int b = f.first_block;;) {
            if (b >= BLOCKS) return fail(why, damaged + "its chain leaves the disk at block " + std::to_string(b));
            if (owner[b] == i) return fail(why, damaged + "its chain loops at block " + std::to_string(b));
            if (owner[b] >= 0) return fail(why, damaged + "block " + std::to_string(b) + " is another file's too");
            const unsigned v = fat_[b + 1];
            if (v == FAT_FREE || v == FAT_RESERVED)
                return fail(why, damaged + "its chain runs into " + (v == FAT_FREE ? "free" : "reserved") + " block " +
                                     std::to_string(b));
            owner[b] = i;
            f.blocks.push_back(b);
            if (v > FAT_LAST) {
                f.last_sectors = v - FAT_LAST;
                break;
            }
            b = v;
        }
        files_.push_back(f);
    }
    return true;
}

const Entry *Volume::find(const std::string &name, const std::string &ext) const {
    for (const Entry &f : files_)
        if (f.name == name && f.ext == ext) return &f;
    return nullptr;
}

int Volume::free_blocks() const {
    int n = 0;
    for (int b = 0; b < BLOCKS; b++) n += fat_[b + 1] == FAT_FREE;
    return n;
}

std::string Volume::disk_name() const {
    unsigned char sector[SECTOR_BYTES];
    if (disk_->read(face_, DIR_TRACK, NAME_SECTOR, sector) != DISK_OK || sector[0] == 0xFF || sector[0] < 0x20)
        return "";
    std::string s;
    for (int i = 0; i < 8 && sector[i] >= 0x20 && sector[i] < 0x7F; i++) s += static_cast<char>(sector[i]);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

bool Volume::read(const Entry &entry, std::vector<unsigned char> &bytes, std::string &why) const {
    bytes.clear();
    for (size_t k = 0; k < entry.blocks.size(); k++) {
        const int b = entry.blocks[k];
        const bool last_block = k + 1 == entry.blocks.size();
        const int sectors = last_block ? entry.last_sectors : BLOCK_SECTORS;
        for (int j = 0; j < sectors; j++) {
            unsigned char sector[SECTOR_BYTES];
            const int t = block_track(b), s = block_sector(b, j);
            const int status = disk_->read(face_, t, s, sector);
            if (status != DISK_OK)
                return fail(why, entry.full_name() + ": track " + std::to_string(t) + " sector " + std::to_string(s) +
                                     (status == DISK_BAD_CRC ? ": bad CRC" : ": cannot be read"));
            const int n = last_block && j + 1 == sectors ? entry.last_bytes : USEFUL_BYTES;
            bytes.insert(bytes.end(), sector, sector + n);
        }
    }
    return true;
}

bool Volume::add(const std::string &name, const std::string &ext, int type, bool ascii,
                 const std::vector<unsigned char> &bytes, std::string &why) {
    const std::string full = ext.empty() ? name : name + "." + ext;
    if (find(name, ext)) return fail(why, full + " already exists");
    int slot = -1;
    for (int i = 0; i < ENTRIES && slot < 0; i++)
        if (entry_bytes(i)[0] == ENTRY_DELETED || entry_bytes(i)[0] == ENTRY_END) slot = i;
    if (slot < 0) return fail(why, "the directory is full (" + std::to_string(ENTRIES) + " files)");
    const long sectors = std::max(1L, static_cast<long>((bytes.size() + USEFUL_BYTES - 1) / USEFUL_BYTES));
    const long needed = (sectors + BLOCK_SECTORS - 1) / BLOCK_SECTORS;
    if (needed > free_blocks())
        return fail(why, "the disk is full: " + full + " needs " + std::to_string(needed) + " blocks of " +
                             std::to_string(BLOCK_SECTORS * USEFUL_BYTES) + " bytes, " + std::to_string(free_blocks()) +
                             " are free");
    std::vector<int> chain;
    for (int b : allocation_order())
        if (static_cast<long>(chain.size()) < needed && fat_[b + 1] == FAT_FREE) chain.push_back(b);
    // The data first, then the table that makes it a file.
    for (long k = 0; k < sectors; k++) {
        unsigned char sector[SECTOR_BYTES] = {};
        const size_t from = k * USEFUL_BYTES, n = std::min<size_t>(USEFUL_BYTES, bytes.size() - std::min(bytes.size(), from));
        if (n) std::memcpy(sector, &bytes[from], n);
        const int b = chain[k / BLOCK_SECTORS];
        disk_->write(face_, block_track(b), block_sector(b, static_cast<int>(k % BLOCK_SECTORS)), sector);
    }
    for (size_t k = 0; k < chain.size(); k++)
        fat_[chain[k] + 1] = k + 1 < chain.size() ? chain[k + 1]
                                                  : FAT_LAST + static_cast<int>((sectors - 1) % BLOCK_SECTORS + 1);
    unsigned char *e = entry_bytes(slot);
    const bool was_end = e[0] == ENTRY_END;
    std::memset(e, 0, ENTRY_BYTES);
    std::memset(e, ' ', 11);
    std::memcpy(e, name.data(), name.size());
    std::memcpy(e + 8, ext.data(), ext.size());
    e[0x0B] = static_cast<unsigned char>(type);
    e[0x0C] = ascii ? 0xFF : 0x00;
    e[0x0D] = static_cast<unsigned char>(chain[0]);
    const long last = static_cast<long>(bytes.size()) - (sectors - 1) * USEFUL_BYTES;
    e[0x0E] = static_cast<unsigned char>(last >> 8);
    e[0x0F] = static_cast<unsigned char>(last & 0xFF);
    if (was_end && slot + 1 < ENTRIES) entry_bytes(slot + 1)[0] = ENTRY_END;  // the end of the directory moves on
    write_table();
    std::string reread;
    return load_files(reread) || fail(why, reread);
}

bool Volume::remove(const std::string &name, const std::string &ext, std::string &why) {
    const Entry *f = find(name, ext);
    if (!f) return fail(why, "no file " + (ext.empty() ? name : name + "." + ext));
    for (int b : f->blocks) fat_[b + 1] = FAT_FREE;
    entry_bytes(f->index)[0] = ENTRY_DELETED;
    write_table();
    std::string reread;
    return load_files(reread) || fail(why, reread);
}

void Volume::write_table() {
    disk_->write(face_, DIR_TRACK, FAT_SECTOR, fat_);
    for (int s = 0; s < DIR_SECTORS; s++) disk_->write(face_, DIR_TRACK, FIRST_DIR_SECTOR + s, dir_[s]);
}

void format(DiskImage &disk, int face) {
    unsigned char sector[SECTOR_BYTES];
    std::memset(sector, 0xFF, sizeof sector);
    for (int s = 1; s <= DISK_SECTORS; s++)
        if (s != FAT_SECTOR) disk.write(face, DIR_TRACK, s, sector);
    sector[0] = 0;
    for (int i = BLOCKS + 1; i < SECTOR_BYTES; i++) sector[i] = FAT_RESERVED;  // no such blocks
    sector[41] = sector[42] = FAT_RESERVED;                                 // blocks 40, 41: track 20
    disk.write(face, DIR_TRACK, FAT_SECTOR, sector);
}

DiskImage blank_image(const DiskFormat &format, int faces) {
    DiskImage disk = DiskImage::blank(format, faces);
    for (int f = 0; f < disk.faces(); f++) dos::format(disk, f);
    return disk;
}

bool split_name(const std::string &text, std::string &name, std::string &ext, std::string &why) {
    const size_t dot = text.find('.');
    name = text.substr(0, dot);
    ext = dot == std::string::npos ? "" : text.substr(dot + 1);
    auto upper = [](std::string &s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    };
    upper(name);
    upper(ext);
    const std::string shown = "\"" + text + "\"";
    if (name.empty()) return fail(why, "bad file name " + shown + ": no name before the extension");
    if (name.size() > 8) return fail(why, "bad file name " + shown + ": more than 8 characters before the dot");
    if (ext.size() > 3) return fail(why, "bad file name " + shown + ": an extension of more than 3 characters");
    for (unsigned char c : name + ext)
        if (c <= ' ' || c >= 0x7F || c == '.' || c == '"' || c == ':' || c == '*' || c == '?' || c == '/')
            return fail(why, "bad file name " + shown + ": it holds a character the DOS does not take");
    return true;
}

bool parse_binary(const std::vector<unsigned char> &file, Binary &out, std::string &why) {
    out = Binary{};
    for (size_t at = 0;;) {
        if (at + 5 > file.size()) return fail(why, "its machine-code blocks end without the closing block");
        const unsigned kind = file[at], length = word_at(file, at + 1), address = word_at(file, at + 3);
        if (kind == 0xFF) {
            if (length != 0) return fail(why, "its closing block has length " + std::to_string(length));
            out.exec = address;
            return true;
        }
        if (kind != 0x00) return fail(why, "a machine-code block starts with " + hex2(kind));
        if (at + 5 + length > file.size()) return fail(why, "a machine-code block runs past the end of the file");
        if (out.blocks == 0) out.load = address;
        out.blocks++;
        out.bytes += length;
        at += 5 + length;
    }
}

std::vector<unsigned char> make_binary(const std::vector<unsigned char> &code, unsigned load, unsigned exec) {
    std::vector<unsigned char> file;
    for (size_t at = 0; at < code.size() || (at == 0 && code.empty());) {
        const size_t n = std::min<size_t>(0xFFFF, code.size() - at);
        const unsigned address = (load + at) & 0xFFFF;
        file.insert(file.end(), {0x00, static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n & 0xFF),
                                 static_cast<unsigned char>(address >> 8), static_cast<unsigned char>(address & 0xFF)});
        file.insert(file.end(), code.begin() + at, code.begin() + at + n);
        at += n;
        if (n == 0) break;
    }
    file.insert(file.end(), {0xFF, 0x00, 0x00, static_cast<unsigned char>(exec >> 8 & 0xFF),
                             static_cast<unsigned char>(exec & 0xFF)});
    return file;
}

}  // namespace ostra::dos
