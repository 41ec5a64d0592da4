// ostra-sap's commands on the Thomson DOS of a face: the directory listed, a file's bytes
// extracted, a host file added, a file removed. Nothing is written when the DOS refuses.
#include <cstdio>
#include <filesystem>

#include "base/host_file.h"
#include "sap/commands.h"
#include "sap/dos.h"
#include "sap/image_file.h"

namespace ostra::sap {

namespace {

std::string hex4(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "$%04X", v & 0xFFFF);
    return buf;
}

std::string where(const std::string &file, const DiskImage &disk, int face) {
    return disk.faces() > 1 ? file + " face " + std::to_string(face) : file;
}

dos::Volume open_volume(DiskImage &disk, const std::string &file, int face) {
    dos::Volume v;
    std::string why;
    if (!v.open(disk, face, why)) throw Failure{where(file, disk, face) + ": " + why};
    return v;
}

void split(const std::string &text, std::string &name, std::string &ext) {
    std::string why;
    if (!dos::split_name(text, name, ext, why)) throw Failure{why};
}

int type_of(const std::string &type, const std::string &ext) {
    const std::string t = type.empty() ? (ext == "BAS" ? "basic" : ext == "BIN" ? "binary" : ext == "ASM" ? "asm" : "data")
                                       : type;
    if (t == "basic") return dos::BASIC;
    if (t == "binary") return dos::BINARY;
    if (t == "asm") return dos::ASM;
    return dos::DATA;
}

}  // namespace

int list_files(const Request &q, std::ostream &out) {
    DiskImage disk = load_image(q.file);
    const dos::Volume v = open_volume(disk, q.file, q.face);
    out << where(q.file, disk, q.face) << ": Thomson DOS";
    if (!v.disk_name().empty()) out << ", disk \"" << v.disk_name() << "\"";
    out << "\n";
    for (const dos::Entry &f : v.files()) {
        char line[160];
        std::snprintf(line, sizeof line, "%-8s %-3s  %-6s %7ld bytes %3zu block%s%s", f.name.c_str(), f.ext.c_str(),
                      dos::type_name(f.type).c_str(), f.size(), f.blocks.size(), f.blocks.size() == 1 ? " " : "s",
                      f.ascii ? "  ASCII" : "");
        out << line;
        std::vector<unsigned char> bytes;
        std::string why;
        dos::Binary b;
        if (f.type == dos::BINARY && v.read(f, bytes, why) && dos::parse_binary(bytes, b, why))
            out << "  load " << hex4(b.load) << " run " << hex4(b.exec);
        out << "\n";
    }
    const int free = v.free_blocks();
    out << v.files().size() << (v.files().size() == 1 ? " file, " : " files, ") << free << " free blocks ("
        << free * dos::BLOCK_SECTORS * dos::USEFUL_BYTES << " bytes)\n";
    return 0;
}

int extract_file(const Request &q) {
    refuse_output_over_input({q.out}, {q.file});
    std::string name, ext;
    split(q.name, name, ext);
    DiskImage disk = load_image(q.file);
    const dos::Volume v = open_volume(disk, q.file, q.face);
    const dos::Entry *f = v.find(name, ext);
    if (!f) throw Failure{where(q.file, disk, q.face) + ": no file " + (ext.empty() ? name : name + "." + ext)};
    std::vector<unsigned char> bytes;
    std::string why;
    if (!v.read(*f, bytes, why)) throw Failure{q.file + ": " + why};
    write_output(q.out, bytes);
    return 0;
}

int add_file(const Request &q, std::ostream &) {
    std::vector<unsigned char> bytes;
    std::string why;
    if (!read_whole_file(q.data, bytes, why)) throw Failure{q.data + ": " + why};
    std::string name, ext;
    split(q.name.empty() ? std::filesystem::path(q.data).filename().string() : q.name, name, ext);
    const int type = type_of(q.type, ext);
    if (q.load >= 0) {
        if (bytes.size() > 0x10000 - static_cast<size_t>(q.load))
            throw Failure{q.data + ": " + std::to_string(bytes.size()) + " bytes from " + hex4(q.load) +
                          " run past the end of memory"};
        bytes = dos::make_binary(bytes, q.load, q.exec >= 0 ? q.exec : q.load);
    } else if (type == dos::BINARY) {
        dos::Binary b;
        if (!dos::parse_binary(bytes, b, why))
            throw Failure{q.data + ": not a machine-code file (" + why + "): --load ADDR makes one of raw bytes"};
    }
    update_image(q.file, [&](DiskImage &disk) {
        dos::Volume v = open_volume(disk, q.file, q.face);
        if (!v.add(name, ext, type, q.ascii, bytes, why)) throw Failure{where(q.file, disk, q.face) + ": " + why};
    });
    return 0;
}

int remove_file(const Request &q) {
    std::string name, ext;
    split(q.name, name, ext);
    update_image(q.file, [&](DiskImage &disk) {
        dos::Volume v = open_volume(disk, q.file, q.face);
        std::string why;
        if (!v.remove(name, ext, why)) throw Failure{where(q.file, disk, q.face) + ": " + why};
    });
    return 0;
}

}  // namespace ostra::sap
