// The commands of ostra-sap, each taking the request its command line filled in. They throw
// Failure (image_file.h) when the work cannot be done; they return the exit status otherwise.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace ostra::sap {

struct Request {
    std::string file, data, out, name, type;
    std::vector<std::string> outputs;  // convert's OUT, and a second one for a two-face image
    int track = 0, sector = 0, count = 1, face = 0, faces = 1;
    bool face_given = false, force = false, dos = false, ascii = false;
    long load = -1, exec = -1;          // add: raw bytes made a machine-code file
};

// Sectors and whole images (image_commands.cpp).
int make_blank(const Request &q);
int put_sectors(const Request &q);
int get_sectors(const Request &q);
int check_image(const Request &q, std::ostream &out);
int describe_image(const Request &q, std::ostream &out);
int convert_image(const Request &q, std::ostream &out);

// Files of the Thomson DOS (dos_commands.cpp).
int list_files(const Request &q, std::ostream &out);
int extract_file(const Request &q);
int add_file(const Request &q, std::ostream &out);
int remove_file(const Request &q);

}  // namespace ostra::sap
