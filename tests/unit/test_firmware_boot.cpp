// What the start screen starts as the TO8 does: a TO8 boot sector encoded by the test's own
// encoder (negated bytes, the "BASIC2" tag, the check sum) booted from SAP and FD images in the
// state a boot sector expects, and refused when its check fails; a DOS disk's machine-code
// files listed and run; the first machine-code file of a Thomson cassette loaded and run; and
// the cassette's recording, written through K7CO and read back through it.
#include <allegro.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "asm/assembler.h"
#include "base/host_file.h"
#include "core/machine.h"
#include "core/memory.h"
#include "firmware_machine.h"
#include "hw/cassette.h"
#include "hw/disk.h"
#include "hw/disk_image.h"
#include "sap/dos.h"

namespace ostra::test {
namespace {

using Bytes = std::vector<uint8_t>;

// The TO8's boot sector as it lies on the disk: bytes 0-126 negated but for the tag "BASIC2"
// at 120-125, which is stored as it is; byte 127 is 55 plus the sum of the bytes as they are
// in memory (the tag's negated); bytes 128-255 as they are.
Bytes to8_boot_sector(const Bytes &image, const char *tag = "BASIC2", int sum_error = 0) {
    Bytes disk = image;
    unsigned sum = 0x55;
    for (int i = 0; i < 127; i++) {
        if (i >= 120 && i < 126) {
            disk[i] = uint8_t(tag[i - 120]);
            sum += uint8_t(-disk[i]);
        } else {
            disk[i] = uint8_t(-image[i]);
            sum += image[i];
        }
    }
    disk[127] = uint8_t(sum + sum_error);
    return disk;
}

// A boot sector that keeps what it finds ($7000: DP, $7001: S, $7003: its return address,
// $7005: DK.DRV, $7006: DK.TRK, $7007: the copy of $E7E7, $7008: a byte of its second half),
// says so, and returns once $70FE is set.
Bytes boot_program() {
    return assembled(R"(
        INCLUDE ostra.inc
        ORG     BOOTSECT
        TFR     DP,A
        STA     >$7000
        STS     >$7001
        LDD     ,S
        STD     >$7003
        LDA     >DK.DRV
        STA     >$7005
        LDA     >DK.TRK+1
        STA     >$7006
        LDA     >ME7E7
        STA     >$7007
        LDA     >half
        STA     >$7008
        LDX     #text
        JSR     PUTS
wait    TST     >$70FE
        BEQ     wait
        RTS
text    FCN     "Amorce TO8"
        ORG     BOOTSECT+128
half    FCB     $5A
)", 0x6200, 256);
}

unsigned byte(unsigned adr) { return RAM[1][adr - 0x6000]; }

struct BootCase {
    const char *name;
    const char *extension;
    Bytes sector;
    bool boots;
};

using FirmwareBoot = FirmwareMachine;

TEST_F(FirmwareBoot, To8BootSectorsBootWhenTheirCheckHolds) {
    const Bytes image = boot_program();
    const BootCase cases[] = {
        {"on a SAP image", ".sap", to8_boot_sector(image), true},
        {"on an FD image", ".fd", to8_boot_sector(image), true},
        {"a wrong check sum", ".sap", to8_boot_sector(image, "BASIC2", 1), false},
        {"no tag", ".sap", to8_boot_sector(image, "BASIC1"), false},
    };
    for (const BootCase &c : cases) {
        SCOPED_TRACE(c.name);
        power_on();
        const std::string path = temp_dir() + "/boot" + c.extension;
        DiskImage disk = DiskImage::blank(*disk_format_of(path));
        disk.write(0, 0, 1, c.sector.data());
        write_file(path, disk.bytes);
        ASSERT_TRUE(LoadSAP(path, 0));
        type("2");
        if (!c.boots) {
            EXPECT_TRUE(wait_for_text("Cette disquette n'est pas amorçable.")) << screen();
            continue;
        }
        ASSERT_TRUE(wait_for_text("Démarrage de la disquette...\nAmorce TO8")) << screen();
        EXPECT_EQ(byte(0x7000), 0x60u) << "DP";
        const unsigned s = byte(0x7001) << 8 | byte(0x7002);
        EXPECT_TRUE(s > 0x6090 && s <= 0x60CA) << "S on the system stack: " << std::hex << s;
        EXPECT_EQ(byte(0x7005), 0u) << "DK.DRV";
        EXPECT_EQ(byte(0x7006), 0u) << "DK.TRK";
        EXPECT_EQ(byte(0x7007), 0x44u) << "the copy of $E7E7";
        EXPECT_EQ(byte(0x7008), 0x5Au) << "the second half as it is";
        EXPECT_EQ(RAM[1][0x0278], 0xBEu) << "the tag decoded";
        RAM[1][0x10FE] = 1;
        EXPECT_TRUE(wait_for_text(" Votre choix ?")) << "back to the start screen";
    }
}

// A cold reset with a boot disk in drive 0 boots it after a second of the start screen;
// a key pressed meanwhile keeps the start screen.
TEST_F(FirmwareBoot, ABootDiskStartsByItselfUnlessAKeyIsPressed) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "a key" : "no key");
        const std::string path = temp_dir() + "/boot.fd";
        DiskImage disk = DiskImage::blank(fd_format());
        disk.write(0, 0, 1, to8_boot_sector(boot_program()).data());
        write_file(path, disk.bytes);
        ASSERT_TRUE(LoadSAP(path, 0));
        ColdReset();
        frames(10);
        if (key) press(KEY_SPACE);
        const bool booted = run_until([this] { return screen_has("Amorce TO8"); }, 150);
        EXPECT_EQ(booted, !key) << screen();
        if (key) {
            EXPECT_TRUE(screen_has(" Votre choix ?"));
        }
        RAM[1][0x10FE] = 1;
        eject_disk(0);
    }
}

