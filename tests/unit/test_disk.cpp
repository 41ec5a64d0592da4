// The floppy services on SAP images: the record CRC, and sector reads and writes through the
// monitor's request block, checked against images built by the tests from the format.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/media.h"
#include "cpu/cpu.h"
#include "hw/disk.h"
#include "hw/io.h"
#include "file_size_limit.h"
#include "machine.h"
#include "sap_image.h"

namespace ostra::test {
namespace {

TEST(DiskCrc, CheckValueTableAndRecords) {
    crczelkin_temp = static_cast<short>(0xFFFF);
    for (const char *p = "123456789"; *p; p++) crc_zelkin(*p);
    EXPECT_EQ(static_cast<uint16_t>(crczelkin_temp), 0x6F91);
    for (int k = 0; k < 16; k++) EXPECT_EQ(static_cast<uint16_t>(zelkintable[k]), k * 0x1081) << k;

    // Every record of two tracks: the CRC computed for writing is the one the format stores,
    // and a read accepts it, on both sides of 0x8000.
    const SapImage img(2);
    bool high = false, low = false;
    for (int s = 1; s <= 32; s++) {
        sapSector_t rec;
        std::memcpy(&rec, &img.bytes[SapImage::offset(0, s)], sizeof rec);
        const int stored = rec.crc1sect * 256 + rec.crc2sect;
        (stored & 0x8000 ? high : low) = true;
        EXPECT_EQ(verify_sap_lect(&rec), 0) << "record " << s;
        EXPECT_EQ(crc2, stored);
        EXPECT_EQ(crc & 0xFFFF, stored);
        rec.crc1sect = rec.crc2sect = 0;
        EXPECT_EQ(verify_sap_ecri(&rec), 0);
        EXPECT_EQ(rec.crc1sect * 256 + rec.crc2sect, stored) << "record " << s;
    }
    EXPECT_TRUE(high && low);
}

struct DiskTest;
using Step = void (*)(DiskTest &);

struct DiskCase {
    const char *name;
    bool write;
    unsigned drive, track, sector, buffer;
    int status;
    Step before;  // changes the image, the faces or the memory map before the request
    Step after;   // checks of its own
};

struct DiskTest : MachineTest {
    std::string dir, path;
    SapImage img{80};

