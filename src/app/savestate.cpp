// The state file: a header (magic, format version, length), the machine's sections each with
// its name and length, and a CRC-32 of everything before it. A file is read and checked whole
// before the machine is touched.
#include "app/savestate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/captures.h"
#include "app/file_checks.h"
#include "app/media.h"
#include "base/host_file.h"
#include "core/machine_state.h"
#include "core/state_codec.h"

namespace ostra {

namespace {

constexpr char MAGIC[8] = {'O', 'S', 'T', 'R', 'A', 'S', 'A', 'V'};
constexpr size_t HEADER = 16;   // magic, version, length
constexpr size_t TRAILER = 4;   // CRC-32
constexpr size_t SECTION_HEADER = 8;  // name, length
constexpr size_t LARGEST_FILE = 16 << 20;  // far more than a state: anything larger is not one

uint32_t le32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

void put_le32(std::vector<uint8_t> &out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) out[at + i] = (v >> (8 * i)) & 0xFF;
}

uint32_t checksum(const uint8_t *p, size_t n) {
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), p, static_cast<uInt>(n)));
}

// A section name as text: printable characters as they are, others as \xNN.
std::string shown(const uint8_t *name) {
    std::string s;
    for (int i = 0; i < 4; i++) {
        char esc[8];
        if (name[i] >= 0x20 && name[i] < 0x7F) {
            s += char(name[i]);
        } else {
            std::snprintf(esc, sizeof esc, "\\x%02X", name[i]);
            s += esc;
        }
    }
    return "'" + s + "'";
}

bool fail(std::string &why, const std::string &reason) {
    why = reason;
    return false;
}

// The header, length and checksum of a whole file; the sections' bytes are [HEADER, end).
bool check_frame(const std::vector<uint8_t> &bytes, size_t &end, uint32_t &version, std::string &why) {
    const size_t n = bytes.size();
    const size_t magic = std::min(n, sizeof MAGIC);
    if (magic && std::memcmp(bytes.data(), MAGIC, magic) != 0) return fail(why, "not an Ostra state file");
    if (n < HEADER + TRAILER) return fail(why, "truncated: " + std::to_string(n) + " bytes");
    version = le32(&bytes[8]);
    if (version < OLDEST_STATE_VERSION || version > STATE_FORMAT_VERSION)
        return fail(why, "format version " + std::to_string(version) + ", this Ostra reads versions " +
                             std::to_string(OLDEST_STATE_VERSION) +
                             (STATE_FORMAT_VERSION == OLDEST_STATE_VERSION + 1 ? " and " : " to ") +
                             std::to_string(STATE_FORMAT_VERSION));
    const size_t length = le32(&bytes[12]);
    if (n < length) return fail(why, "truncated: " + std::to_string(n) + " of " + std::to_string(length) + " bytes");
    if (n > length || length < HEADER + TRAILER)
        return fail(why, "corrupt: " + std::to_string(n) + " bytes where its header says " + std::to_string(length));
    end = length - TRAILER;
    if (checksum(bytes.data(), end) != le32(&bytes[end])) return fail(why, "corrupt: the checksum does not match");
    return true;
}