// The reset button: every reset leaves TSTRST = $A55A, which makes the next one warm: the start
// screen again, RESETP called and kept, the disk not booted. With TSTRST cleared the reset is
// cold: RESETP cleared and not called, the disk booted.
TEST_F(FirmwareBoot, AWarmResetCallsResetpAndBootsNothing) {
    const std::string path = temp_dir() + "/boot.fd";
    DiskImage disk = DiskImage::blank(fd_format());
    disk.write(0, 0, 1, to8_boot_sector(boot_program()).data());
    write_file(path, disk.bytes);
    ASSERT_TRUE(LoadSAP(path, 0));
    load_program(R"(
        ORG     $7100
        INC     $7080
        RTS
)");
    const unsigned reset_vector = load8(0xFFFE) << 8 | load8(0xFFFF);
    for (bool warm : {true, false}) {
        SCOPED_TRACE(warm ? "warm" : "cold");
        RAM[1][0x1080] = 0;
        RAM[1][0x0088] = 0x7E, RAM[1][0x0089] = 0x71, RAM[1][0x008A] = 0x00;  // RESETP: JMP $7100
        if (!warm) RAM[1][0x00FE] = RAM[1][0x00FF] = 0;
        start_at(reset_vector);
        const bool booted = run_until([this] { return screen_has("Amorce TO8"); }, 150);
        EXPECT_EQ(booted, !warm) << screen();
        EXPECT_EQ(byte(0x7080), warm ? 1u : 0u) << "RESETP called";
        EXPECT_EQ(byte(0x6088), warm ? 0x7Eu : 0u) << "RESETP kept";
        EXPECT_EQ(byte(0x60FE) << 8 | byte(0x60FF), 0xA55Au);
        if (warm) {
            EXPECT_TRUE(screen_has(" Votre choix ?"));
        }
    }
    RAM[1][0x10FE] = 1;
    eject_disk(0);
}

// A program that shows `text` and stays, assembled at `org`.
Bytes showing(unsigned org, const std::string &text, int padding = 0) {
    char head[64];
    std::snprintf(head, sizeof head, "        ORG     $%04X\n", org);
    Bytes b = assembled(std::string("        INCLUDE ostra.inc\n") + head +
                            "        LDX     #text\n        JSR     PUTS\n        BRA     *\ntext    FCN     \"" +
                            text + "\"\n",
                        org, 64);
    while (b.back() == 0xFF) b.pop_back();
    b.resize(b.size() + padding, 0xA5);
    return b;
}

struct DosFile {
    const char *name, *ext;
    int type;
    Bytes bytes;
};

std::string dos_disk(const std::string &dir, const std::vector<DosFile> &files) {
    const std::string path = dir + "/dos.sap";
    DiskImage disk = dos::blank_image(sap_format());
    dos::Volume volume;
    std::string why;
    EXPECT_TRUE(volume.open(disk, 0, why)) << why;
    for (const DosFile &f : files) EXPECT_TRUE(volume.add(f.name, f.ext, f.type, false, f.bytes, why)) << why;
    write_file(path, disk.bytes);
    return path;
}

struct DosCase {
    const char *name;
    std::vector<DosFile> files;
    const char *choice;   // typed after the list shows (nothing: no list)
    const char *shown;
};

