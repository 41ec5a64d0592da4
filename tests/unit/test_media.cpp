// The cassette reader and the MEMO7 cartridge loader on real files.
#include "core/memory.h"
#include "hw/cartridge.h"
#include "hw/cassette.h"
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

}  // namespace
}  // namespace ostra::test
