// The firmware's media, from the start screen and from programs: disk boot (a SAP image the
// test writes), the sector routines through the emulator's hooks, the cartridge, the cassette
// and the demo bank, with each message when the medium is missing or unusable.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "asm/assembler.h"
#include "core/machine.h"
#include "core/memory.h"
#include "firmware_machine.h"
#include "hw/cassette.h"
#include "hw/disk.h"
#include "sap_image.h"

namespace ostra::test {
namespace {

using Bytes = std::vector<uint8_t>;

// A program that shows `text` and stays, assembled at `org` behind `head` (the signature).
std::string showing(const std::string &head, unsigned org, const std::string &text) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "        ORG     $%04X\n", org);
    return std::string("        INCLUDE ostra.inc\n") + buf + head +
           "        LDX     #text\n        JSR     PUTS\n        BRA     *\ntext    FCC     \"" + text +
           "\"\n        FCB     0\n";
}

// Five bytes. As `head` it lands right after the ORG, so a medium assembled at 0 has the signature
// in bytes 0-4 and its first instruction at 5.
const std::string SIGNED = "        FCC     \"OSTRA\"\n";

// Boot sector: reads track 1 sector 3 into $7100 through DKCO (its status at $70FE), then
// says so.
Bytes boot_sector() {
    return assembled(R"(
        INCLUDE ostra.inc
        ORG     BOOTSECT
        FCC     "OSTRA"
        LDD     #$0203          ; read, sector 3
        STA     DK.OPC
        STB     DK.SEC
        LDD     #1
        STD     DK.TRK
        LDX     #$7100
        STX     DK.BUF
        JSR     DKCO
        LDA     DK.STA
        STA     $70FE
        LDX     #text
        JSR     PUTS
        BRA     *
text    FCC     "Disquette Ostra"
        FCB     0
)", 0x6200, 256);
}

// A cassette program: header, bytes, sum.
Bytes cassette(const std::string &signature, unsigned load, const Bytes &program, int sum_error = 0) {
    Bytes k7(signature.begin(), signature.end());
    // High byte first, as the 6809 stores words. A program of 0x20 bytes for $7000 gives 70 00, 00
    // 20, 70 00: the load address stands both before and after the length.
    for (unsigned w : {load, unsigned(program.size()), load}) {
        k7.push_back(w >> 8);
        k7.push_back(w & 0xFF);
    }
    // The sum is kept modulo 256 and covers the program's bytes alone, not the header. Starting it
    // at `sum_error` shifts only the stored sum, so with 1 the header and the program stay good
    // and the sum is one too high.
    uint8_t sum = sum_error;
    for (uint8_t b : program) {
        k7.push_back(b);
        sum += b;
    }
    k7.push_back(sum);
    return k7;
}

Bytes cassette_program() {
    // 64 bytes are more than the program takes, and the 0xFF tail is cut so that the header's
    // length is the real one. The cut stops at the 0 that ends the text, so no byte of the program
    // is lost.
    Bytes p = assembled(showing("", 0x7000, "Cassette Ostra"), 0x7000, 64);
    while (p.back() == 0xFF) p.pop_back();
    return p;
}

struct MenuCase {
    const char *name;
    // Runs after power-on and before the choice is typed. Null leaves the machine without a
    // medium.
    std::function<void(const std::string &dir)> insert;  // the medium, in a folder of the test's
    // Some cases use é, ' or ( instead of 2, 4 or 5: the same keys of the French digit row without
    // Shift, which the menu has to accept too.
    const char *choice;                                    // typed at the start screen
    const char *shown;                                     // then on screen
    // Called once `shown` has been waited for, with the machine still in that state. Null when the
    // screen says enough.
    std::function<void()> check = nullptr;
};

void put_cartridge(const Bytes &b) {
    for (size_t i = 0; i < b.size(); i++) EXT[i] = b[i];
}

