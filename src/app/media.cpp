// Media from the command line: SAP images into the drive faces, a K7 image into the cassette
// reader, a MEMO7 image into the cartridge bank.
#include "app/media.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "app/file_checks.h"
#include "app/settings.h"
#include "hw/cartridge.h"
#include "hw/cassette.h"
#include "hw/disk.h"
#include "hw/sap_image.h"

namespace ostra {

namespace {

bool fail(std::string &why, const std::string &reason) {
    why = reason;
    return false;
}

std::string extension_of(const std::string &path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string e = path.substr(dot + 1);
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
    return e;
}

long size_of(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

}  // namespace

bool check_medium(MediumKind kind, const std::string &path, std::string &error) {
    std::string why;
    const bool ok = input_path_ok(path, why) && (size_of(path) > 0 || fail(why, "is empty")) &&
                    (kind != MediumKind::disk || sap_file_ok(path, why));
    if (!ok) error = path + ": " + why;
    return ok;
}

bool sort_media(Settings &s, std::string &why) {
    for (const std::string &path : s.media) {
        const std::string e = extension_of(path);
        std::string *slot = nullptr;
        if (e == "sap") {
            slot = s.disk0.empty() ? &s.disk0 : s.disk1.empty() ? &s.disk1 : nullptr;
            if (!slot) return fail(why, path + ": drives 0 and 1 are taken (--disk2, --disk3 name the others)");
        } else if (e == "k7" || e == "m7") {
            slot = e == "k7" ? &s.k7 : &s.m7;
            if (!slot->empty()) return fail(why, path + ": a ." + e + " image is already named (" + *slot + ")");
        } else {
            return fail(why, path + ": unknown kind of medium (.sap, .k7 or .m7)");
        }
        *slot = path;
    }
    return true;
}

bool check_media(const Settings &s, std::string &error) {
    for (int d = 0; d < 4; d++)
        if (!s.disk(d).empty() && !check_medium(MediumKind::disk, s.disk(d), error)) return false;
    if (!s.k7.empty() && !check_medium(MediumKind::cassette, s.k7, error)) return false;
    if (!s.m7.empty() && !check_medium(MediumKind::cartridge, s.m7, error)) return false;
    return true;
}

void insert_media(const Settings &s) {
    for (int d = 0; d < 4; d++) {
        if (s.disk(d).empty()) continue;
        if (d == 0) DirectThomDisk(0);
        LoadSAP(s.disk(d).c_str(), d);
    }
    if (!s.k7.empty()) k7_insert(s.k7.c_str());
    if (!s.m7.empty()) load_memo7(s.m7.c_str());
}

}  // namespace ostra