    void fresh() {
        reset_machine();
        dir = temp_dir();
        path = dir + "/disk.sap";
        img = SapImage(80);
        img.write(path);
        LoadSAP(path.c_str(), 0);
        // Recognisable bytes in every RAM bank the requests can reach.
        for (int b = 0; b < 8; b++)
            for (int i = 0; i < BANK_CELLS; i++) RAM[b][i] = (i * 13 + b * 5 + 1) & 0xFF;
    }
    void request(unsigned drive, unsigned track, unsigned sector, unsigned buffer) {
        store8(0x6049, drive);
        store8(0x604B, track);
        store8(0x604C, sector);
        store16(0x604F, buffer);
    }
    std::vector<int> memory() {
        std::vector<int> mem(0x10000);
        for (unsigned a = 0; a < 0x10000; a++) mem[a] = load8(a);
        return mem;
    }
    // A regular file at p (a pipe put in the image's place is never read by the test).
    bool exists(const std::string &p) { return std::filesystem::is_regular_file(p); }
};

const std::string missing_name = "/none.sap";

const DiskCase disk_cases[] = {
    {"read track 0 sector 1", false, 0, 0, 1, 0x7000, 0x00, nullptr, nullptr},
    {"read the last record, track 79 sector 16", false, 0, 79, 16, 0x7000, 0x00,
     [](DiskTest &) { EXPECT_EQ(SapImage::offset(79, 16), 335164); }, nullptr},
    {"read face 1", false, 1, 5, 9, 0x8F00, 0x00, [](DiskTest &t) { LoadSAP(t.path.c_str(), 1); }, nullptr},
    {"write face 3", true, 3, 40, 16, 0xA000, 0x00, [](DiskTest &t) { LoadSAP(t.path.c_str(), 3); }, nullptr},
    {"read face 4, which holds no image", false, 4, 0, 1, 0x7000, 0x04, nullptr, nullptr},
    {"write face 4", true, 4, 0, 1, 0x7000, 0x04, nullptr, nullptr},
    {"read face 5", false, 5, 0, 1, 0x7000, 0x10, nullptr, nullptr},
    {"write face 5", true, 5, 0, 1, 0x7000, 0x10, nullptr, nullptr},
    {"read track 80", false, 0, 80, 1, 0x7000, 0x10, nullptr, nullptr},
    {"write track 80", true, 0, 80, 1, 0x7000, 0x10, nullptr, nullptr},
    {"read sector 17", false, 0, 3, 17, 0x7000, 0x10, nullptr, nullptr},
    {"write sector 17", true, 0, 3, 17, 0x7000, 0x10, nullptr, nullptr},
    {"read sector 0 of track 0, inside the header", false, 0, 0, 0, 0x7000, 0x10, nullptr, nullptr},
    {"write sector 0 of track 0, over the header", true, 0, 0, 0, 0x7000, 0x10, nullptr, nullptr},
    {"write sector 0 of track 5, over track 4 sector 16", true, 0, 5, 0, 0x7000, 0x10, nullptr, nullptr},
    {"read into a buffer at 0xFF80 wraps to 0x0000 (monitor ROM keeps its bytes)", false, 0, 2, 3, 0xFF80, 0x00,
     [](DiskTest &) {
         map_pages(0, 4, RAM[6]);
         GE7E6 = 0x60;  // cartridge space: write-enabled RAM
     },
     [](DiskTest &t) {
         for (int i = 128; i < 256; i++) EXPECT_EQ(load8(i - 128), t.img.plain(2, 3)[i]) << i;
     }},
    {"write from a buffer at 0xFF80 wraps to 0x0000", true, 0, 2, 3, 0xFF80, 0x00,
     [](DiskTest &) { map_pages(0, 4, RAM[6]); }, nullptr},
    {"write track 12 sector 7", true, 0, 12, 7, 0x7000, 0x00, nullptr, nullptr},
    {"a changed data byte fails the CRC check", false, 0, 6, 2, 0x7000, 0x08,
     [](DiskTest &t) {
         t.img.bytes[SapImage::offset(6, 2) + 4 + 100] ^= 0x01;
         t.img.write(t.path);
     },
     [](DiskTest &t) {
         const uint8_t *r = &t.img.bytes[SapImage::offset(6, 2)];
         EXPECT_EQ(crc2, r[260] * 256 + r[261]);
         EXPECT_NE(crc & 0xFFFF, crc2);
     }},
    {"a misplaced record (track 7 sector 3 numbered track 8)", false, 0, 7, 3, 0x7000, 0x04,
     [](DiskTest &t) {
         t.img.put_record(7, 3, t.img.plain(7, 3), 8);
         t.img.write(t.path);
     },
     nullptr},
    {"a read-only image refuses a write", true, 0, 9, 9, 0x7000, 0x04,
     [](DiskTest &t) { chmod(t.path.c_str(), 0444); }, nullptr},
    {"a read-only image still reads", false, 0, 9, 9, 0x7000, 0x00,
     [](DiskTest &t) { chmod(t.path.c_str(), 0444); }, nullptr},
    {"the image removed from the host: read", false, 0, 1, 1, 0x7000, 0x04,
     [](DiskTest &t) { std::remove(t.path.c_str()); }, nullptr},
    {"the image removed from the host: write creates no file", true, 0, 1, 1, 0x7000, 0x04,
     [](DiskTest &t) { std::remove(t.path.c_str()); },
     [](DiskTest &t) { EXPECT_FALSE(t.exists(t.path)); }},
    {"the image replaced by a folder on the host: read", false, 0, 1, 1, 0x7000, 0x04,
     [](DiskTest &t) {
         std::remove(t.path.c_str());
         std::filesystem::create_directory(t.path);
     },
     nullptr},
    {"the image replaced by a named pipe on the host: read answers at once", false, 0, 1, 1, 0x7000, 0x04,
     [](DiskTest &t) {
         std::remove(t.path.c_str());
         make_fifo(t.path);
     },
     nullptr},
    {"the image replaced by a named pipe on the host: write answers at once", true, 0, 1, 1, 0x7000, 0x04,
     [](DiskTest &t) {
         std::remove(t.path.c_str());
         make_fifo(t.path);
     },
     nullptr},
    {"a missing file chosen for an empty face", false, 2, 1, 1, 0x7000, 0x04,
     [](DiskTest &t) { LoadSAP((t.dir + missing_name).c_str(), 2); }, nullptr},
    {"a missing file chosen for face 1 keeps its image in service", false, 1, 4, 4, 0x7000, 0x00,
     [](DiskTest &t) {
         LoadSAP(t.path.c_str(), 1);
         LoadSAP((t.dir + missing_name).c_str(), 1);
     },
     nullptr},
    {"a path the host cannot use (a name of 1100 characters) is refused", false, 2, 1, 1, 0x7000, 0x04,
     [](DiskTest &t) { LoadSAP((t.dir + "/" + std::string(1100, 'a')).c_str(), 2); }, nullptr},
    {"an image replaced on the host is served from the next access", false, 0, 10, 10, 0x7000, 0x00,
     [](DiskTest &t) {
         ReadSector();
         t.img.put_record(10, 10, std::vector<uint8_t>(256, 0x42));
         t.img.write(t.path);
     },
     nullptr},
    {"a record past the end of a 40-track image", false, 0, 50, 1, 0x7000, 0x04,
     [](DiskTest &t) {
         t.img = SapImage(40);
         t.img.write(t.path);
     },
     nullptr},
    {"a record cut by the end of the file", false, 0, 39, 16, 0x7000, 0x04,
     [](DiskTest &t) {
         t.img = SapImage(40);
         t.img.bytes.resize(t.img.bytes.size() - 10);
         t.img.write(t.path);
     },
     nullptr},
    {"a write past the end of a 40-track image is refused, the file unchanged", true, 0, 50, 3, 0x7000, 0x04,
     [](DiskTest &t) {
         t.img = SapImage(40);
         t.img.write(t.path);
     },
     nullptr},
    {"a write to track 79 of a 40-track image is refused, the file unchanged", true, 0, 79, 16, 0x7000, 0x04,
     [](DiskTest &t) {
         t.img = SapImage(40);
         t.img.write(t.path);
     },
     nullptr},
    {"a file shorter than the header takes no write", true, 0, 0, 1, 0x7000, 0x04,
     [](DiskTest &t) {
         t.img.bytes.resize(30);
         t.img.write(t.path);
     },
     nullptr},
};

// Every case: status at 0x604E and the carry flag, the other flags kept; memory untouched but
// for the status and a read's buffer; the file untouched but for a write's one record, which
// then reads back into memory as the same bytes.
TEST_F(DiskTest, ReadAndWriteCases) {
    Deadline deadline(60);  // a request that blocks on a pipe fails the test
    for (const DiskCase &c : disk_cases) {
        SCOPED_TRACE(c.name);
        fresh();
        request(c.drive, c.track, c.sector, c.buffer);
        if (c.before) c.before(*this);
        const std::vector<int> mem = memory();
        const std::vector<uint8_t> file = exists(path) ? read_file(path) : std::vector<uint8_t>{};
        const int flags = 0x0C;  // N and Z, which a transfer must leave alone
        setcc(flags | (c.status == 0 ? 0x01 : 0x00));

        c.write ? WriteSector() : ReadSector();

        EXPECT_EQ(load8(0x604E), c.status);
        EXPECT_EQ(getcc(), flags | (c.status == 0 ? 0x00 : 0x01));
        std::vector<int> expected_mem = mem;
        expected_mem[0x604E] = c.status;
        if (!c.write && c.status == 0) {
            const std::vector<uint8_t> plain = img.plain(c.track, c.sector);
            for (unsigned i = 0; i < 256; i++) {
                const unsigned a = (c.buffer + i) & 0xFFFF;
                if (a < 0xE000) expected_mem[a] = plain[i];  // the monitor ROM keeps its bytes
            }
        }
        EXPECT_TRUE(memory() == expected_mem) << "memory other than expected";

        std::vector<uint8_t> expected_file = file;
        if (c.write && c.status == 0) {
            SapImage written{0};
            written.bytes = file;
            const size_t end = SapImage::offset(c.track, c.sector) + SapImage::RECORD;
            if (written.bytes.size() < end) written.bytes.resize(end, 0);
            std::vector<uint8_t> plain(256);
            for (unsigned i = 0; i < 256; i++) plain[i] = mem[(c.buffer + i) & 0xFFFF];
            written.put_record(c.track, c.sector, plain);
            expected_file = written.bytes;
        }
        if (exists(path)) {
            EXPECT_TRUE(read_file(path) == expected_file) << "image file other than expected";
        }

        if (c.write && c.status == 0) {
            request(c.drive, c.track, c.sector, 0x9000);
            ReadSector();
            EXPECT_EQ(load8(0x604E), 0);
            for (unsigned i = 0; i < 256; i++) EXPECT_EQ(load8(0x9000 + i), mem[(c.buffer + i) & 0xFFFF]) << i;
        }
        if (c.after) c.after(*this);
    }
}

// A host error in the middle of a sector write (here a file-size limit that stops the write
// 95 bytes into the record) leaves the old record whole: the write answers 0x04 with the
// carry set, the image is byte for byte what it was, and the sector still reads back.
TEST_F(DiskTest, ShortHostWriteLeavesTheOldRecord) {
    const struct {
        const char *name;
        int tracks, track, sector;
    } cases[] = {
        {"a record inside the image", 80, 3, 5},
        {"a record that would extend the image", 40, 40, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        img = SapImage(c.tracks);
        img.write(path);
        const std::vector<uint8_t> before = read_file(path);
        request(0, c.track, c.sector, 0x7000);
        const rlim_t limit = SapImage::offset(c.track, c.sector) + 95;
        EXPECT_TRUE(holds_with_file_size_limit(limit, [] {
            setcc(0);
            WriteSector();
            return load8(0x604E) == DISK_NO_SECTOR && (getcc() & 0x01);
        })) << "status 0x04 and carry set in the child";
        EXPECT_TRUE(read_file(path) == before) << "the image changed";
        if (c.track < c.tracks) {
            ReadSector();
            EXPECT_EQ(load8(0x604E), DISK_OK);
            for (int i = 0; i < 256; i++) ASSERT_EQ(load8(0x7000 + i), img.plain(c.track, c.sector)[i]) << i;
        }
    }
}

// "New blank disk" of the disk menu: the image written and chosen for the face, formatted for
// the DOS (track 20: the allocation table in sector 2 reserving its own two blocks and the
// bytes past block 159, every other byte of the track 0xFF), which then reads as formatted
// sectors and takes writes; a refusal writes nothing and leaves the faces.
TEST_F(DiskTest, BlankDiskInsertedIntoAFace) {
    const struct {
        const char *name, *file;  // in the test's folder
        int drive;
        const char *why;          // empty when the disk is made and inserted
    } cases[] = {
        {"a new image in face 1", "/blank.sap", 1, ""},
        {"a new image in face 0", "/blank.sap", 0, ""},
        {"an existing image is kept", "/disk.sap", 1, "already exists"},
        {"a folder that does not exist", "/none/blank.sap", 1, "cannot be written: No such file or directory"},
        {"face 4", "/blank.sap", 4, "no drive face 4"},
        {"a name longer than the host takes", "/aaaa", 1, "cannot be written: File name too long"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const std::string name =
            dir + (c.file == std::string("/aaaa") ? "/" + std::string(1100, 'a') + ".sap" : c.file);
        std::string why;
        const bool made = insert_new_disk(name, c.drive, why);
        EXPECT_EQ(made, !*c.why);
        EXPECT_EQ(why, made ? "" : c.why);
        EXPECT_TRUE(read_file(path) == img.bytes) << "the existing image changed";
        if (!made) {
            std::error_code ec;  // a name too long for the host is not there either
            EXPECT_EQ(std::filesystem::is_regular_file(name, ec), c.file == std::string("/disk.sap"));
            EXPECT_EQ(SAPfile[1], 0);
            EXPECT_EQ(SAPfname[0], path);
            continue;
        }
        SapImage dos = SapImage::formatted(80);
        std::vector<uint8_t> fat(256, 0xFF);
        fat[0] = 0x00;
        fat[41] = fat[42] = 0xFE;
        for (int i = 161; i < 256; i++) fat[i] = 0xFE;
        for (int s = 1; s <= 16; s++) dos.put_record(20, s, s == 2 ? fat : std::vector<uint8_t>(256, 0xFF));
        EXPECT_TRUE(read_file(name) == dos.bytes);
        EXPECT_EQ(SAPfname[c.drive], name);
        request(c.drive, 79, 16, 0x7000);
        ReadSector();
        EXPECT_EQ(load8(0x604E), DISK_OK);
        for (int i = 0; i < 256; i++) ASSERT_EQ(load8(0x7000 + i), 0xE5) << i;
        request(c.drive, 20, 2, 0x8000);
        WriteSector();
        EXPECT_EQ(load8(0x604E), DISK_OK) << "a program can write on it";
    }
}

TEST_F(DiskTest, ControllerResetAnswers0x44WithCarryClear) {
    setcc(0x05);
    InitDiskCtrl();
    EXPECT_EQ(load8(0x604E), 0x44);
    EXPECT_EQ(getcc(), 0x04);
}

}  // namespace
}  // namespace ostra::test
