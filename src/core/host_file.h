// Opening the user's files for reading on the host.
#pragma once
#include <sys/stat.h>

#include <cstdio>

namespace ostra {

// Opens a file for reading ("rb"); null when it cannot be opened or is a folder, which opens
// on this host but holds no bytes.
inline std::FILE *open_for_reading(const char *path) {
    std::FILE *f = path ? std::fopen(path, "rb") : nullptr;
    struct stat st;
    if (f && (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode))) {
        std::fclose(f);
        f = nullptr;
    }
    return f;
}

}  // namespace ostra
