// ostra-sap's Thomson DOS commands against an FD image that the test writes with its own small
// writer of the layout (track 20: the allocation table in sector 2, 32-byte entries in sectors
// 3-16; blocks of 8 sectors holding 255 bytes each), and read back with its own reader; then
// dir and extract on the sample disks of ../shared/real-software when they are there.
#include <filesystem>
#include <sstream>

#include "machine.h"
#include "sap_tool_run.h"
#include "sap/tool.h"

namespace ostra::test {
namespace {

// A face of 80 tracks of 16 sectors as an FD image holds it, formatted for the DOS.
struct DosDisk {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(327680, 0xE5);

    uint8_t *sector(int t, int s) { return &bytes[(t * 16 + s - 1) * 256]; }
    uint8_t *fat() { return sector(20, 2); }
    uint8_t *entry(int i) { return sector(20, 3 + i / 8) + (i % 8) * 32; }
    static int track_of(int block) { return block / 2; }
    static int sector_of(int block, int k) { return block % 2 * 8 + k + 1; }

    DosDisk() {
        std::fill(bytes.begin() + 20 * 4096, bytes.begin() + 21 * 4096, 0xFF);
        fat()[0] = 0;
        fat()[41] = fat()[42] = 0xFE;
        for (int i = 161; i < 256; i++) fat()[i] = 0xFE;
    }
    // A file in directory slot `slot`, on the blocks given, 255 bytes a sector.
    void file(int slot, const std::string &name, const std::string &ext, int type, const std::vector<int> &blocks,
              const std::vector<uint8_t> &data) {
        const size_t sectors = std::max<size_t>(1, (data.size() + 254) / 255);
        for (size_t k = 0; k < sectors; k++) {
            uint8_t *s = sector(track_of(blocks[k / 8]), sector_of(blocks[k / 8], k % 8));
            std::fill(s, s + 256, 0);
            for (size_t i = 0; i < 255 && k * 255 + i < data.size(); i++) s[i] = data[k * 255 + i];
        }
        for (size_t k = 0; k < blocks.size(); k++)
            fat()[blocks[k] + 1] = k + 1 < blocks.size() ? blocks[k + 1] : 0xC0 + (sectors - 1) % 8 + 1;
        uint8_t *e = entry(slot);
        std::fill(e, e + 32, 0);
        std::fill(e, e + 11, ' ');
        std::copy(name.begin(), name.end(), e);
        std::copy(ext.begin(), ext.end(), e + 8);
        e[11] = type;
        e[13] = blocks[0];
        const size_t last = data.size() - (sectors - 1) * 255;
        e[14] = last >> 8;
        e[15] = last & 0xFF;
    }
    // The test's own reading of a file: its entry by name, its chain, its bytes; empty when
    // there is no such file.
    std::vector<uint8_t> read(const std::string &name, const std::string &ext) {
        for (int i = 0; i < 112 && entry(i)[0] != 0xFF; i++) {
            uint8_t *e = entry(i);
            std::string n(e, e + 8), x(e + 8, e + 11);
            if (e[0] == 0 || n != (name + "        ").substr(0, 8) || x != (ext + "   ").substr(0, 3)) continue;
            std::vector<uint8_t> data;
            for (int b = e[13];;) {
                const int next = fat()[b + 1];
                const int sectors = next > 0xC0 ? next - 0xC0 : 8;
                for (int k = 0; k < sectors; k++) {
                    const uint8_t *s = sector(track_of(b), sector_of(b, k));
                    const bool last = next > 0xC0 && k + 1 == sectors;
                    data.insert(data.end(), s, s + (last ? e[14] * 256 + e[15] : 255));
                }
                if (next > 0xC0) return data;
                b = next;
            }
        }
        return {};
    }
    int free_blocks() { return static_cast<int>(std::count(fat() + 1, fat() + 161, 0xFF)); }
};

std::vector<uint8_t> pattern(size_t n, int seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; i++) v[i] = static_cast<uint8_t>(i * 13 + seed + (i >> 8));
    return v;
}

// A machine-code file: one block of `code` at 0x6300, run at 0x6310.
std::vector<uint8_t> binary_file(const std::vector<uint8_t> &code) {
    std::vector<uint8_t> f = {0x00, uint8_t(code.size() >> 8), uint8_t(code.size() & 0xFF), 0x63, 0x00};
    f.insert(f.end(), code.begin(), code.end());
    f.insert(f.end(), {0xFF, 0x00, 0x00, 0x63, 0x10});
    return f;
}

const std::vector<uint8_t> PROG = pattern(600, 1), GAME = binary_file(pattern(2095, 2));

// The fixture: PROG.BAS (600 bytes, block 42), a deleted entry, GAME.BIN (blocks
// 39 and 43, 2105 bytes in all), then the end of the directory.
DosDisk fixture() {
    DosDisk d;
    d.file(0, "PROG", "BAS", 0, {42}, PROG);
    d.file(1, "OLD", "DAT", 1, {44}, pattern(10, 3));
    d.fat()[45] = 0xFF;  // its block freed
    d.entry(1)[0] = 0x00;
    d.file(2, "GAME", "BIN", 2, {39, 43}, GAME);
    return d;
}

struct DosCase {
    const char *name;
    std::vector<std::string> args;
    int status;
    const char *says;            // part of what the tool prints
    void (*before)(DosDisk &d);  // changes the fixture before the run
    void (*after)(DosDisk &d);   // checks on the image afterwards (only when status 0)
};

const DosCase dos_cases[] = {
    {"dir lists the files, the binary's addresses and the free blocks", {"dir", "disk.fd"}, 0,
     "disk.fd: Thomson DOS\n"
     "PROG     BAS  BASIC      600 bytes   1 block \n"
     "GAME     BIN  binary    2105 bytes   2 blocks  load $6300 run $6310\n"
     "2 files, 155 free blocks (316200 bytes)\n",
     nullptr, nullptr},
    {"extract a BASIC file", {"extract", "disk.fd", "PROG.BAS", "-o", "out"}, 0, "", nullptr, nullptr},
    {"extract by a name in small letters", {"extract", "disk.fd", "game.bin", "-o", "out"}, 0, "", nullptr, nullptr},
    {"extract a file that is not there", {"extract", "disk.fd", "OLD.DAT", "-o", "out"}, 1, "disk.fd: no file OLD.DAT",
     nullptr, nullptr},
    {"add a file", {"add", "disk.fd", "host.txt", "--name", "NOTES.TXT", "--ascii"}, 0, "", nullptr,
     [](DosDisk &d) {
         EXPECT_EQ(d.read("NOTES", "TXT"), pattern(3000, 7));
         EXPECT_EQ(d.read("PROG", "BAS"), PROG);
         EXPECT_EQ(d.free_blocks(), 153);
         EXPECT_EQ(d.entry(1)[0x0C], 0xFF) << "the ASCII flag, in the deleted entry's slot";
     }},
    {"add raw code as a machine-code file", {"add", "disk.fd", "host.txt", "--name", "CODE.BIN", "--load", "$7000"}, 0,
     "", nullptr,
     [](DosDisk &d) {
         std::vector<uint8_t> f = {0x00, 3000 >> 8, 3000 & 0xFF, 0x70, 0x00};
         const std::vector<uint8_t> code = pattern(3000, 7);
         f.insert(f.end(), code.begin(), code.end());
         f.insert(f.end(), {0xFF, 0x00, 0x00, 0x70, 0x00});
         EXPECT_EQ(d.read("CODE", "BIN"), f);
         EXPECT_EQ(d.entry(1)[0x0B], 2);
     }},
    {"add until the disk is full, then one byte more", {"add", "disk.fd", "full.dat", "--name", "MORE.DAT"}, 1,
     "disk.fd: the disk is full: MORE.DAT needs 1 blocks of 2040 bytes, 0 are free",
     [](DosDisk &d) {
         std::vector<int> blocks;
         for (int b = 0; b < 160; b++)
             if (d.fat()[b + 1] == 0xFF) blocks.push_back(b);
         d.file(3, "BIG", "DAT", 1, blocks, pattern(blocks.size() * 2040, 4));
     },
     nullptr},
    {"a file bigger than the free blocks", {"add", "disk.fd", "big.dat"}, 1,
     "the disk is full: BIG.DAT needs 156 blocks of 2040 bytes, 155 are free", nullptr, nullptr},
    {"the directory full", {"add", "disk.fd", "full.dat", "--name", "MORE.DAT"}, 1,
     "the directory is full (112 files)",
     [](DosDisk &d) {
         for (int i = 1, b = 0; i < 112; i += i == 1 ? 2 : 1, b++) {  // the deleted entry's slot too
             while (d.fat()[b + 1] != 0xFF) b++;
             d.file(i, "F" + std::to_string(i), "", 1, {b}, {1});
         }
     },
     nullptr},
    {"add a name that exists", {"add", "disk.fd", "host.txt", "--name", "prog.bas"}, 1, "PROG.BAS already exists",
     nullptr, nullptr},
    {"add a binary that has no machine-code blocks", {"add", "disk.fd", "host.txt", "--name", "X.BIN"}, 1,
     "host.txt: not a machine-code file", nullptr, nullptr},
    {"a name of nine letters", {"add", "disk.fd", "host.txt", "--name", "NINELETTR.TXT"}, 1,
     "bad file name \"NINELETTR.TXT\": more than 8 characters before the dot", nullptr, nullptr},
    {"an extension of four letters", {"add", "disk.fd", "host.txt", "--name", "A.TEXT"}, 1,
     "an extension of more than 3 characters", nullptr, nullptr},
    {"no name before the dot", {"rm", "disk.fd", ".BAS"}, 1, "no name before the extension", nullptr, nullptr},
    {"a blank in the name", {"extract", "disk.fd", "A B.BAS", "-o", "out"}, 1, "a character the DOS does not take",
     nullptr, nullptr},
    {"rm frees the file's blocks", {"rm", "disk.fd", "GAME.BIN"}, 0, "", nullptr,
     [](DosDisk &d) {
         EXPECT_TRUE(d.read("GAME", "BIN").empty());
         EXPECT_EQ(d.entry(2)[0], 0x00);
         EXPECT_EQ(d.fat()[40], 0xFF);
         EXPECT_EQ(d.fat()[44], 0xFF);
         EXPECT_EQ(d.free_blocks(), 157);
     }},
    {"rm a file that is not there", {"rm", "disk.fd", "NONE"}, 1, "disk.fd: no file NONE", nullptr, nullptr},
    {"a table value no table holds", {"dir", "disk.fd"}, 1, "damaged allocation table: block 42 holds $C9",
     [](DosDisk &d) { d.fat()[43] = 0xC9; }, nullptr},
    {"a chain into a free block", {"dir", "disk.fd"}, 1, "damaged directory: GAME.BIN: its chain runs into free block 70",
     [](DosDisk &d) { d.fat()[40] = 70; }, nullptr},
    {"a chain that loops", {"rm", "disk.fd", "PROG.BAS"}, 1, "damaged directory: GAME.BIN: its chain loops at block 39",
     [](DosDisk &d) { d.fat()[44] = 39; }, nullptr},
    {"two files on one block", {"add", "disk.fd", "host.txt"}, 1, "block 42 is another file's too",
     [](DosDisk &d) { d.entry(2)[13] = 42; }, nullptr},
    {"track 20 not reserved: no DOS", {"dir", "disk.fd"}, 1,
     "no Thomson DOS directory: the allocation table on track 20 does not reserve its own track",
     [](DosDisk &d) { d.fat()[41] = 0xFF; }, nullptr},
    {"a blank disk has no DOS", {"dir", "disk.fd"}, 1, "no Thomson DOS directory",
     [](DosDisk &d) { std::fill(d.bytes.begin(), d.bytes.end(), 0xE5); }, nullptr},
};

using DosToolTest = SapToolRun;

// Every case: the status and the message; a refusal leaves the image as it was; extract
// writes the file's bytes as stored.
TEST_F(DosToolTest, Commands) {
    for (const DosCase &c : dos_cases) {
        SCOPED_TRACE(c.name);
        enter_new_folder();
        DosDisk disk = fixture();
        if (c.before) c.before(disk);
        write_file("disk.fd", disk.bytes);
        write_file("host.txt", pattern(3000, 7));
        write_file("full.dat", {1});
        write_file("big.dat", pattern(155 * 2040 + 1, 5));
        EXPECT_EQ(run(c.args), c.status) << err;
        EXPECT_NE((out + err).find(c.says), std::string::npos) << "out: " << out << "\nerr: " << err;
        DosDisk after;
        after.bytes = read_file("disk.fd");
        if (c.status != 0) {
            EXPECT_TRUE(after.bytes == disk.bytes) << "the image changed";
        } else if (c.after) {
            c.after(after);
        }
        if (c.status == 0 && c.args[0] == "extract") {
            std::string name = c.args[2];
            for (char &ch : name) ch = std::toupper(static_cast<unsigned char>(ch));
            EXPECT_EQ(read_file("out"), disk.read(name.substr(0, name.find('.')), name.substr(name.find('.') + 1)));
        }
        if (c.status == 0 && c.args[0] == "add") {
            EXPECT_EQ(run({"dir", "disk.fd"}), 0) << "the tool reads its own work: " << err;
        }
    }
}

// new --dos writes what the layout says a freshly formatted disk holds, in each format and on
// each face.
TEST_F(DosToolTest, NewDosDisk) {
    enter_new_folder();
    const DosDisk blank;
    ASSERT_EQ(run({"new", "one.fd", "--dos"}), 0) << err;
    EXPECT_TRUE(read_file("one.fd") == blank.bytes);
    ASSERT_EQ(run({"new", "two.sd", "--dos", "--faces", "2"}), 0) << err;
    std::vector<uint8_t> sd;
    for (int face = 0; face < 2; face++)
        for (size_t s = 0; s < 1280; s++) {
            sd.insert(sd.end(), blank.bytes.begin() + s * 256, blank.bytes.begin() + s * 256 + 256);
            sd.insert(sd.end(), 256, 0xFF);
        }
    EXPECT_TRUE(read_file("two.sd") == sd);
    ASSERT_EQ(run({"new", "disk.sap", "--dos"}), 0) << err;
    ASSERT_EQ(run({"convert", "disk.sap", "back.fd"}), 0) << err;
    EXPECT_TRUE(read_file("back.fd") == blank.bytes);
    write_file("f.dat", pattern(5000, 9));
    ASSERT_EQ(run({"add", "two.sd", "f.dat", "--face", "1"}), 0) << err;
    ASSERT_EQ(run({"dir", "two.sd", "--face", "1"}), 0);
    EXPECT_NE(out.find("F        DAT  data      5000 bytes   3 blocks"), std::string::npos) << out;
    ASSERT_EQ(run({"dir", "two.sd"}), 0);
    EXPECT_NE(out.find("0 files, 158 free blocks"), std::string::npos) << "face 0 untouched: " << out;
}

TEST_F(DosToolTest, SampleDisks) {
    const std::string samples = std::filesystem::absolute(std::string(OSTRA_SOURCE_DIR) + "/../shared/real-software");
    if (!std::filesystem::is_directory(samples)) GTEST_SKIP() << "skipped: no " << samples;
    enter_new_folder();
    EXPECT_EQ(run({"dir", samples + "/TO-ale.sap"}), 0) << err;
    EXPECT_NE(out.find("0 files, 157 free blocks"), std::string::npos) << out;
    EXPECT_EQ(run({"extract", samples + "/TO-ale.sap", "AUTO.BAT", "-o", "out"}), 1);
    EXPECT_NE(err.find("no file AUTO.BAT"), std::string::npos) << err;
    EXPECT_EQ(run({"dir", samples + "/vscroll.fd"}), 1);
    EXPECT_NE(err.find("vscroll.fd face 0: no Thomson DOS directory"), std::string::npos) << err;
    EXPECT_EQ(run({"dir", samples + "/vscroll.fd", "--face", "1"}), 1);
    EXPECT_FALSE(std::filesystem::exists("out"));
}

}  // namespace
}  // namespace ostra::test
