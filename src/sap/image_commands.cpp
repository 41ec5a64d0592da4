// ostra-sap's commands on sectors and whole images, in any format (SAP, FD, SD): blank images,
// sectors written from a file and read back, the records checked and described, and images
// converted from one format to another sector for sector.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/host_file.h"
#include "hw/sap_image.h"
#include "sap/commands.h"
#include "sap/dos.h"
#include "sap/image_file.h"

namespace ostra::sap {

namespace {

// A sector's place on a face counted from track 0, sector 1.
int index_of(int track, int sector) { return track * DISK_SECTORS + sector - 1; }
std::string place_text(int index) {
    return "track " + std::to_string(index / DISK_SECTORS) + " sector " + std::to_string(index % DISK_SECTORS + 1);
}

std::string hex4(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%04X", v);
    return buf;
}

std::string faces_text(int n) { return std::to_string(n) + (n == 1 ? " face" : " faces"); }

void check_face(const DiskImage &disk, const Request &q) {
    if (q.face < 0 || q.face >= disk.faces())
        throw Failure{"face " + std::to_string(q.face) + " is out of range: " + q.file + " has " +
                      faces_text(disk.faces()) + (disk.faces() == 1 ? " (face 0)" : " (0 and 1)")};
}

// The first of `count` sectors at track, sector: all of them on the face.
int first_sector(const DiskImage &disk, const Request &q, int count) {
    check_face(disk, q);
    const int tracks = disk.tracks();
    if (q.track < 0 || q.track >= tracks)
        throw Failure{"track " + std::to_string(q.track) + " is out of range: " + q.file + " has tracks 0 to " +
                      std::to_string(tracks - 1)};
    if (q.sector < 1 || q.sector > DISK_SECTORS)
        throw Failure{"sector " + std::to_string(q.sector) + " is out of range: sectors are 1 to 16"};
    const int first = index_of(q.track, q.sector);
    if (first + count > tracks * DISK_SECTORS)
        throw Failure{std::to_string(count) + " sectors from " + place_text(first) + " run past the last sector of " +
                      q.file + " (" + place_text(tracks * DISK_SECTORS - 1) + ")"};
    return first;
}

// What is wrong with the SAP record found at `index`, or an empty text.
std::string record_problem(const sapSector_t &r, int index) {
    if (index_of(r.piste, r.secteur) != index || r.secteur < 1 || r.secteur > SAP_SECTORS)
        return "numbered track " + std::to_string(r.piste) + " sector " + std::to_string(r.secteur);
    const unsigned stored = sap_stored_crc(r), computed = sap_computed_crc(r);
    if (stored != computed) return "bad CRC (stored " + hex4(stored) + ", computed " + hex4(computed) + ")";
    return "";
}

sapSector_t sap_record_at(const std::vector<unsigned char> &bytes, int index) {
    sapSector_t r;
    std::memcpy(&r, &bytes[sap_offset(index / SAP_SECTORS, index % SAP_SECTORS + 1)], SAP_RECORD);
    return r;
}

// The plain bytes of a sector, or a Failure that says why it cannot be read.
void read_sector(const DiskImage &disk, const std::string &file, int face, int index, unsigned char *plain) {
    const int t = index / DISK_SECTORS, s = index % DISK_SECTORS + 1;
    if (disk.read(face, t, s, plain) == DISK_OK) return;
    const std::string where = disk.faces() > 1 ? "face " + std::to_string(face) + " " : "";
    throw Failure{file + ": " + where + place_text(index) + ": " +
                  record_problem(sap_record_at(disk.bytes, index), index)};
}

std::vector<std::string> header_problems(const std::vector<unsigned char> &bytes) {
    std::vector<std::string> problems;
    if (bytes.size() < SAP_HEADER) return problems;  // the layout says it
    if (bytes[0] != SAP_VERSION)
        problems.push_back("header: format version " + std::to_string(bytes[0]) + ", expected " +
                           std::to_string(SAP_VERSION));
    if (std::string(bytes.begin() + 1, bytes.begin() + SAP_HEADER) != SAP_SIGNATURE)
        problems.push_back("header: not the SAP format's signature text");
    return problems;
}

// A SAP image is checked record by record, even when truncated: every whole record. A file
// with none is no image, and its reason is all that is said.
int check_sap(const Request &q, std::ostream &out) {
    std::vector<unsigned char> bytes;
    std::string why;
    if (!read_whole_file(q.file, bytes, why)) throw Failure{q.file + ": " + why};
    const std::string layout = sap_layout_problem(static_cast<long>(bytes.size()));
    const long records = bytes.size() < SAP_HEADER ? 0 : (bytes.size() - SAP_HEADER) / SAP_RECORD;
    if (records == 0) throw Failure{q.file + ": " + layout};
    std::vector<std::string> problems = header_problems(bytes);
    // Neither the header nor the first record of a SAP image: some other file.
    if (problems.size() == 2 && !record_problem(sap_record_at(bytes, 0), 0).empty())
        throw Failure{q.file + ": not a SAP image: neither its header nor its first sector is a SAP image's"};
    if (!layout.empty()) problems.insert(problems.begin(), layout);
    int bad = 0;
    for (int at = 0; at < records; at++) {
        const std::string problem = record_problem(sap_record_at(bytes, at), at);
        if (problem.empty()) continue;
        problems.push_back(place_text(at) + ": " + problem);
        bad++;
    }
    for (const std::string &p : problems) out << q.file << ": " << p << "\n";
    out << q.file << ": " << records << " sectors, " << bad << " bad\n";
    return problems.empty() ? 0 : 1;
}

std::string printable(const std::string &text) {
    std::string s;
    for (unsigned char c : text) s += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '.';
    return s;
}

bool blank(const DiskImage &disk, int face, int t, int s) {
    unsigned char plain[SECTOR_BYTES];
    if (disk.read(face, t, s, plain) != DISK_OK) return false;
    for (unsigned char b : plain)
        if (b != FORMATTED_BYTE) return false;
    return true;
}

// The faces that go into one output: all of them, or the one --face names.
std::vector<int> faces_chosen(const DiskImage &disk, const Request &q) {
    if (q.face_given) {
        check_face(disk, q);
        return {q.face};
    }
    std::vector<int> faces;
    for (int f = 0; f < disk.faces(); f++) faces.push_back(f);
    return faces;
}

}  // namespace

int make_blank(const Request &q) {
    const DiskFormat *format = disk_format_of(q.file);
    if (!format) throw Failure{q.file + ": not a disk image by its name (" + disk_extensions() + ")"};
    if (q.faces == 2 && format == &sap_format())
        throw Failure{q.file + ": a SAP image has one face (an FD or SD image two)"};
    const DiskImage disk = q.dos ? dos::blank_image(*format, q.faces) : DiskImage::blank(*format, q.faces);
    write_image(q.file, disk.bytes, q.force);
    return 0;
}

// The last sector is padded with zeros.
int put_sectors(const Request &q) {
    std::vector<unsigned char> data;
    std::string why;
    if (!read_whole_file(q.data, data, why)) throw Failure{q.data + ": " + why};
    if (data.empty()) throw Failure{q.data + ": is empty"};
    update_image(q.file, [&](DiskImage &disk) {
        const int count = static_cast<int>((data.size() + 255) / 256);
        const int first = first_sector(disk, q, count);
        data.resize(count * 256u, 0);
        for (int k = 0; k < count; k++) {
            const int at = first + k;
            disk.write(q.face, at / DISK_SECTORS, at % DISK_SECTORS + 1, &data[k * 256u]);
        }
    });
    return 0;
}

// Only sectors that read back as the drive reads them: right place and right CRC.
int get_sectors(const Request &q) {
    refuse_output_over_input({q.out}, {q.file});
    const DiskImage disk = load_image(q.file);
    const int first = first_sector(disk, q, q.count);
    std::vector<unsigned char> data(q.count * 256u);
    for (int k = 0; k < q.count; k++) read_sector(disk, q.file, q.face, first + k, &data[k * 256u]);
    write_output(q.out, data);
    return 0;
}

int check_image(const Request &q, std::ostream &out) {
    const DiskFormat *format = disk_format_of(q.file);
    if (!format || format == &sap_format()) return check_sap(q, out);
    // A raw image's sectors carry no CRC: its layout is all there is to check.
    const DiskImage disk = load_image(q.file);
    out << q.file << ": " << disk.faces() * disk.tracks() * DISK_SECTORS << " sectors, 0 bad\n";
    return 0;
}

int describe_image(const Request &q, std::ostream &out) {
    const DiskImage disk = load_image(q.file);
    const bool sap = &disk.format() == &sap_format();
    out << q.file << ": " << disk.format().name() << " image, ";
    if (!sap) out << faces_text(disk.faces()) << " of ";
    out << disk.tracks() << " tracks of 16 sectors, " << disk.bytes.size() << " bytes\n";
    if (sap)
        out << "format version: " << unsigned(disk.bytes[0]) << "\n"
            << "signature: " << printable(std::string(disk.bytes.begin() + 1, disk.bytes.begin() + SAP_HEADER)) << "\n";
    for (int f = 0; f < disk.faces(); f++) {
        std::string list;
        int written = 0;
        for (int t = 0; t < disk.tracks(); t++) {
            std::string line;
            for (int s = 1; s <= DISK_SECTORS; s++)
                if (!blank(disk, f, t, s)) line += " " + std::to_string(s), written++;
            if (!line.empty()) list += "  track " + std::to_string(t) + ":" + line + "\n";
        }
        if (disk.faces() > 1) out << "face " << f << ": ";
        out << "sectors not blank: " << (written ? std::to_string(written) : "none") << "\n" << list;
    }
    return 0;
}

// Sector for sector. A two-face image becomes two one-face images (two OUT names), one face of
// it (--face), or a two-face image of another raw format; every sector must read.
int convert_image(const Request &q, std::ostream &) {
    const DiskImage in = load_image(q.file);
    std::vector<const DiskFormat *> formats;
    for (const std::string &o : q.outputs) {
        const DiskFormat *f = disk_format_of(o);
        if (!f) throw Failure{o + ": not a disk image by its name (" + disk_extensions() + ")"};
        formats.push_back(f);
    }
    refuse_output_over_input(q.outputs, {q.file});
    std::vector<int> faces = faces_chosen(in, q);
    std::vector<std::vector<int>> faces_of;  // the input faces of each output
    if (q.outputs.size() == 2) {
        if (faces.size() != 2)
            throw Failure{q.file + ": two outputs take the two faces of a two-face image; it has " +
                          faces_text(static_cast<int>(faces.size())) + (q.face_given ? " chosen" : "")};
        faces_of = {{faces[0]}, {faces[1]}};
    } else if (faces.size() == 2 && formats[0] == &sap_format()) {
        throw Failure{q.file + ": has two faces and a SAP image holds one: name two SAP files (face 0, then face 1) "
                      "or choose one with --face"};
    } else {
        faces_of = {faces};
    }
    if (in.tracks() > DISK_TRACKS) throw Failure{q.file + ": more tracks than a TO8 disk has"};
    std::vector<DiskImage> results;
    for (size_t k = 0; k < q.outputs.size(); k++) {
        DiskImage out = DiskImage::blank(*formats[k], static_cast<int>(faces_of[k].size()));
        for (size_t f = 0; f < faces_of[k].size(); f++)
            for (int at = 0; at < in.tracks() * DISK_SECTORS; at++) {
                unsigned char plain[SECTOR_BYTES];
                read_sector(in, q.file, faces_of[k][f], at, plain);
                out.write(static_cast<int>(f), at / DISK_SECTORS, at % DISK_SECTORS + 1, plain);
            }
        results.push_back(std::move(out));
    }
    std::error_code ec;
    for (const std::string &o : q.outputs)
        if (!q.force && (std::filesystem::exists(o, ec) || std::filesystem::is_symlink(o, ec)))
            throw Failure{o + ": already exists (--force replaces it)"};
    for (size_t k = 0; k < results.size(); k++) write_image(q.outputs[k], results[k].bytes, q.force);
    return 0;
}

}  // namespace ostra::sap
