// Opening the user's files on the host (disk, cassette and cartridge images, ROM images):
// regular files only, so that a folder is not read as an empty image and a named pipe or a
// device never blocks the program in open. Whole files are read in one call and written by
// replacement, so that a failed write leaves the old file as it was.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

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

// A file whose write permissions are all clear is write-protected, whoever runs the program
// (the superuser too); a missing file counts as protected.
bool write_protected(const char *path);

// The last part of the path's extension in lower case, without its dot ("sap" for
// "disks/JEU.SAP"); empty when it has none.
std::string lower_extension(const std::string &path);

// The whole buffer written to fd, through short writes and interrupted calls; false with errno
// telling why.
bool write_all(int fd, const unsigned char *p, size_t n);

// The whole content of a regular file; false with "cannot be opened", "is a folder", ... or
// the host's reason for a failed read.
bool read_whole_file(const std::string &path, std::vector<unsigned char> &bytes, std::string &why);

// The file that path names once the links of its last part are followed (where that file
// would be when a link names none yet); path itself when it is no link.
std::string followed_path(const std::string &path);

// Whether two paths name the same file (links followed, hard links found), or the same place
// for a file when one of them is not there yet.
bool same_file(const std::string &a, const std::string &b);

// A file a run names, and what it is to the run ("the disk in drive 0", "--screenshot").
struct NamedFile {
    std::string path;
    std::string role;
};
// No output is one of the inputs, by whatever path or link it is named: false with "OUT for
// ROLE: it is INPUT-ROLE (IN)", so that a run never writes over a file it reads.
bool outputs_spare_inputs(const std::vector<NamedFile> &outputs, const std::vector<NamedFile> &inputs,
                          std::string &error);

// Writes bytes to a new file in path's folder and renames it over path, so that path holds
// either its old content or the new one whatever happens to the write. A file that exists is
// replaced only when `replace` is set and it is a regular file that is not write-protected; it
// keeps its permissions. A link is followed to the file it names (made there when it names
// none yet), so the link stays a link. The new file has a name of its own that no other writer
// or planted link can share, so that two writers of one file each leave a whole file. False
// with the reason ("already exists", "is read-only", "is not a regular file", "cannot be
// written: No space left on device", ...).
bool replace_file(const std::string &path, const std::vector<unsigned char> &bytes, bool replace,
                  std::string &why);

// The same with the content written by `write` into the new file, given by its descriptor and
// its path (for a library that opens files by name): true when all of it was written, false
// with errno telling why.
using FileWriter = std::function<bool(int fd, const std::string &temporary)>;
bool replace_file_with(const std::string &path, bool replace, const FileWriter &write, std::string &why);

}  // namespace ostra
