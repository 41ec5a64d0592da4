// Motorola S-records: "S1", the byte count, a 16-bit address, the data and a checksum (the
// ones' complement of the low byte of the sum of count, address and data bytes).
#include <cstdio>

#include "asm/assembler.h"

namespace ostra::asm6809 {

namespace {

constexpr size_t RECORD_BYTES = 32;

void record(std::string &out, char type, unsigned address, const std::vector<uint8_t> &data) {
    const unsigned count = static_cast<unsigned>(data.size()) + 3;
    unsigned sum = count + (address >> 8) + (address & 0xFF);
    char buf[16];
    std::snprintf(buf, sizeof buf, "S%c%02X%04X", type, count, address);
    out += buf;
    for (uint8_t b : data) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        out += buf;
        sum += b;
    }
    std::snprintf(buf, sizeof buf, "%02X\n", ~sum & 0xFF);
    out += buf;
}

}  // namespace

std::string s_records(const Result &r) {
    std::string out;
    std::vector<uint8_t> data;
    unsigned start = 0;
    for (const auto &[address, byte] : r.bytes) {
        if (!data.empty() && (address != start + data.size() || data.size() == RECORD_BYTES)) {
            record(out, '1', start, data);
            data.clear();
        }
        if (data.empty()) start = address;
        data.push_back(byte);
    }
    if (!data.empty()) record(out, '1', start, data);
    record(out, '9', r.entry.value_or(0), {});
    return out;
}

}  // namespace ostra::asm6809
