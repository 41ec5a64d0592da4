// ostra-sap: SAP floppy images made blank, filled with a file's bytes sector after sector, read
// back, checked record by record and described, with the records and CRC of the drive hooks.
#include "sap/tool.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "base/host_file.h"
#include "hw/sap_image.h"

namespace ostra::sap {

namespace {

struct Failure {  // the work cannot be done: status 1 (a wrong command line is CLI11's: 2)
    std::string message;
};

struct Request {
    std::string file, data, out;
    int track = 0, sector = 0, count = 1;
    bool force = false;
};

// A sector's place counted from track 0, sector 1.
int index_of(int track, int sector) { return track * SAP_SECTORS + sector - 1; }
std::string place_text(int index) {
    return "track " + std::to_string(index / SAP_SECTORS) + " sector " + std::to_string(index % SAP_SECTORS + 1);
}

std::string hex4(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%04X", v);
    return buf;
}

// What is wrong with the record found at `index`, or an empty text.
std::string record_problem(const sapSector_t &r, int index) {
    if (index_of(r.piste, r.secteur) != index || r.secteur < 1 || r.secteur > SAP_SECTORS)
        return "numbered track " + std::to_string(r.piste) + " sector " + std::to_string(r.secteur);
    const unsigned stored = sap_stored_crc(r), computed = sap_computed_crc(r);
    if (stored != computed) return "bad CRC (stored " + hex4(stored) + ", computed " + hex4(computed) + ")";
    return "";
}

SapDisk load_image(const std::string &file) {
    SapDisk disk;
    std::string why;
    if (!disk.load(file, why)) throw Failure{file + ": " + why};
    return disk;
}

// The first of `count` sectors at track, sector: all of them on the image.
int first_sector(const SapDisk &disk, const Request &q, int count) {
    const int tracks = disk.tracks();
    if (q.track < 0 || q.track >= tracks)
        throw Failure{"track " + std::to_string(q.track) + " is out of range: " + q.file + " has tracks 0 to " +
                      std::to_string(tracks - 1)};
    if (q.sector < 1 || q.sector > SAP_SECTORS)
        throw Failure{"sector " + std::to_string(q.sector) + " is out of range: sectors are 1 to 16"};
    const int first = index_of(q.track, q.sector);
    if (first + count > tracks * SAP_SECTORS)
        throw Failure{std::to_string(count) + " sectors from " + place_text(first) + " run past the last sector of " +
                      q.file + " (" + place_text(tracks * SAP_SECTORS - 1) + ")"};
    return first;
}

void write_out(const std::string &path, const std::vector<unsigned char> &bytes, bool replace) {
    std::string why;
    if (!replace_file(path, bytes, replace, why)) throw Failure{path + ": " + why};
}

int make_blank(const Request &q) {
    write_out(q.file, SapDisk::blank().bytes, q.force);
    return 0;
}

// The last sector is padded with zeros.
int put_sectors(const Request &q) {
    std::vector<unsigned char> data;
    std::string why;
    if (!read_whole_file(q.data, data, why)) throw Failure{q.data + ": " + why};
    if (data.empty()) throw Failure{q.data + ": is empty"};
    SapDisk disk = load_image(q.file);
    const int count = static_cast<int>((data.size() + 255) / 256);
    const int first = first_sector(disk, q, count);
    data.resize(count * 256u, 0);
    for (int k = 0; k < count; k++) {
        const int at = first + k;
        disk.put(sap_record(at / SAP_SECTORS, at % SAP_SECTORS + 1, &data[k * 256u]));
    }
    write_out(q.file, disk.bytes, true);
    return 0;
}

// Only sectors that read back as the drive reads them: right place and right CRC.
int get_sectors(const Request &q) {
    const SapDisk disk = load_image(q.file);
    const int first = first_sector(disk, q, q.count);
    std::vector<unsigned char> data(q.count * 256u);
    for (int k = 0; k < q.count; k++) {
        const int at = first + k;
        const sapSector_t r = disk.record(at / SAP_SECTORS, at % SAP_SECTORS + 1);
        const std::string problem = record_problem(r, at);
        if (!problem.empty()) throw Failure{q.file + ": " + place_text(at) + ": " + problem};
        sap_plain(r, &data[k * 256u]);
    }
    write_out(q.out, data, true);
    return 0;
}

std::vector<std::string> header_problems(const SapDisk &disk) {
    std::vector<std::string> problems;
    if (disk.bytes.size() < SAP_HEADER) return problems;  // the layout says it
    if (disk.version() != SAP_VERSION)
        problems.push_back("header: format version " + std::to_string(disk.version()) + ", expected " +
                           std::to_string(SAP_VERSION));
    if (disk.signature() != SAP_SIGNATURE) problems.push_back("header: not the SAP format's signature text");
    return problems;
}

int check_image(const Request &q, std::ostream &out) {
    SapDisk disk;
    std::string why;
    if (!read_whole_file(q.file, disk.bytes, why)) throw Failure{q.file + ": " + why};
    std::vector<std::string> problems = header_problems(disk);
    const std::string layout = sap_layout_problem(static_cast<long>(disk.bytes.size()));
    if (!layout.empty()) problems.insert(problems.begin(), layout);
    // every whole record, even in a truncated image
    const long records = disk.bytes.size() < SAP_HEADER ? 0 : (disk.bytes.size() - SAP_HEADER) / SAP_RECORD;
    int bad = 0;
    for (int at = 0; at < records; at++) {
        const std::string problem = record_problem(disk.record(at / SAP_SECTORS, at % SAP_SECTORS + 1), at);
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

bool blank(const sapSector_t &r) {
    for (unsigned char b : r.data)
        if ((b ^ SAP_XOR) != SAP_BLANK) return false;
    return true;
}

int describe_image(const Request &q, std::ostream &out) {
    const SapDisk disk = load_image(q.file);
    out << q.file << ": SAP image, " << disk.tracks() << " tracks of 16 sectors, " << disk.bytes.size() << " bytes\n"
        << "format version: " << disk.version() << "\n"
        << "signature: " << printable(disk.signature()) << "\n";
    std::string list;
    int written = 0;
    for (int t = 0; t < disk.tracks(); t++) {
        std::string line;
        for (int s = 1; s <= SAP_SECTORS; s++)
            if (!blank(disk.record(t, s))) line += " " + std::to_string(s), written++;
        if (!line.empty()) list += "  track " + std::to_string(t) + ":" + line + "\n";
    }
    out << "sectors not blank: " << (written ? std::to_string(written) : "none") << "\n" << list;
    return 0;
}

CLI::App *command(CLI::App &app, const char *name, const char *help, Request &q) {
    CLI::App *c = app.add_subcommand(name, help);
    c->add_option("FILE", q.file, "the SAP image")->required();
    return c;
}

void sector_options(CLI::App *c, Request &q) {
    c->add_option("--track", q.track, "track of the first sector, 0 to 79")->required()->type_name("T");
    c->add_option("--sector", q.sector, "its sector, 1 to 16; the next ones follow on to the next tracks")
        ->required()
        ->type_name("S");
}

}  // namespace

int run_tool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    CLI::App app{"Makes, fills, reads and checks SAP floppy images of the Thomson TO8.", "ostra-sap"};
    app.set_version_flag("--version", "ostra-sap " OSTRA_VERSION);
    app.require_subcommand(1);
    Request q;
    CLI::App *make = command(app, "new", "write a blank image: 80 tracks of 16 formatted sectors", q);
    make->add_flag("--force", q.force, "replace a file that exists");
    CLI::App *put = command(app, "put", "write DATA into sectors from T, S on (the last one padded with zeros)", q);
    sector_options(put, q);
    put->add_option("DATA", q.data, "the file of bytes to write")->required();
    CLI::App *get = command(app, "get", "copy N sectors from T, S on into OUT", q);
    sector_options(get, q);
    get->add_option("--count", q.count, "sectors to copy (1)")->check(CLI::Range(1, SAP_TRACKS * SAP_SECTORS))->type_name("N");
    get->add_option("-o,--output", q.out, "the file to write")->required()->type_name("OUT");
    CLI::App *check = command(app, "check", "check the header and every record's numbers and CRC", q);
    CLI::App *info = command(app, "info", "show the header and the sectors that are not blank", q);
    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
        app.parse(reversed);
        if (make->parsed()) return make_blank(q);
        if (put->parsed()) return put_sectors(q);
        if (get->parsed()) return get_sectors(q);
        if (check->parsed()) return check_image(q, out);
        if (info->parsed()) return describe_image(q, out);
    } catch (const CLI::ParseError &e) {
        if (e.get_exit_code() == 0) return app.exit(e, out, err);  // --help, --version
        err << "ostra-sap: " << e.what() << "\nRun with --help for the commands and their options.\n";
    } catch (const Failure &f) {
        err << "ostra-sap: " << f.message << "\n";
        return 1;
    }
    return 2;
}

}  // namespace ostra::sap
