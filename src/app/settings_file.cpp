// The settings file: "key = value" lines that Allegro's configuration functions read and
// write, each key an option of the command line's table and read as that option reads its
// value. Allegro writes a configuration file itself when it is flushed, so the file is
// written as a temporary file beside it, read back, then renamed over it.
#include "app/settings_file.h"

#include <allegro.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/host_file.h"

namespace ostra {

namespace fs = std::filesystem;

namespace {

Settings kept;  // the kept settings as the file holds them (or will, once written)

bool fail(std::string &why, const std::string &reason) {
    why = reason;
    return false;
}

// Allegro's configuration state is its own as well (its drivers read allegro.cfg through it):
// a file is used for as long as this object lives, then Allegro's is put back.
class ConfigFile {
  public:
    explicit ConfigFile(const std::string &path) {
        push_config_state();
        set_config_file(path.c_str());
    }
    ~ConfigFile() { pop_config_state(); }
    ConfigFile(const ConfigFile &) = delete;
    ConfigFile &operator=(const ConfigFile &) = delete;

    std::vector<std::string> names(bool sections) const {
        const char **list = nullptr;
        const int n = sections ? list_config_sections(&list) : list_config_entries(nullptr, &list);
        std::vector<std::string> out(list, list + std::max(n, 0));
        if (list) free_config_entries(&list);
        return out;
    }
    std::string value(const std::string &key) const { return get_config_string(nullptr, key.c_str(), ""); }
    void set(const std::string &key, const std::string &value) {
        set_config_string(nullptr, key.c_str(), value.c_str());
    }
    void flush() { flush_config_file(); }
};

// The file as Allegro reads it, into s: every key a kept setting, every value one its option
// takes, and no [section].
bool parse_file(const std::string &path, Settings &s, std::string &why) {
    ConfigFile file(path);
    const std::vector<std::string> sections = file.names(true);
    if (!sections.empty()) return fail(why, sections.front() + ": the settings have no sections");
    for (const std::string &key : file.names(false)) {
        const std::string value = file.value(key);
        std::string reason;
        if (!set_kept_value(s, key, value, reason)) return fail(why, key + " = " + value + ": " + reason);
    }
    return true;
}

// The file read back holds every value as it was meant.
bool holds(const std::string &path, const Settings &s) {
    ConfigFile file(path);
    for (const auto &[key, value] : kept_values(s))
        if (file.value(key) != value) return false;
    return true;
}

bool synced(const std::string &path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    return ok;
}

// Every setting the command line did not give comes from the file's.
void take_kept(const Settings &from, Settings &run) {
    for (const auto &[key, value] : kept_values(from)) {
        std::string ignored;
        if (!run.given.count(key)) set_kept_value(run, key, value, ignored);
    }
}

}  // namespace

std::string settings_file_path() {
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    const char *home = std::getenv("HOME");
    fs::path folder;
    if (xdg && *xdg == '/') {
        folder = xdg;  // a relative XDG_CONFIG_HOME is to be ignored
    } else if (home && *home) {
        folder = fs::path(home) / ".config";
    } else {
        return "";
    }
    return (folder / "ostra" / "ostra.cfg").string();
}

bool read_settings_file(const std::string &path, Settings &s, std::string &why) {
    std::error_code ec;
    if (path.empty() || fs::symlink_status(path, ec).type() == fs::file_type::not_found) return true;  // defaults
    errno = 0;
    FileRefusal refusal;
    std::FILE *f = open_for_reading(path.c_str(), &refusal);
    if (!f) {
        const std::string reason = refusal == FileRefusal::cannot_open && errno ? std::strerror(errno)
                                                                                : refusal_text(refusal);
        return fail(why, path + ": " + reason);
    }
    std::fclose(f);
    Settings read = s;
    if (!parse_file(path, read, why)) return fail(why, path + ": " + why);
    s = read;
    return true;
}

bool write_settings_file(const std::string &path, const Settings &s, std::string &why) {
    if (path.empty()) return fail(why, "no folder for the settings file (neither XDG_CONFIG_HOME nor HOME is set)");
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail(why, folder.string() + ": " + ec.message());
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return fail(why, folder.string() + ": " + std::strerror(errno));
    close(fd);
    {
        // Allegro puts each new key first: set from the last, the file reads in the table's order.
        const auto values = kept_values(s);
        ConfigFile file(temporary);
        for (auto v = values.rbegin(); v != values.rend(); ++v) file.set(v->first, v->second);
        file.flush();
    }
    // Allegro says nothing of a write that failed: what reached the disk is read back.
    bool ok = holds(temporary, s) && synced(temporary);
    if (!ok) why = path + ": the settings could not be written in full";
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        why = path + ": " + std::strerror(errno);
    }
    if (!ok) unlink(temporary.c_str());
    return ok;
}

void load_kept_settings() {
    std::string why;
    kept = Settings();
    if (!read_settings_file(settings_file_path(), kept, why)) {
        std::fprintf(stderr, "ostra: %s (the settings file is ignored)\n", why.c_str());
        kept = Settings();
    }
    take_kept(kept, settings);
}

bool keep_settings(std::initializer_list<SettingField> fields) {
    for (const SettingField &field : fields)
        std::visit([](auto f) { kept.*f = settings.*f; }, field);
    std::string why;
    if (write_settings_file(settings_file_path(), kept, why)) return true;
    std::fprintf(stderr, "ostra: cannot keep the settings: %s\n", why.c_str());
    return false;
}

}  // namespace ostra