const MenuCase CASES[] = {
    {"boot: no disk", nullptr, "2", "Pas de disquette dans le lecteur 0.\n\nAppuyez sur une touche."},
    {"boot: a check sum error",
     [](const std::string &dir) {
         SapImage img(2);
         img.put_record(0, 1, boot_sector());
         // Flipped after the record was put in, so the check sum stored with it no longer agrees
         // with its bytes.
         img.bytes[SapImage::offset(0, 1) + 10] ^= 0x01;
         img.write(dir + "/d.sap");
         LoadSAP((dir + "/d.sap").c_str(), 0);
     },
     "2", "Erreur de lecture de la disquette."},
    {"boot: no signature",
     [](const std::string &dir) {
         // The image as constructed: its first sector can be read but holds no signature, which
         // has a message of its own, distinct from a read error.
         SapImage(2).write(dir + "/d.sap");
         LoadSAP((dir + "/d.sap").c_str(), 0);
     },
     "é", "Cette disquette n'est pas amorçable."},
    {"boot: a signed boot sector runs and reads a sector",
     [](const std::string &dir) {
         SapImage img(2);
         img.put_record(0, 1, boot_sector());
         img.write(dir + "/d.sap");
         LoadSAP((dir + "/d.sap").c_str(), 0);
     },
     "2", "Démarrage de la disquette...\nDisquette Ostra",
     [] {
         // Address $70FE is cell 0x10FE of RAM bank 1, which is seen from $6000. The boot sector
         // stores the status before it prints its text, so with the text on screen both the status
         // and the buffer are final.
         EXPECT_EQ(RAM[1][0x10FE], 0u);
         // The test changed only track 0 sector 1 of the disk, so a fresh image still has the
         // right contents for track 1 sector 3.
         const Bytes sector = SapImage(2).plain(1, 3);
         EXPECT_TRUE(Bytes(RAM[1] + 0x1100, RAM[1] + 0x1200) == sector);
     }},
    {"cartridge: none", nullptr, "3", "Pas de cartouche."},
    {"cartridge: not signed", [](const std::string &) { put_cartridge({'T', 'O', '8', 0x12, 0x34}); }, "3",
     "Cartouche non reconnue."},
    {"cartridge: signed",
     [](const std::string &) { put_cartridge(assembled(showing(SIGNED, 0, "Cartouche Ostra"), 0, 64)); }, "3",
     "Lancement de la cartouche...\nCartouche Ostra"},
    {"cassette: none", nullptr, "4", "Pas de cassette."},
    {"cassette: not a program of ours",
     [](const std::string &dir) {
         // Same length as the real signature and wrong only in its last letter, so the rest of the
         // header stays in place and all five letters must be compared.
         write_file(dir + "/t.k7", cassette("OSTRO", 0x7000, cassette_program()));
         k7_insert((dir + "/t.k7").c_str());
     },
     "4", "Pas de programme sur la cassette."},
    {"cassette: a wrong sum",
     [](const std::string &dir) {
         write_file(dir + "/t.k7", cassette("OSTRA", 0x7000, cassette_program(), 1));
         k7_insert((dir + "/t.k7").c_str());
     },
     "'", "Erreur de lecture de la cassette."},
    {"cassette: over the firmware's RAM",
     [](const std::string &dir) {
         // Only the addresses in the header change. The bytes are still those assembled for $7000,
         // which does not matter because this program must be refused, not run.
         write_file(dir + "/t.k7", cassette("OSTRA", 0x6180, cassette_program()));
         k7_insert((dir + "/t.k7").c_str());
     },
     "4", "Programme mal placé en mémoire.", [] { EXPECT_EQ(RAM[1][0x1000], 0u) << "nothing loaded"; }},
    {"cassette: in the cartridge space, which is ROM",
     [](const std::string &dir) {
         write_file(dir + "/t.k7", cassette("OSTRA", 0x1000, cassette_program()));
         k7_insert((dir + "/t.k7").c_str());
     },
     "4", "Programme mal placé en mémoire."},
    {"cassette: a program loads and runs",
     [](const std::string &dir) {
         write_file(dir + "/t.k7", cassette("OSTRA", 0x7000, cassette_program()));
         k7_insert((dir + "/t.k7").c_str());
     },
     "4", "Lecture de la cassette...\nCassette Ostra"},
    {"demo: the slot is empty",
     [](const std::string &) { std::fill(ROM[2], ROM[2] + BANK_CELLS, 0xFF); },
     "5", "Aucune démo n'est installée."},
    {"demo: a signed bank 2",
     [](const std::string &) {
         const Bytes b = assembled(showing(SIGNED, 0, "Demo Ostra"), 0, 64);
         for (size_t i = 0; i < b.size(); i++) ROM[2][i] = b[i];
     },
     "(", "Démo\nDemo Ostra"},
};