// A disk without a boot sector: its machine-code files in a list, the one chosen loaded
// block by block (a file of several blocks among them) and run; a disk of BASIC files says
// that BASIC is not there; a file that would load over the system's RAM is refused.
TEST_F(FirmwareBoot, DosDisksListTheirMachineCodeFilesAndRunTheOneChosen) {
    const Bytes big = showing(0x7000, "Grand programme", 3000);  // more than a block of 2040 bytes
    const DosCase cases[] = {
        {"the second of two programs",
         {{"AUTO", "BAT", dos::BASIC, Bytes(40, 0x20)},
          {"UN", "BIN", dos::BINARY, dos::make_binary(showing(0x7000, "Premier"), 0x7000, 0x7000)},
          {"DEUX", "BIN", dos::BINARY, dos::make_binary(showing(0x8000, "Second"), 0x8000, 0x8000)}},
         "b", " A  UN.BIN\n B  DEUX.BIN\n\nVotre choix ?\nChargement...\nSecond"},
        {"a program of several blocks",
         {{"GRAND", "BIN", dos::BINARY, dos::make_binary(big, 0x7000, 0x7000)}}, "a", "Grand programme"},
        {"BASIC only", {{"AUTO", "BAT", dos::BASIC, Bytes(40, 0x20)}}, nullptr,
         "Ce programme demande le BASIC, que le\nmicrologiciel Ostra n'a pas."},
        {"a program over the system's RAM",
         {{"BAS", "BIN", dos::BINARY, dos::make_binary(showing(0x6100, "Non"), 0x6100, 0x6100)}}, "a",
         "Programme mal placé en mémoire."},
    };
    for (const DosCase &c : cases) {
        SCOPED_TRACE(c.name);
        power_on();
        ASSERT_TRUE(LoadSAP(dos_disk(temp_dir(), c.files), 0));
        type("2");
        if (c.choice) {
            ASSERT_TRUE(wait_for_text("\nVotre choix ?")) << screen();
            frames(5);
            type(c.choice);
        }
        EXPECT_TRUE(wait_for_text(c.shown)) << screen();
    }
}

// The Thomson cassette format: blocks of a leader, 01 3C, the type, the length, the data and
// the sum of type, length and data.
void block(Bytes &k7, int type, const Bytes &data, int sum_error = 0) {
    for (int i = 0; i < 16; i++) k7.push_back(0x01);
    k7.push_back(0x3C);
    k7.push_back(type);
    k7.push_back(data.size());
    unsigned sum = type + data.size() + sum_error;
    for (uint8_t b : data) {
        k7.push_back(b);
        sum += b;
    }
    k7.push_back(sum);
}
// A file: its header (name, type, flag), its bytes in blocks of 128, its end.
void k7_file(Bytes &k7, const char *name, int type, const Bytes &bytes, int sum_error = 0) {
    Bytes header(name, name + 11);
    header.insert(header.end(), {uint8_t(type), 0});
    header.resize(20, 0);
    block(k7, 0, header);
    for (size_t i = 0; i < bytes.size(); i += 128)
        block(k7, 1, Bytes(bytes.begin() + i, bytes.begin() + std::min(bytes.size(), i + 128)),
              i == 128 ? sum_error : 0);
    block(k7, 0xFF, {});
}

struct K7Case {
    const char *name;
    std::function<Bytes()> tape;
    const char *shown;
};

TEST_F(FirmwareBoot, ThomsonCassettesLoadTheirFirstMachineCodeFile) {
    const Bytes program = dos::make_binary(showing(0x7000, "Cassette TO8", 300), 0x7000, 0x7000);
    const K7Case cases[] = {
        {"a BASIC file, then a machine-code one",
         [&] {
             Bytes k7;
             k7_file(k7, "LISTE   BAS", 0, Bytes(200, 0x41));
             k7_file(k7, "JEU     BIN", 2, program);
             return k7;
         },
         "Lecture de la cassette...\nCassette TO8"},
        {"BASIC only",
         [&] {
             Bytes k7;
             k7_file(k7, "LISTE   BAS", 0, Bytes(200, 0x41));
             return k7;
         },
         "Ce programme demande le BASIC"},
        {"a wrong sum",
         [&] {
             Bytes k7;
             k7_file(k7, "JEU     BIN", 2, program, 1);
             return k7;
         },
         "Erreur de lecture du programme."},
    };
    for (const K7Case &c : cases) {
        SCOPED_TRACE(c.name);
        power_on();
        const std::string path = temp_dir() + "/t.k7";
        write_file(path, c.tape());
        ASSERT_TRUE(k7_insert(path.c_str()));
        type("4");
        EXPECT_TRUE(wait_for_text(c.shown)) << screen();
        k7_eject();
    }
}

