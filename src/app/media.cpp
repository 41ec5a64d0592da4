// Media from the command line and the menus: disk images into the drive faces, a K7 image into
// the cassette reader, a MEMO7 or cartridge ROM image into the cartridge port; each checked as
// its kind asks before it goes in.
#include "app/media.h"

#include <sys/stat.h>

#include <cerrno>

#include <algorithm>
#include <cctype>

#include "app/file_checks.h"
#include "app/settings.h"
#include "base/host_file.h"
#include "hw/cartridge.h"
#include "hw/cassette.h"
#include "hw/disk.h"
#include "hw/disk_image.h"
#include "sap/dos.h"

namespace ostra {

namespace {

bool fail(std::string &why, const std::string &reason) {
    why = reason;
    return false;
}

long size_of(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// A disk image of two faces takes the drive after it too.
bool two_faces(const std::string &path) {
    const DiskFormat *f = disk_format_of(path);
    DiskLayout l;
    return f && f->layout(size_of(path), l) && l.faces == 2;
}

// French numbers: "1 310 720".
std::string french_number(long n) {
    std::string digits = std::to_string(n), s;
    for (size_t i = 0; i < digits.size(); i++) {
        if (i && (digits.size() - i) % 3 == 0) s += ' ';
        s += digits[i];
    }
    return s;
}

// Why a file that cannot be read is refused, in French.
std::string unreadable_fr(const std::string &path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return errno == ENOENT ? "fichier introuvable" : "fichier inaccessible";
    if (S_ISDIR(st.st_mode)) return "c'est un dossier";
    if (!S_ISREG(st.st_mode)) return "ce n'est pas un fichier ordinaire";
    return "le fichier ne peut pas être lu";
}

struct Refusal {
    std::string en, fr;
};

bool refused(Refusal &r, const std::string &en, const std::string &fr) {
    r = {en, fr};
    return false;
}

bool disk_ok(const std::string &path, long size, Refusal &r) {
    const DiskFormat *format = disk_format_of(path);
    if (!format)
        return refused(r, "not a disk image by its name (" + disk_extensions() + ")",
                       "ce n'est pas une image de disquette (.sap, .fd ou .sd)");
    DiskLayout layout;
    std::string why;
    if (disk_file_layout(path, *format, layout, why)) return true;
    if (!format->layout(size, layout))
        return refused(r, why, french_number(size) + " octets : aucune des tailles d'une image " + format->name() +
                                   ", " + format->sizes_fr());
    return refused(r, why, std::string("ce n'est pas une image ") + format->name() + " valide");
}

bool cartridge_ok(const std::string &path, long size, Refusal &r) {
    const bool rom = lower_extension(path) == "rom";
    const long most = rom ? CARTRIDGE_LARGEST : MEMO7_LARGEST;
    if (size <= most) return true;
    return refused(r,
                   std::to_string(size) + " bytes is more than " + (rom ? "a cartridge ROM image" : "a MEMO7 image") +
                       " holds (" + std::to_string(most) + " bytes at most)",
                   french_number(size) + " octets : plus que n'en contient " +
                       (rom ? "une cartouche .rom (" : "une cartouche Mémo 7 (") + french_number(most) +
                       " au plus)");
}

}  // namespace

bool sort_media(Settings &s, std::string &why) {
    for (const std::string &path : s.media) {
        const std::string e = lower_extension(path);
        std::string *slot = nullptr;
        if (disk_format_of(path)) {
            if (s.disk0.empty()) slot = &s.disk0;
            else if (s.disk1.empty() && !two_faces(s.disk0)) slot = &s.disk1;
            else if (s.disk2.empty() && two_faces(s.disk0)) slot = &s.disk2;
            if (!slot) return fail(why, path + ": drives 0 and 1 are taken (--disk2, --disk3 name the others)");
        } else if (e == "k7" || e == "m7" || e == "rom") {
            slot = e == "k7" ? &s.k7 : &s.m7;
            if (!slot->empty()) return fail(why, path + ": a " + (e == "k7" ? "cassette" : "cartridge") +
                                                     " image is already named (" + *slot + ")");
        } else {
            return fail(why, path + ": unknown kind of medium (.sap, .fd, .sd, .k7, .m7 or .rom)");
        }
        *slot = path;
    }
    return true;
}

bool check_medium(const std::string &path, MediumKind kind, std::string &error, std::string *french) {
    Refusal r;
    std::string why;
    const long size = size_of(path);
    const bool ok = (input_path_ok(path, why) || refused(r, why, unreadable_fr(path))) &&
                    (size > 0 || refused(r, "is empty", "le fichier est vide")) &&
                    (kind != MediumKind::disk || disk_ok(path, size, r)) &&
                    (kind != MediumKind::cartridge || cartridge_ok(path, size, r));
    if (ok) return true;
    error = path + ": " + r.en;
    if (french) *french = r.fr;
    return false;
}

bool check_media(const Settings &s, std::string &error, std::string *french) {
    for (int d = 0; d < 4; d++)
        if (!s.disk(d).empty() && !check_medium(s.disk(d), MediumKind::disk, error, french)) return false;
    if (!s.k7.empty() && !check_medium(s.k7, MediumKind::cassette, error, french)) return false;
    if (!s.m7.empty() && !check_medium(s.m7, MediumKind::cartridge, error, french)) return false;
    return true;
}

void insert_media(const Settings &s) {
    for (int d = 0; d < 4; d++) {
        if (s.disk(d).empty()) continue;
        if (d == 0) DirectThomDisk(0);
        LoadSAP(s.disk(d), d);
    }
    if (!s.k7.empty()) k7_insert(s.k7.c_str());
    if (!s.m7.empty()) load_cartridge(s.m7.c_str());
}

bool insert_new_disk(const std::string &path, int drive, std::string &why) {
    if (drive < 0 || drive > 3) return fail(why, "no drive face " + std::to_string(drive));
    const DiskFormat *format = disk_format_of(path);
    if (!format) return fail(why, "not a disk image by its name (" + disk_extensions() + ")");
    if (!replace_file(path, dos::blank_image(*format).bytes, false, why)) return false;
    if (drive == 0) DirectThomDisk(0);
    FileRefusal refusal;
    if (LoadSAP(path, drive, &refusal)) return true;
    why = refusal_text(refusal);  // made, then taken away or replaced on the host at once
    return false;
}

}  // namespace ostra