using FirmwareMedia = FirmwareMachine;

TEST_F(FirmwareMedia, StartScreenEntriesStartTheirMediumOrSaySoAndReturn) {
    for (const MenuCase &c : CASES) {
        SCOPED_TRACE(c.name);
        power_on();
        // Calling an empty std::function would throw, hence the test for cases without a medium.
        if (c.insert) c.insert(temp_dir());
        type(c.choice);
        EXPECT_TRUE(wait_for_text(c.shown)) << screen();
        if (c.check) c.check();
        // Messages that end in a return to the menu ask for a key. Programs that were started loop
        // on their last instruction and never ask, so they skip this.
        if (screen_has("Appuyez sur une touche.")) {
            type(" ");
            EXPECT_TRUE(wait_for_text(" Votre choix ?")) << "back to the start screen";
        }
        // Done after each case, so that a tape does not stay in for the next one.
        k7_eject();
    }
}

// A signed cartridge starts by itself after a cold reset, once the start screen has shown for a
// second; when it returns, the start screen comes back.
TEST_F(FirmwareMedia, SignedCartridgeStartsAtResetAndReturnsToTheMenu) {
    put_cartridge(assembled(SIGNED + R"(
        INCLUDE ostra.inc
        ORG     CARTRUN
        INC     $70FF
        LDX     #0
wait    LEAX    -1,X            ; about 5 frames
        BNE     wait
        RTS
)", 0, 64));
    ColdReset();
    ASSERT_TRUE(run_until([] { return RAM[1][0x10FF] != 0; }, 120));
    EXPECT_EQ(RAM[1][0x10FF], 1u) << "started once";
    EXPECT_FALSE(screen_has("Votre choix ?"));
    EXPECT_TRUE(run_until([this] { return screen_has(" Votre choix ?") && (RAM[1][0x0019] & 0x04); }, 200));
    frames(60);
    EXPECT_EQ(RAM[1][0x10FF], 1u) << "not started again";
}

// DKCO (and DKCONT, the same at $E004) on the request block DK.*: each operation and each
// error, with DK.STA and the carry (kept at $70FE, $70FF), the buffer and the image file.
struct DiskCase {
    const char *name;
    int op, drive, track, sector;
    uint8_t status;
    bool carry;
    unsigned buffer = 0x7100;
    int cartridge_space = 0;  // $E7E6 before the call
    const char *entry = "DKCO";
};

const DiskCase DISK_CASES[] = {
    {"read", 0x02, 0, 1, 3, 0x00, false},
    {"read through DKCONT", 0x02, 0, 1, 3, 0x00, false, 0x7100, 0, "DKCONT"},
    {"read into RAM in the cartridge space", 0x02, 0, 1, 3, 0x00, false, 0x1100, 0x65},
    {"write", 0x08, 0, 1, 4, 0x00, false},
    {"write and verify", 0x88, 0, 1, 6, 0x00, false},
    {"reset: double density", 0x01, 0, 0, 0, 0x44, false},
    {"head to track 0", 0x20, 0, 0, 0, 0x00, false},
    {"head to track 5", 0x40, 0, 5, 0, 0x00, false},
    {"double density", 0x10, 0, 0, 0, 0x00, false},
    {"single density: not served", 0x04, 0, 0, 0, 0x10, true},
    {"an operation that is none", 0x03, 0, 0, 1, 0x10, true},
    {"track 80", 0x02, 0, 80, 1, 0x10, true},
    {"sector 17", 0x08, 0, 0, 17, 0x10, true},
    {"a face with no disk", 0x02, 1, 0, 1, 0x04, true},
    {"drive 4, the RAM disk: not served", 0x02, 4, 0, 1, 0x10, true},
    {"a check sum error", 0x02, 0, 1, 5, 0x08, true},
};

TEST_F(FirmwareMedia, DkcoServesEachOperationAndAnswersEachError) {
    for (const DiskCase &c : DISK_CASES) {
        SCOPED_TRACE(c.name);
        power_on();
        const std::string disk = temp_dir() + "/d.sap";
        SapImage img(2);
        img.bytes[SapImage::offset(1, 5) + 20] ^= 0x40;
        img.write(disk);
        LoadSAP(disk.c_str(), 0);
        char source[640];
        std::snprintf(source, sizeof source, R"(
        INCLUDE ostra.inc
        ORG     $7000
        LDA     #$%02X
        STA     $E7E6
        LDA     #$%02X
        STA     DK.OPC
        LDA     #%d
        STA     DK.DRV
        LDD     #%d
        STD     DK.TRK
        LDA     #%d
        STA     DK.SEC
        LDX     #$%04X
        STX     DK.BUF
        JSR     %s
        TFR     CC,A
        STA     $70FF
        LDA     DK.STA
        STA     $70FE
        BRA     *
)", c.cartridge_space, c.op, c.drive, c.track, c.sector, c.buffer, c.entry);
        load_program(source);
        cell *buffer_cells = c.cartridge_space ? RAM[5] + 0x3100 : RAM[1] + 0x1100;
        Bytes buffer(256);
        for (int i = 0; i < 256; i++) buffer[i] = buffer_cells[i] = uint8_t(i * 5 + 1);
        RAM[1][0x10FE] = 0xEE;
        start_at(0x7000);
        frames(3);
        EXPECT_EQ(RAM[1][0x10FE], c.status);
        EXPECT_EQ(RAM[1][0x10FF] & 1, c.carry ? 1u : 0u) << "carry";
        const Bytes in_memory(buffer_cells, buffer_cells + 256);
        const bool read = c.op == 0x02 && !c.carry, written = (c.op & 0x7F) == 0x08 && !c.carry;
        if (read) {
            EXPECT_TRUE(in_memory == img.plain(c.track, c.sector));
        } else {
            EXPECT_TRUE(in_memory == buffer) << "the buffer is untouched";
        }
        SapImage expected = img;
        if (written) expected.put_record(c.track, c.sector, buffer);
        EXPECT_TRUE(read_file(disk) == expected.bytes);
        if (c.op == 0x40) {
            EXPECT_EQ(RAM[1][0x0052], 5u) << "TRACK0";
        }
    }
}

// Format (DK.OPC 0, and DKFMT): every sector of the face written with $E5 from DK.BUF.
TEST_F(FirmwareMedia, FormatWritesEverySectorBlank) {
    const std::string disk = temp_dir() + "/d.sap";
    SapImage img(80);
    img.write(disk);
    LoadSAP(disk.c_str(), 0);
    load_program(R"(
        INCLUDE ostra.inc
        ORG     $7000
        CLR     DK.OPC
        CLR     DK.DRV
        LDX     #$7100
        STX     DK.BUF
        JSR     DKCO
        TFR     CC,A
        STA     $70FF
        LDA     #$AA
        STA     $70FE
        BRA     *
)");
    start_at(0x7000);
    ASSERT_TRUE(run_until([] { return RAM[1][0x10FE] == 0xAA; }, 200));
    EXPECT_EQ(RAM[1][0x10FF] & 1, 0u);
    SapImage formatted = SapImage::formatted(80);
    const Bytes file = read_file(disk);
    ASSERT_EQ(file.size(), formatted.bytes.size());
    EXPECT_TRUE(std::equal(file.begin() + SapImage::HEADER, file.end(), formatted.bytes.begin() + SapImage::HEADER))
        << "every record blank";
    EXPECT_TRUE(std::all_of(RAM[1] + 0x1100, RAM[1] + 0x1200, [](cell c) { return c == 0xE5; }));
}

}  // namespace
}  // namespace ostra::test
