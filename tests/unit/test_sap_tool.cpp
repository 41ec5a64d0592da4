// ostra-sap on real files: every command's result checked against images built by the tests'
// own SAP writer, every refusal leaving the folder as it was; and the tool's image compared
// with what the drive hooks write for the same sectors.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "cpu/cpu.h"
#include "hw/disk.h"
#include "file_size_limit.h"
#include "machine.h"
#include "sap_tool_run.h"
#include "sap/tool.h"
#include "sap_image.h"

namespace ostra::test {
namespace {

// Runs ostra-sap's commands in the test process through sap::run_tool and compares the folder's
// files, byte for byte, with what SapImage, a separate writer, produces. A table case goes through
// fresh(), its before step, a snapshot by folder(), run(), the comparison and its after step.
// Results of put and get are worked out from img, so a before step that alters the image for them
// must alter img and disk.sap together. Two further tests run the tool under a file-size limit in
// a child process, and set its image against one written by WriteSector.
struct SapToolTest;
using Step = void (*)(SapToolTest &);

// The bytes of a DATA file of n bytes.
std::vector<uint8_t> data_bytes(size_t n) {
    std::vector<uint8_t> d(n);
    // i * 11 repeats every 256 bytes, so the i >> 8 term is what makes sectors differ: bytes 0,
    // 256 and 512 are 1, 4 and 7. Sectors written in the wrong order are therefore noticed.
    for (size_t i = 0; i < n; i++) d[i] = static_cast<uint8_t>(i * 11 + (i >> 8) * 3 + 1);
    return d;
}

struct SapToolTest : SapToolRun {
    SapImage img = SapImage::formatted(80);  // disk.sap as the case starts
    // A folder holding disk.sap (blank, written by the tests' writer) and DATA files.
    void fresh() {
        enter_new_folder();
        img = SapImage::formatted(80);
        img.write("disk.sap");
        for (size_t n : {1, 256, 513, 700}) write_file("data" + std::to_string(n), data_bytes(n));
        write_file("empty", {});
    }
    // Every file of the folder with its bytes.
    std::map<std::string, std::vector<uint8_t>> folder() {
        std::map<std::string, std::vector<uint8_t>> files;
        for (const auto &f : std::filesystem::recursive_directory_iterator(dir))
            if (f.is_regular_file()) files[f.path().lexically_relative(dir).string()] = read_file(f.path().string());
        return files;
    }
};

struct ToolCase {
    const char *name;
    std::vector<std::string> args;
    // 0 is done, 1 is a refusal or a problem found in the image, 2 is a command line that can't be
    // used.
    int status;
    const char *says;      // part of what the tool prints (either stream)
    // It runs ahead of the snapshot, so its own changes count as the state to be preserved.
    Step before;           // changes the folder before the run
    // It runs after the folder comparison, so files it might touch can't upset that.
    Step after;            // checks of its own
};

void corrupt_12_7(SapToolTest &t) {
    // The 4 skips the bytes ahead of the sector's data, and 200 is a place within the data. The
    // stored CRC is left alone, so it no longer fits.
    t.img.bytes[SapImage::offset(12, 7) + 4 + 200] ^= 0x40;
    t.img.write("disk.sap");
}
void truncate_image(SapToolTest &t) {
    // 335426 - 10 = 335416 bytes: the cut falls inside the last 262-byte record, which leaves 1279
    // whole ones for check to count.
    t.img.bytes.resize(t.img.bytes.size() - 10);
    t.img.write("disk.sap");
}
// Only the mode changes; img still holds the file's bytes.
void read_only(SapToolTest &) { chmod("disk.sap", 0444); }

const ToolCase tool_cases[] = {
    {"new writes the formatted image", {"new", "new.sap"}, 0, "", nullptr,
     [](SapToolTest &) {
         EXPECT_TRUE(read_file("new.sap") == SapImage::formatted(80).bytes);
         // 66 header bytes and 80 x 16 records of 262 bytes: 66 + 335360 = 335426.
         EXPECT_EQ(read_file("new.sap").size(), 335426u);
     }},
    {"new keeps a file that exists", {"new", "disk.sap"}, 1, "disk.sap: already exists",
     [](SapToolTest &) { write_file("disk.sap", {1, 2, 3}); }, nullptr},
    {"new --force replaces it", {"new", "disk.sap", "--force"}, 0, "",
     [](SapToolTest &) { write_file("disk.sap", {1, 2, 3}); },
     [](SapToolTest &) { EXPECT_TRUE(read_file("disk.sap") == SapImage::formatted(80).bytes); }},
    {"new --force refuses a read-only image", {"new", "disk.sap", "--force"}, 1, "disk.sap: is read-only",
     read_only, nullptr},
    {"new in a folder that does not exist", {"new", "none/new.sap"}, 1, "none/new.sap: cannot be written",
     nullptr, nullptr},
    {"put 700 bytes: three sectors, the last padded", {"put", "disk.sap", "--track", "0", "--sector", "1", "data700"},
     0, "", nullptr, nullptr},
    {"put the last sector, track 79 sector 16", {"put", "disk.sap", "--track", "79", "--sector", "16", "data256"},
     0, "", nullptr, nullptr},
    {"put from sector 16 on to the next track", {"put", "disk.sap", "--track", "0", "--sector", "16", "data513"},
     0, "", nullptr, nullptr},
    {"put one byte at track 79 sector 1", {"put", "disk.sap", "--track", "79", "--sector", "1", "data1"},
     0, "", nullptr, nullptr},
    {"put over a record whose CRC is bad", {"put", "disk.sap", "--track", "12", "--sector", "7", "data1"},
     0, "", corrupt_12_7, nullptr},
    {"get a blank sector", {"get", "disk.sap", "--track", "0", "--sector", "1", "-o", "out"}, 0, "", nullptr, nullptr},
    {"get track 78 sector 16 and the next", {"get", "disk.sap", "--track", "78", "--sector", "16", "--count", "2", "-o", "out"},
     0, "", [](SapToolTest &t) {
         // Blank sectors are all alike and would hide a wrong one. Track 78 sector 16 is index
         // 1263, and the next, 1264, is track 79 sector 1, so the read has to cross tracks.
         t.img = SapImage(80);  // a different byte pattern in every sector
         t.img.write("disk.sap");
     }, nullptr},
    {"get replaces OUT", {"get", "disk.sap", "--track", "5", "--sector", "5", "-o", "data700"}, 0, "", nullptr, nullptr},
    {"put at track 80", {"put", "disk.sap", "--track", "80", "--sector", "1", "data1"}, 1,
     "track 80 is out of range: disk.sap has tracks 0 to 79", nullptr, nullptr},
    {"put at track -1", {"put", "disk.sap", "--track", "-1", "--sector", "1", "data1"}, 1,
     "track -1 is out of range", nullptr, nullptr},
    {"put at sector 0", {"put", "disk.sap", "--track", "3", "--sector", "0", "data1"}, 1,
     "sector 0 is out of range: sectors are 1 to 16", nullptr, nullptr},
    {"get sector 17", {"get", "disk.sap", "--track", "3", "--sector", "17", "-o", "out"}, 1,
     "sector 17 is out of range", nullptr, nullptr},
    {"put past the last sector", {"put", "disk.sap", "--track", "79", "--sector", "16", "data513"}, 1,
     "3 sectors from track 79 sector 16 run past the last sector of disk.sap (track 79 sector 16)", nullptr, nullptr},
    {"get past the last sector", {"get", "disk.sap", "--track", "79", "--sector", "15", "--count", "3", "-o", "out"}, 1,
     "run past the last sector", nullptr, nullptr},
    {"put past the end of a 40-track image", {"put", "disk.sap", "--track", "40", "--sector", "1", "data1"}, 1,
     "track 40 is out of range: disk.sap has tracks 0 to 39",
     [](SapToolTest &t) {
         // Tracks count from 0, so track 40 is the first one outside this image.
         t.img = SapImage::formatted(40);
         t.img.write("disk.sap");
     }, nullptr},
    {"put into a read-only image", {"put", "disk.sap", "--track", "0", "--sector", "1", "data1"}, 1,
     "disk.sap: is read-only", read_only, nullptr},
    {"put into a truncated image", {"put", "disk.sap", "--track", "0", "--sector", "1", "data1"}, 1,
     "disk.sap: truncated or not a SAP image: 335416 bytes", truncate_image, nullptr},
    {"get from a truncated image", {"get", "disk.sap", "--track", "0", "--sector", "1", "-o", "out"}, 1,
     "disk.sap: truncated or not a SAP image", truncate_image, nullptr},
    {"info on a file shorter than the header", {"info", "disk.sap"}, 1, "disk.sap: truncated or not a SAP image: 30 bytes",
     [](SapToolTest &) { write_file("disk.sap", std::vector<uint8_t>(30, 0)); }, nullptr},
    {"put into a missing image", {"put", "none.sap", "--track", "0", "--sector", "1", "data1"}, 1,
     "none.sap: cannot be opened", nullptr, nullptr},
    {"put into a folder", {"put", "folder", "--track", "0", "--sector", "1", "data1"}, 1, "folder: is a folder",
     [](SapToolTest &) { std::filesystem::create_directory("folder"); }, nullptr},
    {"put a missing DATA file", {"put", "disk.sap", "--track", "0", "--sector", "1", "none"}, 1,
     "none: cannot be opened", nullptr, nullptr},
    {"put an empty DATA file", {"put", "disk.sap", "--track", "0", "--sector", "1", "empty"}, 1, "empty: is empty",
     nullptr, nullptr},
    {"get a record whose CRC is bad", {"get", "disk.sap", "--track", "12", "--sector", "6", "--count", "2", "-o", "out"},
     1, "disk.sap: track 12 sector 7: bad CRC (stored 0x", corrupt_12_7, nullptr},
    {"check a blank image", {"check", "disk.sap"}, 0, "disk.sap: 1280 sectors, 0 bad", nullptr,
     [](SapToolTest &t) { EXPECT_EQ(t.out, "disk.sap: 1280 sectors, 0 bad\n"); }},
    {"check finds the one corrupted record", {"check", "disk.sap"}, 1, "", corrupt_12_7,
     [](SapToolTest &t) {
         const uint8_t *r = &t.img.bytes[SapImage::offset(12, 7)];
         char stored[8];
         // The record's last two bytes are its stored CRC, after 4 leading bytes and 256 of data;
         // they are printed in file order.
         std::snprintf(stored, sizeof stored, "0x%02X%02X", r[260], r[261]);
         const std::string line = std::string("disk.sap: track 12 sector 7: bad CRC (stored ") + stored + ", computed 0x";
         // Only the text up to the computed CRC's digits is compared; its value isn't worked out
         // here.
         EXPECT_EQ(t.out.substr(0, line.size()), line);
         // The total must follow the first line directly, which shows that no other record was
         // reported.
         EXPECT_EQ(t.out.substr(t.out.find('\n') + 1), "disk.sap: 1280 sectors, 1 bad\n");
     }},
    {"check finds a misplaced record", {"check", "disk.sap"}, 1,
     "disk.sap: track 7 sector 3: numbered track 8 sector 3\ndisk.sap: 1280 sectors, 1 bad\n",
     [](SapToolTest &t) {
         // The last argument is the track number written in the record, while its place in the
         // file stays that of track 7; the mismatch is what check reports.
         t.img.put_record(7, 3, std::vector<uint8_t>(256, 0xE5), 8);
         t.img.write("disk.sap");
     }, nullptr},
    {"check a truncated image: its whole records still checked", {"check", "disk.sap"}, 1,
     "disk.sap: truncated or not a SAP image: 335416 bytes is not a 66-byte header and whole tracks of 16 262-byte "
     "sectors\ndisk.sap: 1279 sectors, 0 bad\n",
     truncate_image, nullptr},
    {"check a header that is not the format's", {"check", "disk.sap"}, 1,
     "disk.sap: header: format version 160, expected 1\ndisk.sap: header: not the SAP format's signature text\n"
     "disk.sap: 1280 sectors, 0 bad\n",
     [](SapToolTest &t) {
         // 0xA0 is the 160 that the message gives as format version. The sector records are sound,
         // hence 0 bad, yet the header alone makes the status 1.
         t.img = SapImage(80);  // the fixture header: 0xA0, 0xA1, ...
         t.img.write("disk.sap");
     }, nullptr},
    {"check a missing image", {"check", "none.sap"}, 1, "none.sap: cannot be opened", nullptr, nullptr},
    {"check a file that is no image: its reason alone", {"check", "disk.sap"}, 1,
     "disk.sap: not a SAP image: neither its header nor its first sector is a SAP image's\n",
     [](SapToolTest &) { write_file("disk.sap", std::vector<uint8_t>(5000, 'x')); },
     [](SapToolTest &t) { EXPECT_EQ(t.out, ""); }},
    {"check a file shorter than a record: its reason alone", {"check", "disk.sap"}, 1,
     "disk.sap: truncated or not a SAP image: 6 bytes",
     [](SapToolTest &) { write_file("disk.sap", {'T', 'O', '8', 'f', 'd', '\n'}); },
     [](SapToolTest &t) { EXPECT_EQ(t.out, ""); }},
    {"info lists the sectors that are not blank", {"info", "disk.sap"}, 0,
     "disk.sap: SAP image, 80 tracks of 16 sectors, 335426 bytes\nformat version: 1\n"
     "signature: SYSTEME D'ARCHIVAGE PUKALL S.A.P. (c) Alexandre PUKALL Avril 1998\n"
     "sectors not blank: 3\n  track 3: 5 16\n  track 79: 16\n",
     [](SapToolTest &t) {
         // Two sectors on one track and one on another: the listing must group them by track and
         // leave out tracks that are wholly blank.
         for (auto [tr, s] : {std::pair{3, 5}, {3, 16}, {79, 16}}) t.img.put_record(tr, s, data_bytes(256));
         t.img.write("disk.sap");
     }, nullptr},
    {"info on a blank image", {"info", "disk.sap"}, 0, "sectors not blank: none\n", nullptr, nullptr},
    {"no command", {}, 2, "A subcommand is required", nullptr, nullptr},
    {"an unknown command", {"format", "disk.sap"}, 2, "ostra-sap: ", nullptr, nullptr},
    {"a track that is no number", {"put", "disk.sap", "--track", "x", "--sector", "1", "data1"}, 2, "--track", nullptr,
     nullptr},
    {"put without --sector", {"put", "disk.sap", "--track", "1", "data1"}, 2, "--sector is required", nullptr, nullptr},
    {"get without -o", {"get", "disk.sap", "--track", "1", "--sector", "1"}, 2, "--output is required", nullptr, nullptr},
    {"get --count 0", {"get", "disk.sap", "--track", "1", "--sector", "1", "--count", "0", "-o", "out"}, 2,
     "--count: Value 0 not in range 1 to 1280", nullptr, nullptr},
    {"--version", {"--version"}, 0, "ostra-sap 0.8.0\n", nullptr, nullptr},
    {"--help names the commands", {"--help"}, 0, "  info ", nullptr, nullptr},
};

// The sector at place `index` (from track 0 sector 1) of the image.
std::vector<uint8_t> plain_at(const SapImage &img, int index) { return img.plain(index / 16, index % 16 + 1); }

// Every case: the status and the message; a put leaves the tests' writer's image for the same
// sectors, which get then reads back; a get writes the sectors' bytes; anything else, and
// every refusal, leaves every file of the folder as it was and nothing new beside them.
TEST_F(SapToolTest, Commands) {
    for (const ToolCase &c : tool_cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.before) c.before(*this);
        // Taken after the before step and ahead of the run, so that any difference later is the
        // tool's doing.
        const auto files = folder();
        const int status = run(c.args);
        EXPECT_EQ(status, c.status);
        EXPECT_NE((out + err).find(c.says), std::string::npos) << "out: " << out << "\nerr: " << err;
        // Starts as the snapshot. Only a successful put, get or new edits it below, so refusals,
        // check and info are held to an unchanged folder.
        auto expected = files;
        const std::string command = c.args.empty() ? "" : c.args[0];
        if (status == 0 && (command == "put" || command == "get")) {
            // Sectors are numbered from 1 and tracks from 0: track 79 sector 16 gives 79 * 16 + 16
            // - 1 = 1279, the last of 1280.
            const int first = std::stoi(c.args[3]) * 16 + std::stoi(c.args[5]) - 1;
            if (command == "put") {
                std::vector<uint8_t> data = read_file(c.args[6]);
                // Rounds up to whole sectors and fills with zeros: 700 becomes (955 / 256) * 256 =
                // 768, while 256 stays 256.
                data.resize((data.size() + 255) / 256 * 256, 0);
                for (size_t k = 0; k < data.size() / 256; k++) {
                    const int at = first + static_cast<int>(k);
                    // Index 15 is track 0 sector 16 and index 16 is track 1 sector 1, so data513
                    // put at sector 16 goes on to sectors 1 and 2 of the next track. The end is
                    // formed by adding 256 to the start, as indexing data at its own size on the
                    // last pass would be out of bounds.
                    img.put_record(at / 16, at % 16 + 1, std::vector<uint8_t>(&data[256 * k], &data[256 * k] + 256));
                }
                expected["disk.sap"] = img.bytes;
                const std::string n = std::to_string(data.size() / 256);
                // This has to come before the folder comparison, since it creates the file "back"
                // that expected gains below.
                EXPECT_EQ(run({"get", "disk.sap", "--track", c.args[3], "--sector", c.args[5], "--count", n, "-o", "back"}), 0)
                    << err;
                EXPECT_TRUE(read_file("back") == data) << "put, then get, gives the data back, padded";
                expected["back"] = data;
            } else {
                // A get without --count has exactly 8 arguments and reads one sector; with it
                // there are 10, and the number is at 7.
                const int count = c.args.size() > 8 ? std::stoi(c.args[7]) : 1;
                std::vector<uint8_t> data;
                for (int k = 0; k < count; k++) {
                    const std::vector<uint8_t> p = plain_at(img, first + k);
                    data.insert(data.end(), p.begin(), p.end());
                }
                // Adds OUT as a new file, or replaces the entry when OUT already existed, as
                // data700 does in one case.
                expected[c.args.back()] = data;
            }
        }
        if (command == "new" && status == 0) expected[c.args[1]] = SapImage::formatted(80).bytes;
        EXPECT_TRUE(folder() == expected) << "the folder's files other than expected";
        if (c.after) c.after(*this);
    }
}

// A host error in the middle of the write (a file-size limit below the image's size) leaves
// the old image byte for byte and no unfinished copy beside it.
TEST_F(SapToolTest, FailedWriteLeavesTheOldImage) {
    for (const char *command : {"put", "new"}) {
        SCOPED_TRACE(command);
        fresh();
        const auto files = folder();
        // SIGXFSZ ignored, as the tool's main does.
        EXPECT_TRUE(holds_with_file_size_limit(100000, [command] {
            const std::vector<std::string> args =
                command == std::string("put")
                    ? std::vector<std::string>{"put", "disk.sap", "--track", "9", "--sector", "9", "data700"}
                    : std::vector<std::string>{"new", "disk.sap", "--force"};
            std::ostringstream o, e;
            const int status = sap::run_tool(args, o, e);
            return status == 1 && e.str() == "ostra-sap: disk.sap: cannot be written: File too large\n";
        })) << "status 1 and the reason";
        EXPECT_TRUE(folder() == files) << "the image changed, or a copy was left";
    }
}

// The same sectors written by the tool and by the drive's sector writes from memory into a
// blank image give the same file, byte for byte.
TEST_F(SapToolTest, ToolImageIsTheDriveHooksImage) {
    fresh();
    ASSERT_EQ(run({"new", "tool.sap"}), 0);
    ASSERT_EQ(run({"new", "hooks.sap"}), 0);
    const struct {
        int track, sector;
        const char *data;
    } writes[] = {{0, 1, "data700"}, {79, 16, "data256"}, {40, 16, "data513"}, {79, 1, "data1"}};
    // The image must exist before it is loaded. Drive 2 here is the drive number stored at 0x6049
    // for each write.
    LoadSAP("hooks.sap", 2);
    for (const auto &w : writes) {
        // The tool gets the whole file in one put, whereas the hook below writes one sector per
        // call and is given each track and sector.
        ASSERT_EQ(run({"put", "tool.sap", "--track", std::to_string(w.track), "--sector", std::to_string(w.sector), w.data}),
                  0) << err;
        std::vector<uint8_t> data = read_file(w.data);
        // The hook takes full 256-byte sectors, so the zero padding the tool does by itself is
        // done by hand here.
        data.resize((data.size() + 255) / 256 * 256, 0);
        for (size_t k = 0; k < data.size() / 256; k++) {
            // The same running index as in Commands: data513 at track 40 sector 16 starts at 655
            // and continues at 656, track 41 sector 1.
            const int at = w.track * 16 + w.sector - 1 + static_cast<int>(k);
            // The sector is laid out in the machine's memory at 0x7000, the address then handed
            // over at 0x604F. All the parameters must be stored before WriteSector() reads them.
            for (int i = 0; i < 256; i++) store8(0x7000 + i, data[256 * k + i]);
            store8(0x6049, 2);
            store8(0x604B, at / 16);
            store8(0x604C, at % 16 + 1);
            store16(0x604F, 0x7000);
            WriteSector();
            // 0x604E has to read 0 after each write; stopping here points at the sector that
            // failed instead of at a bare file mismatch.
            ASSERT_EQ(load8(0x604E), 0);
        }
    }
    EXPECT_TRUE(read_file("tool.sap") == read_file("hooks.sap"));
    // Without this, two images that both stayed blank would pass the comparison above.
    EXPECT_FALSE(read_file("tool.sap") == SapImage::formatted(80).bytes);
}

}  // namespace
}  // namespace ostra::test