bool decode(const std::vector<uint8_t> &bytes, MachineState &s, std::string &why) {
    size_t end = 0;
    uint32_t version = 0;
    if (!check_frame(bytes, end, version, why)) return false;
    std::vector<std::string> seen;
    for (size_t p = HEADER; p < end;) {
        if (end - p < SECTION_HEADER) return fail(why, "corrupt: a section header is cut short");
        const uint8_t *name = &bytes[p];
        const size_t length = le32(&bytes[p + 4]);
        p += SECTION_HEADER;
        if (length > end - p) return fail(why, "corrupt: section " + shown(name) + " runs past the end");
        bool known = false;
        visit_sections(s, [&](const char *section, auto &part) {
            if (known || std::memcmp(section, name, 4) != 0 || !version_holds_section(version, section)) return;
            known = true;
            StateReader r(&bytes[p], &bytes[p] + length);
            r.get(section, part);
            if (!r.ok()) fail(why, "section " + shown(name) + ": " + r.why());
            else if (!r.at_end()) fail(why, "section " + shown(name) + " is longer than this version's");
        });
        if (!known) return fail(why, "unknown section " + shown(name));
        if (!why.empty()) return false;
        const std::string key(reinterpret_cast<const char *>(name), 4);
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            return fail(why, "corrupt: section " + shown(name) + " appears twice");
        seen.push_back(key);
        p += length;
    }
    visit_sections(s, [&](const char *section, auto &) {
        if (why.empty() && version_holds_section(version, section) &&
            std::find(seen.begin(), seen.end(), section) == seen.end())
            fail(why, "section " + shown(reinterpret_cast<const uint8_t *>(section)) + " is missing");
    });
    if (why.empty()) complete_older_state(s, version);
    return why.empty() && machine_state_in_range(s, why);
}

bool read_whole(const std::string &path, std::vector<uint8_t> &bytes, std::string &why) {
    if (!input_path_ok(path, why)) return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > LARGEST_FILE) return fail(why, "too large to be a state file");
    return read_whole_file(path, bytes, why);
}

// A save replaces nothing but a state: a file that exists must be a regular file that can be
// written and starts like a state file (someone else's file is never replaced). It is looked
// at by stat first, so that a pipe or a device is never opened.
bool replaceable(const std::string &path, std::string &why) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return errno == ENOENT || fail(why, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail(why, "is a folder");
    if (!S_ISREG(st.st_mode)) return fail(why, "is not a regular file");
    if (write_protected(path.c_str())) return fail(why, "is read-only");
    if (st.st_size == 0) return true;
    const int fd = open_regular(path.c_str(), O_RDONLY);
    if (fd < 0) return fail(why, "cannot be read: not replaced");
    char head[sizeof MAGIC] = {};
    const ssize_t n = read(fd, head, sizeof head);
    close(fd);
    if (n == sizeof head && std::memcmp(head, MAGIC, sizeof MAGIC) == 0) return true;
    return fail(why, "is not a state file: not replaced");
}

// Each medium the state names passes the command line's check for its slot, or is left out
// with the reason: a drive or the cassette reader then stays empty; the cartridge's contents
// come with the state, only its file's name is dropped.
void check_state_media(MediaSlots &m, std::vector<std::string> &problems) {
    auto check = [&problems](std::string &path, MediumKind kind, const std::string &left_out) {
        std::string error;
        if (path.empty() || check_medium(path, kind, error)) return;
        problems.push_back(left_out + error);
        path.clear();
    };
    for (int d = 0; d < 4; d++) check(m.disk[d], MediumKind::disk, "drive " + std::to_string(d) + " left empty: ");
    check(m.k7, MediumKind::cassette, "cassette reader left empty: ");
    check(m.m7, MediumKind::cartridge, "cartridge restored from the state alone: ");
}

}  // namespace

std::vector<uint8_t> encode_state() {
    auto s = std::make_unique<MachineState>();
    capture_machine(*s);
    std::vector<uint8_t> out(MAGIC, MAGIC + sizeof MAGIC);
    out.resize(HEADER);
    put_le32(out, 8, STATE_FORMAT_VERSION);
    visit_sections(*s, [&out](const char *name, auto &part) {
        out.insert(out.end(), name, name + 4);
        const size_t at = out.size();
        out.resize(at + 4);
        StateWriter(out).put(part);
        put_le32(out, at, static_cast<uint32_t>(out.size() - at - 4));
    });
    put_le32(out, 12, static_cast<uint32_t>(out.size() + TRAILER));
    const uint32_t crc = checksum(out.data(), out.size());
    out.resize(out.size() + TRAILER);
    put_le32(out, out.size() - TRAILER, crc);
    return out;
}

