// The drives on every disk format (SAP, FD, SD), through the monitor's sector hooks, against
// images that the test writes itself from each format's layout: reads, writes that change one
// sector's bytes and nothing else, a write cut short by the host, read-only files, files of no
// valid size, and two-face images in two drives.
#include <sys/stat.h>


#include "app/media.h"
#include "cpu/cpu.h"
#include "hw/disk.h"
#include "file_size_limit.h"
#include "machine.h"
#include "sap_image.h"

namespace ostra::test {
namespace {

enum class Kind { sap, fd, sd };

// An image of the kind with `faces` faces of 80 tracks, every sector the fixture's bytes (the
// face shifts them, so that the faces differ).
struct TestImage {
    Kind kind;
    int faces;
    std::vector<uint8_t> bytes;

    static std::vector<uint8_t> plain_of(int face, int track, int sector) {
        std::vector<uint8_t> p(256);
        for (int i = 0; i < 256; i++) p[i] = static_cast<uint8_t>(sector_byte(track, sector, i) + 101 * face);
        return p;
    }
    int record() const { return kind == Kind::sap ? 262 : kind == Kind::fd ? 256 : 512; }
    long offset(int face, int track, int sector) const {
        if (kind == Kind::sap) return SapImage::offset(track, sector);
        return (face * 1280L + track * 16 + sector - 1) * record();
    }
    TestImage(Kind k, int n) : kind(k), faces(n) {
        if (kind == Kind::sap) {
            SapImage sap(80);
            for (int t = 0; t < 80; t++)
                for (int s = 1; s <= 16; s++) sap.put_record(t, s, plain_of(0, t, s));
            bytes = sap.bytes;
            return;
        }
        bytes.assign(faces * 1280L * record(), 0xFF);  // an SD sector's padding is 0xFF
        for (int f = 0; f < faces; f++)
            for (int t = 0; t < 80; t++)
                for (int s = 1; s <= 16; s++) put(f, t, s, plain_of(f, t, s));
    }
    void put(int face, int track, int sector, const std::vector<uint8_t> &plain) {
        if (kind == Kind::sap) {
            SapImage sap(0);
            sap.bytes = bytes;
            sap.put_record(track, sector, plain);
            bytes = sap.bytes;
            return;
        }
        std::copy(plain.begin(), plain.end(), bytes.begin() + offset(face, track, sector));
    }
    const char *extension() const { return kind == Kind::sap ? ".sap" : kind == Kind::fd ? ".fd" : ".sd"; }
};

struct FormatTest : MachineTest {
    std::string dir;

