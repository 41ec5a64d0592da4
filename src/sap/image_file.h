// How ostra-sap reads and writes the files it is given: an image is changed under an exclusive
// lock (flock) for its whole read-change-rename, through a new file beside it that has the
// image's permissions from its creation and its owner, renamed over it; an image with other hard
// links is refused rather than split from them; an output that is one of the run's inputs is
// refused before anything runs.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "hw/disk_image.h"

namespace ostra::sap {

struct Failure {  // the work cannot be done: status 1 (a wrong command line is CLI11's: 2)
    std::string message;
};

// The image at path, read whole and checked in its format by extension (or `format`).
DiskImage load_image(const std::string &path, const DiskFormat *format = nullptr);
// Reads the image at path under the lock, lets `change` change it, and writes it back.
void update_image(const std::string &path, const std::function<void(DiskImage &)> &change);
// A new image at path; one that exists is replaced, as update_image replaces it, only when
// `replace` is set, and never a file that is no image ("already exists (--force replaces it)").
void write_image(const std::string &path, const std::vector<unsigned char> &bytes, bool replace);
// A file of bytes that is not an image (get's and extract's OUT), replaced whole.
void write_output(const std::string &path, const std::vector<unsigned char> &bytes);
// Refuses, naming both, an output that is the same file as one of the inputs (or as another
// output), whether it exists yet or not.
void refuse_output_over_input(const std::vector<std::string> &outputs, const std::vector<std::string> &inputs);

}  // namespace ostra::sap
