// The cassette reader and the MEMO7 cartridge loader on real files, and what every media
// loader does with a file that is not a regular one.
#include <filesystem>

#include "base/host_file.h"
#include "core/memory.h"
#include "hw/cartridge.h"
#include "hw/cassette.h"
#include "hw/disk.h"
#include "machine.h"

namespace ostra::test {
namespace {

std::vector<uint8_t> pattern(size_t n, int seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; i++) v[i] = static_cast<uint8_t>(i * 7 + seed + (i >> 8));
    return v;
}

using CartridgeTest = MachineTest;

// The bank holds a first cartridge; each case loads a file over it.
TEST_F(CartridgeTest, LoadsTheFirst8192BytesIntoTheCartridgeBank) {
    struct Case {
        const char *name;
        long length;  // -1: no such file, -2: a folder
        bool loads;
    };
    const Case cases[] = {
        {"a 100-byte image, 0xFF after it", 100, true},
        {"an empty image", 0, true},
        {"an image of exactly 8192 bytes", 8192, true},
        {"bytes after the 8192nd are ignored", 9000, true},
        {"a missing file changes nothing", -1, false},
        {"a folder changes nothing", -2, false},
    };
    const std::string dir = temp_dir();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> before = pattern(BANK_CELLS, 3);
        put_bytes(EXT, 0, before);
        const std::vector<uint8_t> image = pattern(c.length < 0 ? 0 : c.length, 11);
        std::string path = dir + "/none.m7";
        if (c.length >= 0) write_file(path = dir + "/cart.m7", image);
        if (c.length == -2) path = dir;

        EXPECT_EQ(load_memo7(path.c_str()), c.loads);
        for (int i = 0; i < BANK_CELLS; i++) {
            int expected = before[i];
            if (c.loads && i < 8192) expected = i < static_cast<int>(image.size()) ? image[i] : 0xFF;
            if (EXT[i] != static_cast<cell>(expected)) {
                ADD_FAILURE() << "cell " << i << " = " << EXT[i] << " expected " << expected;
                break;
            }
        }
    }
}

using CassetteTest = MachineTest;

TEST_F(CassetteTest, InsertRewindAndEject) {
    const std::string dir = temp_dir();
    write_file(dir + "/a.k7", {0x10, 0x20});
    write_file(dir + "/b.k7", {0x30});

    EXPECT_EQ(k7_read_byte(), -1);  // empty reader
    k7_rewind();                    // nothing to rewind: no effect
    ASSERT_TRUE(k7_insert((dir + "/a.k7").c_str()));
    EXPECT_EQ(k7_read_byte(), 0x10);
    EXPECT_EQ(k7_read_byte(), 0x20);
    EXPECT_EQ(k7_read_byte(), 0xFF);  // past the end: blank tape, for ever
    EXPECT_EQ(k7_read_byte(), 0xFF);
    k7_rewind();
    EXPECT_EQ(k7_read_byte(), 0x10);

    ASSERT_TRUE(k7_insert((dir + "/b.k7").c_str()));  // the first one is taken out
    EXPECT_EQ(k7_read_byte(), 0x30);
    EXPECT_FALSE(k7_insert((dir + "/none.k7").c_str()));
    EXPECT_EQ(K7in, nullptr);
    EXPECT_FALSE(k7_insert(dir.c_str()));
    EXPECT_EQ(K7in, nullptr);
    ASSERT_TRUE(k7_insert((dir + "/a.k7").c_str()));
    k7_eject();
    EXPECT_EQ(K7in, nullptr);
    EXPECT_EQ(k7_read_byte(), -1);
}

// The media each loader holds, as text to compare.
std::string disk_face_1() { return std::to_string(SAPfile[1]) + ":" + SAPfname[1]; }
std::string cassette_reader() { return K7in ? "a cassette at byte " + std::to_string(std::ftell(K7in)) : "empty"; }
std::string cartridge_bank() { return std::to_string(EXT[0]) + "," + std::to_string(EXT[8191]); }

struct Loader {
    const char *name;
    bool (*load)(const char *path, FileRefusal *why);
    std::string (*media)();
    const char *after_refusal;  // what the loader holds then; null: the media it had
};

const Loader loaders[] = {
    {"disk face 1", [](const char *p, FileRefusal *w) { return LoadSAP(p, 1, w); }, disk_face_1, nullptr},
    // The reader is emptied before the new cassette is opened.
    {"cassette", k7_insert, cassette_reader, "empty"},
    {"cartridge", load_memo7, cartridge_bank, nullptr},
};

using MediaRefusal = MachineTest;

// Every loader takes regular files only, checked before anything is opened: a missing file,
// a folder and a named pipe with no writer (which an open would wait on for ever) are each
// refused at once with their reason, and the media in place stay as they were.
TEST_F(MediaRefusal, OnlyRegularFilesAreLoaded) {
    const std::string dir = temp_dir();
    const std::string good = dir + "/good.img", folder = dir + "/folder.img", pipe = dir + "/pipe.img";
    write_file(good, std::vector<uint8_t>(400, 0x5A));
    std::filesystem::create_directory(folder);
    make_fifo(pipe);
    const struct {
        std::string path;
        FileRefusal why;
        const char *said;
    } files[] = {
        {dir + "/none.img", FileRefusal::cannot_open, "none.img: cannot be opened"},
        {folder, FileRefusal::folder, "folder.img: is a folder"},
        {pipe, FileRefusal::not_regular, "pipe.img: is not a regular file"},
    };
    for (const Loader &l : loaders) {
        for (const auto &f : files) {
            SCOPED_TRACE(std::string(l.name) + ", " + f.said);
            FileRefusal why = FileRefusal::none;
            ASSERT_TRUE(l.load(good.c_str(), &why));
            EXPECT_EQ(why, FileRefusal::none);
            const std::string before = l.media();
            Deadline deadline(20);
            EXPECT_FALSE(l.load(f.path.c_str(), &why));
            EXPECT_EQ(why, f.why);
            EXPECT_EQ(refusal_message(std::filesystem::path(f.path).filename().c_str(), why), f.said);
            EXPECT_EQ(l.media(), l.after_refusal ? l.after_refusal : before);
        }
    }
}

}  // namespace
}  // namespace ostra::test
