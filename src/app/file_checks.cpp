// Checks of the user's files before a run.
#include "app/file_checks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/host_file.h"

namespace ostra {

namespace {

bool fail(std::string &why, const std::string &reason) {
    why = reason;
    return false;
}

bool is_folder(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool input_path_ok(const std::string &path, std::string &why) {
    struct stat st;
    if (path.empty()) return fail(why, "no file name");
    if (stat(path.c_str(), &st) != 0) return fail(why, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail(why, "is a folder");
    errno = 0;
    FileRefusal refusal;
    std::FILE *f = open_for_reading(path.c_str(), &refusal);
    if (!f && refusal != FileRefusal::cannot_open) return fail(why, refusal_text(refusal));  // a pipe, a device
    if (!f) return fail(why, errno ? std::strerror(errno) : "cannot be opened");
    std::fclose(f);
    return true;
}

bool output_path_ok(const std::string &path, std::string &why) {
    if (path.empty()) return fail(why, "no file name");
    if (is_folder(path)) return fail(why, "is a folder");
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    if (!is_folder(folder)) return fail(why, "no such folder " + folder);
    if (access(folder.c_str(), W_OK) != 0) return fail(why, "the folder " + folder + " cannot be written");
    if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0) return fail(why, "cannot be written");
    return true;
}

bool png_name(const std::string &path) { return lower_extension(path) == "png"; }

}  // namespace ostra