// K7CO's write (K7.OPC 8) appends B to the recording cassette; the file read back through
// K7CO's read gives the same bytes. Without a recording cassette, or when the host refuses the
// write, K7.STA says so with the carry set.
TEST_F(FirmwareBoot, CassetteRecordingRoundTrip) {
    load_program(R"(
        INCLUDE ostra.inc
        ORG     $7000
        LDX     #$7100          ; write the 32 bytes from $7100
        LDA     #K7_WRITE
        STA     K7.OPC
wr      LDB     ,X+
        JSR     K7CO
        BCS     fail
        CMPX    #$7120
        BNE     wr
        INC     $70FF
wait    TST     $70FE
        BEQ     wait
        LDX     #$7200          ; then read them back to $7200
        LDA     #K7_READ
        STA     K7.OPC
rd      JSR     K7CO
        STB     ,X+
        CMPX    #$7220
        BNE     rd
        INC     $70FF
        BRA     *
fail    LDA     K7.STA
        STA     $70FD
        TFR     CC,A
        STA     $70FC
        INC     $70FF
        BRA     *
)");
    for (int i = 0; i < 32; i++) RAM[1][0x1100 + i] = uint8_t(i * 7 + 3);
    const std::string path = temp_dir() + "/rec.k7";
    write_file(path, {0x11, 0x22});  // appended to
    ASSERT_TRUE(k7_record(path.c_str()));
    EXPECT_EQ(k7_record_name(), path);
    start_at(0x7000);
    ASSERT_TRUE(run_until([] { return RAM[1][0x10FF] == 1; }, 10));
    k7_stop_recording();
    const Bytes written = read_file(path);
    ASSERT_EQ(written.size(), 34u);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 2), (Bytes{0x11, 0x22}));
    ASSERT_TRUE(k7_insert(path.c_str()));
    k7_read_byte();
    k7_read_byte();
    RAM[1][0x10FE] = 1;
    ASSERT_TRUE(run_until([] { return RAM[1][0x10FF] == 2; }, 10));
    EXPECT_TRUE(Bytes(RAM[1] + 0x1200, RAM[1] + 0x1220) == Bytes(RAM[1] + 0x1100, RAM[1] + 0x1120));
    k7_eject();

    struct Refusal {
        const char *name;
        std::function<void()> set_up;
        uint8_t status;
    };
    const Refusal refusals[] = {
        {"no recording cassette", [] {}, K7_NOT_RECORDING},
        {"the host refuses the write",
         [&] {
             const std::string full = temp_dir() + "/full.k7";
             ASSERT_TRUE(k7_record(full.c_str()));
             struct rlimit limit = {0, 0};
             std::signal(SIGXFSZ, SIG_IGN);
             getrlimit(RLIMIT_FSIZE, &limit);
             struct rlimit none = {0, limit.rlim_max};
             setrlimit(RLIMIT_FSIZE, &none);
         },
         K7_WRITE_FAILED},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.name);
        power_on();
        load_program(R"(
        INCLUDE ostra.inc
        ORG     $7000
        LDA     #K7_WRITE
        STA     K7.OPC
        LDB     #$55
        JSR     K7CO
        TFR     CC,A
        STA     $70FC
        LDA     K7.STA
        STA     $70FD
        INC     $70FF
        BRA     *
)");
        struct rlimit before;
        getrlimit(RLIMIT_FSIZE, &before);
        r.set_up();
        start_at(0x7000);
        const bool ran = run_until([] { return RAM[1][0x10FF] != 0; }, 10);
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, SIG_DFL);
        k7_stop_recording();
        ASSERT_TRUE(ran);
        EXPECT_EQ(RAM[1][0x10FD], r.status);
        EXPECT_EQ(RAM[1][0x10FC] & 1, 1u) << "carry";
    }
}

// The recording cassette takes a new file or an existing one, never a folder or a read-only
// file, which leave no cassette recording.
TEST_F(FirmwareBoot, RecordingCassetteRefusesWhatCannotBeWritten) {
    const std::string dir = temp_dir();
    write_file(dir + "/ro.k7", {1});
    chmod((dir + "/ro.k7").c_str(), 0444);
    FileRefusal why;
    EXPECT_FALSE(k7_record(dir.c_str(), &why));
    EXPECT_EQ(why, FileRefusal::folder);
    EXPECT_FALSE(k7_record((dir + "/ro.k7").c_str(), &why));
    EXPECT_EQ(k7_record_name(), "");
    EXPECT_FALSE(k7_record((dir + "/none/x.k7").c_str(), &why)) << "a folder that is not there";
    EXPECT_TRUE(k7_record((dir + "/new.k7").c_str(), &why));
    EXPECT_EQ(why, FileRefusal::none);
    k7_stop_recording();
    EXPECT_TRUE(read_file(dir + "/new.k7").empty()) << "created, nothing written yet";
}

}  // namespace
}  // namespace ostra::test
