// Opening the user's files on the host (disk, cassette and cartridge images, ROM images):
// regular files only, so that a folder is not read as an empty image and a named pipe or a
// device never blocks the program in open.
#pragma once
#include <cstdio>
#include <string>

namespace ostra {

// Why a file was not opened.
enum class FileRefusal {
    none,         // opened
    cannot_open,  // missing, unreadable, or a path the host cannot use
    folder,       // a folder, not a file
    not_regular,  // a named pipe, a device or a socket
};

// The reason in a few words: "cannot be opened", "is a folder", "is not a regular file".
const char *refusal_text(FileRefusal why);
// "NAME: reason", the way the menus and the command line tell it.
std::string refusal_message(const char *path, FileRefusal why);

// Checks by stat that path names a regular file (nothing is opened before the check, so a
// named pipe cannot block), then opens it with the POSIX flags given (O_RDONLY or O_RDWR;
// a file is never created). The descriptor, or -1 with the reason in *why.
int open_regular(const char *path, int flags, FileRefusal *why = nullptr);

// The same for reading through stdio ("rb"); null with the reason in *why.
std::FILE *open_for_reading(const char *path, FileRefusal *why = nullptr);

}  // namespace ostra
