// ostra-sap: the command line, one subcommand a command, each with its options.
#include "sap/tool.h"

#include <CLI/CLI.hpp>

#include "hw/disk_image.h"
#include "sap/commands.h"
#include "sap/image_file.h"

namespace ostra::sap {

namespace {

const char *const COMMANDS = "new, put, get, check, info, convert, dir, extract, add, rm";

CLI::App *command(CLI::App &app, const char *name, const char *help, Request &q) {
    CLI::App *c = app.add_subcommand(name, help);
    c->add_option("FILE", q.file, "the disk image: .sap, .fd or .sd")->required();
    return c;
}

void face_option(CLI::App *c, Request &q) {
    c->add_option("--face", q.face, "the face of a two-face image, 0 (the default) or 1")
        ->check(CLI::Range(0, 1))
        ->type_name("F")
        ->each([&q](const std::string &) { q.face_given = true; });
}

void sector_options(CLI::App *c, Request &q) {
    c->add_option("--track", q.track, "track of the first sector, 0 to 79")->required()->type_name("T");
    c->add_option("--sector", q.sector, "its sector, 1 to 16; the next ones follow on to the next tracks")
        ->required()
        ->type_name("S");
    face_option(c, q);
}

// An address: $6300, 0x6300 or 25344.
CLI::Validator address_check() {
    return CLI::Validator(
        [](std::string &text) {
            std::string digits = text;
            int base = 10;
            if (!digits.empty() && digits[0] == '$') digits = digits.substr(1), base = 16;
            else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
                digits = digits.substr(2), base = 16;
            size_t used = 0;
            long v = -1;
            try {
                v = std::stol(digits, &used, base);
            } catch (...) {
                used = 0;
            }
            if (digits.empty() || used != digits.size() || v < 0 || v > 0xFFFF)
                return "'" + text + "' is not an address from $0000 to $FFFF";
            text = std::to_string(v);
            return std::string();
        },
        "ADDR");
}

}  // namespace

int run_tool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    CLI::App app{"Makes, fills, reads, checks and converts the TO8's floppy images (.sap, .fd, .sd), and lists, "
                 "extracts, adds and removes the files of their Thomson DOS.",
                 "ostra-sap"};
    app.set_version_flag("--version", "ostra-sap " OSTRA_VERSION);
    app.require_subcommand(1);
    Request q;
    CLI::App *make = command(app, "new", "write a blank image: 80 tracks of 16 formatted sectors a face", q);
    make->add_flag("--force", q.force, "replace an image that exists");
    make->add_flag("--dos", q.dos, "with an empty Thomson DOS directory and allocation table, as a TO8 formats it");
    make->add_option("--faces", q.faces, "faces of an FD or SD image, 1 (the default) or 2")
        ->check(CLI::Range(1, 2))
        ->type_name("N");
    CLI::App *put = command(app, "put", "write DATA into sectors from T, S on (the last one padded with zeros)", q);
    sector_options(put, q);
    put->add_option("DATA", q.data, "the file of bytes to write")->required();
    CLI::App *get = command(app, "get", "copy N sectors from T, S on into OUT", q);
    sector_options(get, q);
    get->add_option("--count", q.count, "sectors to copy (1)")->check(CLI::Range(1, DISK_TRACKS * DISK_SECTORS))->type_name("N");
    get->add_option("-o,--output", q.out, "the file to write")->required()->type_name("OUT");
    CLI::App *check = command(app, "check", "check the layout and every record's numbers and CRC", q);
    CLI::App *info = command(app, "info", "show the header and the sectors that are not blank", q);
    CLI::App *convert = app.add_subcommand("convert", "write IN's sectors into OUT, in the format of OUT's extension");
    convert->add_option("IN", q.file, "the image to read")->required();
    convert->add_option("OUT", q.outputs,
                        "the image to write; two names take the two faces of a two-face image as two images")
        ->required()
        ->expected(1, 2);
    face_option(convert, q);
    convert->add_flag("--force", q.force, "replace an image that exists");
    CLI::App *dir = command(app, "dir", "list the Thomson DOS files: names, types, sizes, free blocks", q);
    face_option(dir, q);
    CLI::App *extract = command(app, "extract", "copy a DOS file's bytes, as stored, into OUT", q);
    extract->add_option("NAME.EXT", q.name, "the file on the disk")->required();
    extract->add_option("-o,--output", q.out, "the file to write")->required()->type_name("OUT");
    face_option(extract, q);
    CLI::App *add = command(app, "add", "add HOST_FILE to the disk as a DOS file", q);
    add->add_option("HOST_FILE", q.data, "the file to put on the disk")->required();
    add->add_option("--name", q.name, "its name on the disk (default: HOST_FILE's, in capitals)")->type_name("NAME.EXT");
    add->add_option("--type", q.type, "basic, data, binary or asm (default: by the extension, BAS, BIN, ASM, else data)")
        ->check(CLI::IsMember({"basic", "data", "binary", "asm"}))
        ->type_name("TYPE");
    add->add_flag("--ascii", q.ascii, "mark the file as ASCII text (else binary)");
    add->add_option("--load", q.load, "make raw bytes a machine-code file loaded at ADDR ($6300, 0x6300)")
        ->transform(address_check())
        ->type_name("ADDR");
    add->add_option("--exec", q.exec, "its run address (default: the load address)")
        ->transform(address_check())
        ->type_name("ADDR");
    face_option(add, q);
    CLI::App *rm = command(app, "rm", "remove a DOS file, its blocks freed", q);
    rm->add_option("NAME.EXT", q.name, "the file on the disk")->required();
    face_option(rm, q);
    try {
        const std::string first = args.empty() ? "" : args[0];
        const std::string known = std::string(", ") + COMMANDS + ",";
        if (!first.empty() && first[0] != '-' && known.find(", " + first + ",") == std::string::npos) {
            err << "ostra-sap: unknown command '" << args[0] << "' (the commands: " << COMMANDS << ")\n"
                << "Run with --help for the commands and their options.\n";
            return 2;
        }
        std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
        app.parse(reversed);
        if (make->parsed()) return make_blank(q);
        if (put->parsed()) return put_sectors(q);
        if (get->parsed()) return get_sectors(q);
        if (check->parsed()) return check_image(q, out);
        if (info->parsed()) return describe_image(q, out);
        if (convert->parsed()) return convert_image(q, out);
        if (dir->parsed()) return list_files(q, out);
        if (extract->parsed()) return extract_file(q);
        if (add->parsed()) {
            if (q.exec >= 0 && q.load < 0) throw CLI::ValidationError("--exec", "needs --load");
            return add_file(q, out);
        }
        if (rm->parsed()) return remove_file(q);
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
