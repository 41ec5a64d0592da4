// A SAP floppy image built byte by byte from the format, for the disk tests: a 66-byte header,
// then one 262-byte record per sector (format, protection, track, sector, 256 data bytes
// exclusive-ored with 0xB3, CRC-16 high byte first). A fixture image has a header of its own
// and different bytes in every sector; a formatted one is what a blank disk holds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "machine.h"

namespace ostra::test {

// CRC-16 with the reversed polynomial 0x8408 from 0xFFFF, one bit at a time.
inline uint16_t crc16_bitwise(const std::vector<uint8_t> &bytes) {
    uint16_t r = 0xFFFF;
    for (uint8_t b : bytes) {
        r ^= b;
        for (int k = 0; k < 8; k++) r = (r & 1) ? (r >> 1) ^ 0x8408 : r >> 1;
    }
    return r;
}

// The plain byte i of a fixture sector: differs from track to track and sector to sector.
inline uint8_t sector_byte(int track, int sector, int i) {
    return static_cast<uint8_t>(track * 31 + sector * 17 + i * 7 + (i >> 5));
}

struct SapImage {
    static constexpr long HEADER = 66, RECORD = 262;
    std::vector<uint8_t> bytes;

    static long offset(int track, int sector) { return HEADER + RECORD * (track * 16 + sector - 1); }

    explicit SapImage(int tracks) : bytes(HEADER + RECORD * 16 * tracks) {
        for (long i = 0; i < HEADER; i++) bytes[i] = static_cast<uint8_t>(0xA0 + i);
        for (int t = 0; t < tracks; t++)
            for (int s = 1; s <= 16; s++) {
                std::vector<uint8_t> plain(256);
                for (int i = 0; i < 256; i++) plain[i] = sector_byte(t, s, i);
                put_record(t, s, plain);
            }
    }

    // The format's header (version 1, then its signature text) over 0xE5 in every sector,
    // the content of a freshly formatted Thomson disk.
    static SapImage formatted(int tracks) {
        SapImage img(0);
        const std::string header = "\x01SYSTEME D'ARCHIVAGE PUKALL S.A.P. (c) Alexandre PUKALL Avril 1998";
        img.bytes.assign(header.begin(), header.end());
        img.bytes.resize(HEADER + RECORD * 16 * tracks);
        for (int t = 0; t < tracks; t++)
            for (int s = 1; s <= 16; s++) img.put_record(t, s, std::vector<uint8_t>(256, 0xE5));
        return img;
    }

    // Writes a well-formed record with the given plain data at its place.
    void put_record(int track, int sector, const std::vector<uint8_t> &plain, int stored_track = -1) {
        const uint8_t piste = stored_track < 0 ? track : stored_track;
        std::vector<uint8_t> covered = {0, 0, piste, static_cast<uint8_t>(sector)};
        covered.insert(covered.end(), plain.begin(), plain.end());
        const uint16_t c = crc16_bitwise(covered);
        uint8_t *r = &bytes[offset(track, sector)];
        r[0] = 0;
        r[1] = 0;
        r[2] = piste;
        r[3] = sector;
        for (int i = 0; i < 256; i++) r[4 + i] = plain[i] ^ 0xB3;
        r[260] = c >> 8;
        r[261] = c & 0xFF;
    }

    std::vector<uint8_t> plain(int track, int sector) const {
        std::vector<uint8_t> p(256);
        for (int i = 0; i < 256; i++) p[i] = bytes[offset(track, sector) + 4 + i] ^ 0xB3;
        return p;
    }

    void write(const std::string &path) const {
        write_file(path, bytes);
    }
};

}  // namespace ostra::test
