// The settings file: "key = value" lines that Allegro's configuration functions read, each
// key an option of the command line's table and read as that option reads its value. The file
// is the user's: a write changes only the lines of the settings the user changed, in place,
// keeps every other line as it is (comments, unknown keys, a value this version refuses), and
// replaces the file through a temporary of its own beside it.
#include "app/settings_file.h"

#include <allegro.h>
#include <fcntl.h>
#include <sys/file.h>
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

// The key of a line as Allegro reads it (up to a blank or '='), or "" for a blank line, a
// comment or a [section].
std::string key_of_line(const std::string &line) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#' || line[start] == '[') return "";
    return line.substr(start, line.find_first_of(" \t=\r", start) - start);
}

bool is_section(const std::string &line) {
    const size_t start = line.find_first_not_of(" \t");
    return start != std::string::npos && line[start] == '[';
}

// Holds the folder of the settings file locked for as long as it lives, so that two programs
// changing settings at once each read the other's lines before writing their own.
class FolderLock {
  public:
    explicit FolderLock(const std::string &folder) : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0) flock(fd_, LOCK_EX);
    }
    ~FolderLock() {
        if (fd_ >= 0) close(fd_);  // the lock goes with the descriptor
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

  private:
    int fd_;
};

// The text of a settings file with each key's line set to its value (every line of that key
// before the first [section]); a key without a line gets one at the end of those lines. Every
// other line stays as it is.
std::string edit_settings_text(const std::string &text, const std::vector<std::pair<std::string, std::string>> &values) {
    std::vector<std::string> lines;
    for (size_t p = 0; p < text.size();) {
        const size_t end = text.find('\n', p);
        lines.push_back(text.substr(p, end == std::string::npos ? std::string::npos : end + 1 - p));
        p = end == std::string::npos ? text.size() : end + 1;
    }
    // The settings are Allegro's global section: the lines before the first [section].
    size_t global_end = 0;
    while (global_end < lines.size() && !is_section(lines[global_end])) global_end++;
    std::string added;
    for (const auto &[key, value] : values) {
        bool found = false;
        for (size_t i = 0; i < global_end; i++) {
            if (key_of_line(lines[i]) != key) continue;
            lines[i] = key + " = " + value + "\n";
            found = true;
        }
        if (!found) added += key + " = " + value + "\n";
    }
    if (!added.empty()) {
        if (global_end > 0 && lines[global_end - 1].back() != '\n') lines[global_end - 1] += "\n";
        lines.insert(lines.begin() + static_cast<long>(global_end), added);
    }
    std::string out;
    for (const std::string &l : lines) out += l;
    return out;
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

bool write_settings_file(const std::string &path, const std::vector<std::pair<std::string, std::string>> &values,
                         std::string &why) {
    if (values.empty()) return true;
    if (path.empty()) return fail(why, "no folder for the settings file (neither XDG_CONFIG_HOME nor HOME is set)");
    for (const auto &value : values)
        if (value.second.find_first_of("\r\n") != std::string::npos)
            return fail(why, path + ": " + value.first + " holds a line break");
    const std::string target = followed_path(path);
    const fs::path folder = fs::path(target).parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail(why, folder.string() + ": " + ec.message());
    const FolderLock lock(folder.empty() ? "." : folder.string());
    std::vector<unsigned char> bytes;
    std::string reason;
    if (fs::exists(fs::symlink_status(target, ec)) && !read_whole_file(target, bytes, reason))
        return fail(why, path + ": " + reason);  // its lines cannot be kept: it is left alone
    const std::string text(bytes.begin(), bytes.end());
    const std::string edited = edit_settings_text(text, values);
    if (edited == text && !bytes.empty()) return true;  // the file says so already
    if (!replace_file(path, std::vector<unsigned char>(edited.begin(), edited.end()), true, reason))
        return fail(why, path + ": " + reason);
    return true;
}

void load_kept_settings() {
    std::string why;
    Settings kept;
    if (!read_settings_file(settings_file_path(), kept, why)) {
        std::fprintf(stderr, "ostra: %s (the settings file is ignored)\n", why.c_str());
        kept = Settings();
    }
    take_kept(kept, settings);
}

bool keep_settings(const std::vector<SettingField> &fields) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto &[key, value] : kept_values(settings)) {
        for (const SettingField &field : fields)
            if (key == setting_key(field)) values.emplace_back(key, value);
    }
    std::string why;
    if (write_settings_file(settings_file_path(), values, why)) return true;
    std::fprintf(stderr, "ostra: cannot keep the settings: %s\n", why.c_str());
    return false;
}

bool keep_changed_settings(const Settings &shown, const std::vector<SettingField> &fields) {
    std::vector<SettingField> changed;
    for (const SettingField &field : fields)
        if (std::visit([&shown](auto f) { return shown.*f != settings.*f; }, field)) changed.push_back(field);
    return changed.empty() || keep_settings(changed);
}

}  // namespace ostra