    void request(int drive, int track, int sector, unsigned buffer) {
        store8(0x6049, drive);
        store8(0x604B, track);
        store8(0x604C, sector);
        store16(0x604F, buffer);
    }
    // A read through the hook: the status, and the 256 bytes at 0x7000 when it is 0.
    int read(int drive, int track, int sector, std::vector<uint8_t> *plain = nullptr) {
        for (int i = 0; i < 256; i++) store8(0x7000 + i, 0x5A);
        request(drive, track, sector, 0x7000);
        setcc(0);
        ReadSector();
        if (plain) {
            plain->resize(256);
            for (int i = 0; i < 256; i++) (*plain)[i] = load8(0x7000 + i);
        }
        EXPECT_EQ(getcc() & 1, load8(0x604E) ? 1 : 0) << "the carry follows the status";
        return load8(0x604E);
    }
    int write(int drive, int track, int sector, const std::vector<uint8_t> &plain) {
        for (int i = 0; i < 256; i++) store8(0x8000 + i, plain[i]);
        request(drive, track, sector, 0x8000);
        setcc(0);
        WriteSector();
        return load8(0x604E);
    }
};

std::vector<uint8_t> new_bytes(int seed) {
    std::vector<uint8_t> p(256);
    for (int i = 0; i < 256; i++) p[i] = static_cast<uint8_t>(i * 3 + seed);
    return p;
}

struct FormatCase {
    const char *name;
    int faces;
    void (*run)(FormatTest &t, TestImage &img, const std::string &path);
};

const FormatCase format_cases[] = {
    {"read the first and the last sector", 1,
     [](FormatTest &t, TestImage &, const std::string &path) {
         ASSERT_TRUE(LoadSAP(path, 0));
         std::vector<uint8_t> got;
         EXPECT_EQ(t.read(0, 0, 1, &got), 0);
         EXPECT_EQ(got, TestImage::plain_of(0, 0, 1));
         EXPECT_EQ(t.read(0, 79, 16, &got), 0);
         EXPECT_EQ(got, TestImage::plain_of(0, 79, 16));
     }},
    {"a write changes that sector's bytes in the file and nothing else, and reads back", 1,
     [](FormatTest &t, TestImage &img, const std::string &path) {
         ASSERT_TRUE(LoadSAP(path, 1));
         EXPECT_EQ(t.write(1, 12, 7, new_bytes(9)), 0);
         img.put(0, 12, 7, new_bytes(9));
         EXPECT_TRUE(read_file(path) == img.bytes);
         std::vector<uint8_t> got;
         EXPECT_EQ(t.read(1, 12, 7, &got), 0);
         EXPECT_EQ(got, new_bytes(9));
     }},
    {"a write cut short by the host keeps the old bytes", 1,
     [](FormatTest &t, TestImage &img, const std::string &path) {
         ASSERT_TRUE(LoadSAP(path, 0));
         t.request(0, 3, 5, 0x7000);
         const rlim_t limit = img.offset(0, 3, 5) + 95;
         EXPECT_TRUE(holds_with_file_size_limit(limit, [] {
             WriteSector();
             return load8(0x604E) == DISK_NO_SECTOR;
         })) << "status 0x04 in the child";
         EXPECT_TRUE(read_file(path) == img.bytes) << "the image changed";
     }},
    {"a read-only file is a write-protected disk that still reads", 1,
     [](FormatTest &t, TestImage &img, const std::string &path) {
         ASSERT_TRUE(LoadSAP(path, 0));
         chmod(path.c_str(), 0444);
         EXPECT_EQ(t.write(0, 1, 1, new_bytes(1)), DISK_NO_SECTOR);
         EXPECT_TRUE(read_file(path) == img.bytes);
         EXPECT_EQ(t.read(0, 1, 1), 0);
     }},
    {"a two-face image in drive 0 serves drives 0 and 1", 2,
     [](FormatTest &t, TestImage &img, const std::string &path) {
         ASSERT_TRUE(LoadSAP(path, 0));
         EXPECT_TRUE(SAPfile[0] && SAPfile[1] && !SAPfile[2]);
         EXPECT_EQ(disk_face[1], 1);
         std::vector<uint8_t> got;
         EXPECT_EQ(t.read(0, 5, 9, &got), 0);
         EXPECT_EQ(got, TestImage::plain_of(0, 5, 9));
         EXPECT_EQ(t.read(1, 5, 9, &got), 0);
         EXPECT_EQ(got, TestImage::plain_of(1, 5, 9));
         EXPECT_EQ(t.write(1, 79, 16, new_bytes(4)), 0);
         img.put(1, 79, 16, new_bytes(4));
         EXPECT_TRUE(read_file(path) == img.bytes) << "the write reached face 1's sector alone";
     }},
    {"a two-face image in drive 2 serves drives 2 and 3; in drive 1, its face 0 alone", 2,
     [](FormatTest &t, TestImage &, const std::string &path) {
         ASSERT_TRUE(LoadSAP(path, 2));
         std::vector<uint8_t> got;
         EXPECT_EQ(t.read(3, 0, 2, &got), 0);
         EXPECT_EQ(got, TestImage::plain_of(1, 0, 2));
         ASSERT_TRUE(LoadSAP(path, 1));
         EXPECT_EQ(t.read(1, 0, 2, &got), 0);
         EXPECT_EQ(got, TestImage::plain_of(0, 0, 2));
         EXPECT_TRUE(!SAPfile[0] && disk_face[2] == 0 && disk_face[3] == 1) << "drives 2 and 3 kept";
     }},
    {"a one-face image answers no sector for face 1 of itself", 1,
     [](FormatTest &t, TestImage &, const std::string &path) {
         ASSERT_TRUE(insert_disk_face(path, 1, 1));
         EXPECT_EQ(t.read(1, 0, 1), DISK_NO_SECTOR);
     }},
};

TEST_F(FormatTest, EveryFormatThroughTheHooks) {
    for (Kind kind : {Kind::sap, Kind::fd, Kind::sd})
        for (const FormatCase &c : format_cases) {
            if (kind == Kind::sap && c.faces == 2) continue;  // a SAP image has one face
            TestImage img(kind, c.faces);
            SCOPED_TRACE(std::string(img.extension()) + ": " + c.name);
            reset_machine();
            dir = temp_dir();
            const std::string path = dir + "/disk" + img.extension();
            write_file(path, img.bytes);
            c.run(*this, img, path);
        }
}

// A file of a size that is none of its format's: the media check refuses it with its name and
// the sizes, and a drive given it anyway answers no sector and never writes it.
TEST_F(FormatTest, EveryRefusedSize) {
    const struct {
        const char *file;
        long size;
        const char *says;
    } cases[] = {
        {"six.fd", 6, "six.fd: 6 bytes is none of the sizes of the FD format: 327,680 (one face) or 655,360 (two faces)"},
        {"short.fd", 327679, "327,679 bytes is none of the sizes of the FD format"},
        {"three.fd", 3 * 327680, "983,040 bytes is none of the sizes of the FD format"},
        {"fd-sized.sd", 327680, "327,680 bytes is none of the sizes of the SD format: 655,360 (one face) or 1,310,720"},
        {"long.sd", 655361, "655,361 bytes is none of the sizes of the SD format"},
        {"six.sap", 6, "six.sap: truncated or not a SAP image: 6 bytes is not a 66-byte header and whole tracks"},
        {"fd-sized.sap", 327680, "327680 bytes is not a 66-byte header"},
        {"empty.fd", 0, "empty.fd: is empty"},
    };
    dir = temp_dir();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir + "/" + c.file;
        const std::vector<uint8_t> bytes(c.size, 0xE5);
        write_file(path, bytes);
        std::string error;
        EXPECT_FALSE(check_medium(path, MediumKind::disk, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        ASSERT_TRUE(LoadSAP(path, 0));
        EXPECT_EQ(read(0, 0, 1), DISK_NO_SECTOR);
        EXPECT_EQ(write(0, 0, 1, new_bytes(2)), DISK_NO_SECTOR);
        EXPECT_TRUE(read_file(path) == bytes) << "the file changed";
    }
}

}  // namespace
}  // namespace ostra::test