bool restore_state(const std::vector<uint8_t> &bytes, std::string &why, std::vector<std::string> &problems) {
    auto s = std::make_unique<MachineState>();
    if (!decode(bytes, *s, why)) return false;
    RomIdentity here;
    rom_identity(here);
    for (int i = 0; i < ROM_IMAGES; i++)
        if (std::memcmp(here.sha256[i], s->roms.sha256[i], SHA256_BYTES) != 0)
            return fail(why, std::string("made with other ROM images (") + rom_images[i].file + " differs)");
    check_state_media(s->media, problems);
    apply_machine(*s, problems);
    return true;
}

// Its media section alone, which needs no bank of the running machine (the page table does).
bool read_state_media(const std::string &path, MediaSlots &media) {
    std::vector<uint8_t> bytes;
    std::string why;
    size_t end = 0;
    uint32_t version = 0;
    if (!read_whole(path, bytes, why) || !check_frame(bytes, end, version, why)) return false;
    for (size_t p = HEADER; end - p >= SECTION_HEADER;) {
        const size_t length = le32(&bytes[p + 4]);
        if (length > end - p - SECTION_HEADER) return false;
        if (std::memcmp(&bytes[p], "MEDI", 4) == 0) {
            StateReader r(&bytes[p + SECTION_HEADER], &bytes[p + SECTION_HEADER] + length);
            r.get("MEDI", media);
            return r.ok();
        }
        p += SECTION_HEADER + length;
    }
    return false;
}

std::string restored_media() {
    const MediaSlots m = media_in_slots();
    std::string line;
    auto add = [&line](const std::string &what) { line += (line.empty() ? "" : ", ") + what; };
    for (int d = 0; d < 4; d++)
        if (!m.disk[d].empty()) add("drive " + std::to_string(d) + " " + m.disk[d]);
    if (!m.k7.empty()) add("cassette " + m.k7);
    if (!m.m7.empty()) add("cartridge " + m.m7);
    return line.empty() ? "no media" : line;
}

bool save_state_file(const std::string &path, std::string &error) {
    std::string why;
    const bool saved = replaceable(path, why) && output_path_ok(path, why) &&
                       replace_file(path, encode_state(), true, why);
    if (!saved) error = path + ": " + why;
    return saved;
}

bool load_state_file(const std::string &path, std::string &error, std::vector<std::string> &problems) {
    std::vector<uint8_t> bytes;
    std::string why;
    const bool loaded = read_whole(path, bytes, why) && restore_state(bytes, why, problems);
    if (!loaded) error = path + ": " + why;
    return loaded;
}

bool save_state_and_tell(const std::string &path) {
    std::string error;
    if (save_state_file(path, error)) return true;
    std::fprintf(stderr, "ostra: cannot save the state: %s\n", error.c_str());
    mark_run_failed();
    return false;
}

bool load_state_and_tell(const std::string &path) {
    std::string error;
    std::vector<std::string> problems;
    const bool loaded = load_state_file(path, error, problems);
    if (!loaded) {
        std::fprintf(stderr, "ostra: cannot load the state: %s\n", error.c_str());
        mark_run_failed();
    }
    for (const std::string &p : problems) std::fprintf(stderr, "ostra: %s: %s\n", path.c_str(), p.c_str());
    if (loaded) std::printf("ostra: %s restored: %s\n", path.c_str(), restored_media().c_str());
    std::fflush(stdout);
    return loaded;
}

std::string quick_slot_path() {
    const char *config = std::getenv("XDG_CONFIG_HOME");
    const char *home = std::getenv("HOME");
    std::string folder;
    if (config && *config) {
        folder = std::string(config) + "/ostra";
    } else if (home && *home) {
        folder = std::string(home) + "/.config/ostra";
    } else {
        return "quick.state";
    }
    return folder + "/quick.state";
}

}  // namespace ostra
