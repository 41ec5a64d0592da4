// The save-state entries of the options menu and the quick slot: the file selectors start in
// the states/ folder when there is one, and what went wrong is shown in an alert, in French.
#include "ui/state_menu.h"

#include <allegro.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/savestate.h"
#include "ui/window_texts.h"

namespace ostra {

namespace {

constexpr int PATH_SIZE = 1024;
constexpr const char *EXTENSION = "state";

std::string problem_title;                // the file
std::vector<std::string> problem_lines;  // what went wrong with it

// What save_state_file and load_state_file say: "FILE: reason" into the dialog's title and line.
void note_problem(const std::string &file, const std::string &error) {
    problem_title = file;
    problem_lines.assign(1, error.substr(error.rfind(file, 0) == 0 ? file.size() + 2 : 0));
    std::fprintf(stderr, "ostra: %s\n", error.c_str());
}

void note_media(const std::string &file, const std::vector<std::string> &problems) {
    problem_title = file;
    problem_lines = problems;
    for (const std::string &p : problems) std::fprintf(stderr, "ostra: %s: %s\n", file.c_str(), p.c_str());
}

bool save_to(const std::string &path) {
    std::string error;
    if (save_state_file(path, error)) return true;
    note_problem(path, error);
    return false;
}

bool load_from(const std::string &path) {
    std::string error;
    std::vector<std::string> problems;
    if (!load_state_file(path, error, problems)) {
        note_problem(path, error);
        return false;
    }
    std::printf("ostra: %s restored: %s\n", path.c_str(), restored_media().c_str());
    std::fflush(stdout);
    if (problems.empty()) return true;
    note_media(path, problems);
    return false;
}

// The selector opens in the folder of the last file chosen, at first in states/ when there is
// one, with no file name typed yet.
char *selector_path() {
    static char path[PATH_SIZE];
    if (!path[0]) std::snprintf(path, PATH_SIZE, "%s", std::filesystem::is_directory("states") ? "states/" : "./");
    *get_filename(path) = '\0';
    return path;
}

}  // namespace

void tell_state_problem() {
    std::vector<std::string> lines;
    for (const std::string &l : problem_lines) lines.push_back(french::in_french(l));
    const char *second = lines.size() > 1 ? lines[1].c_str() : nullptr;
    alert(get_filename(problem_title.c_str()), lines.empty() ? nullptr : lines[0].c_str(), second, "&OK", nullptr,
          'o', 0);
}

void menu_save_state() {
    char *path = selector_path();
    if (!file_select_ex("Sauver l'état", path, EXTENSION, PATH_SIZE, -1, -1)) return;
    std::string file = path;
    if (std::filesystem::path(file).extension().empty()) file += std::string(".") + EXTENSION;
    if (!save_to(file)) tell_state_problem();
}

void menu_load_state() {
    char *path = selector_path();
    if (file_select_ex("Charger l'état", path, EXTENSION, PATH_SIZE, -1, -1) && !load_from(path))
        tell_state_problem();
}

bool quick_save() {
    const std::string path = quick_slot_path();
    std::error_code ignored;  // a folder that cannot be made is told by the save
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return save_to(path);
}

bool quick_load() { return load_from(quick_slot_path()); }

}  // namespace ostra
