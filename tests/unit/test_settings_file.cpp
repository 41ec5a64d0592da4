// The settings kept between runs: the file read through the command line's table (values as
// the options take them, a malformed file refused whole), the command line winning over it,
// where the file is, and the write through a temporary file that leaves the old file whole
// when it fails.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/settings.h"
#include "app/settings_file.h"
#include "machine.h"

namespace ostra::test {
namespace {

namespace fs = std::filesystem;

std::string text_of(const std::string &path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void put_text(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

std::string kept(const Settings &s) {
    std::string out;
    for (const auto &[key, value] : kept_values(s)) out += key + "=" + value + " ";
    return out;
}

struct SettingsFileTest : MachineTest {
    void SetUp() override {
        MachineTest::SetUp();
        home = temp_dir();
        path = home + "/ostra/ostra.cfg";
        fs::create_directories(home + "/ostra");
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    }
    std::string home, path;
};

TEST_F(SettingsFileTest, FileIsReadAsTheOptionsReadTheirValues) {
    struct Case {
        const char *text;
        const char *why;   // the reason after "PATH: ", or null when the file is taken
        const char *kept;  // the kept settings after reading (those of the defaults when refused)
    };
    const char *defaults = "unpaced=no sound=yes border=no scale=0 fullscreen=no disk-folder= k7-folder= "
                           "m7-folder= screenshot-folder= keyboard= ";
    const Case cases[] = {
        {"", nullptr, defaults},
        {"scale = 3\nborder = yes\nsound = off\nunpaced=1\n# a comment\n\ndisk-folder = /tmp/mes disques\n"
         "keyboard = symbolic\n",
         nullptr,
         "unpaced=yes sound=no border=yes scale=3 fullscreen=no disk-folder=/tmp/mes disques k7-folder= "
         "m7-folder= screenshot-folder= keyboard=symbolic "},
        {"scale = 9\n", "scale = 9: must be 3 or less, not 9", defaults},
        {"scale = -1\n", "scale = -1: must be 0 or more, not -1", defaults},
        {"keyboard = qwerty\n", "keyboard = qwerty: 'qwerty' is none of positional|symbolic", defaults},
        {"scale = deux\n", "scale = deux: 'deux' is not a whole number", defaults},
        {"border = yes\nfullscreen = peut-être\n", "fullscreen = peut-être: 'peut-être' is not yes or no", defaults},
        {"bordure = oui\n", "bordure = oui: unknown setting", defaults},
        {"headless = yes\n", "headless = yes: unknown setting", defaults},  // not a kept setting
        {"une ligne sans signe égal\n", "une = ligne sans signe égal: unknown setting", defaults},
        {"[fenetre]\nscale = 2\n", "[fenetre]: the settings have no sections", defaults},
    };
    for (const Case &c : cases) {
        put_text(path, c.text);
        Settings s;
        std::string why;
        EXPECT_EQ(read_settings_file(path, s, why), c.why == nullptr) << c.text;
        if (c.why) {
            EXPECT_EQ(why, path + ": " + c.why) << c.text;
        }
        EXPECT_EQ(kept(s), c.kept) << c.text;
    }
}

TEST_F(SettingsFileTest, MissingFileKeepsTheDefaultsAndAFolderIsRefused) {
    Settings s;
    std::string why;
    EXPECT_TRUE(read_settings_file(home + "/none.cfg", s, why));
    fs::create_directories(home + "/folder.cfg");
    EXPECT_FALSE(read_settings_file(home + "/folder.cfg", s, why));
    EXPECT_EQ(why, home + "/folder.cfg: is a folder");
}

// A run's settings: the command line first, then the file for what it did not name.
TEST_F(SettingsFileTest, CommandLineWinsOverTheFileForTheRun) {
    put_text(path, "scale = 3\nborder = yes\nunpaced = yes\nk7-folder = /k7\n");
    const char *argv[] = {"ostra", "--scale", "2", "--paced", "--k7-folder", "/mes k7"};
    settings = Settings();
    ASSERT_EQ(parse_command_line(6, const_cast<char **>(argv), settings), -1);
    load_kept_settings();
    EXPECT_EQ(settings.scale, 2);
    EXPECT_FALSE(settings.unpaced);
    EXPECT_EQ(settings.k7_folder, "/mes k7");
    EXPECT_TRUE(settings.border) << "from the file";
    // What the options menu keeps goes into its line of the file; what the command line gave
    // stays out.
    settings.border = false;
    EXPECT_TRUE(keep_settings({&Settings::border}));
    EXPECT_EQ(text_of(path), "scale = 3\nborder = no\nunpaced = yes\nk7-folder = /k7\n");
    settings = Settings();
}

// The file is the user's: a change sets the lines of what changed and keeps every other line,
// a refused file's included, until the user mends it.
TEST_F(SettingsFileTest, ChangesSetTheirOwnLinesAndKeepEveryOtherLine) {
    struct Case {
        const char *before;  // null: no file
        std::vector<std::pair<std::string, std::string>> values;
        const char *after;
    };
    const Case cases[] = {
        {nullptr, {{"border", "yes"}}, "border = yes\n"},
        {"scale = 9\nbordure = oui\n# mes réglages\nborder = no\n", {{"border", "yes"}},
         "scale = 9\nbordure = oui\n# mes réglages\nborder = yes\n"},
        {"scale = 9\nborder=no\n", {{"scale", "2"}, {"sound", "no"}}, "scale = 2\nborder=no\nsound = no\n"},
        {"scale = 2", {{"unpaced", "yes"}}, "scale = 2\nunpaced = yes\n"},
        {"  border\t= no\nborder = no\n", {{"border", "yes"}}, "border = yes\nborder = yes\n"},
        {"border = no\n[fenetre]\nscale = 2\n", {{"scale", "3"}}, "border = no\nscale = 3\n[fenetre]\nscale = 2\n"},
        {"disk-folder = /a\n", {{"disk-folder", "/mes disques"}}, "disk-folder = /mes disques\n"},
    };
    for (const Case &c : cases) {
        fs::remove(path);
        if (c.before) put_text(path, c.before);
        std::string why;
        EXPECT_TRUE(write_settings_file(path, c.values, why)) << why;
        EXPECT_EQ(text_of(path), c.after) << (c.before ? c.before : "no file");
    }
    // A file that says so already is not written at all.
    put_text(path, "border = yes\n");
    const auto mode = fs::status(path).permissions();
    struct stat before, after;
    stat(path.c_str(), &before);
    std::string why;
    EXPECT_TRUE(write_settings_file(path, {{"border", "yes"}}, why));
    stat(path.c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino) << "the same file, not a copy";
    EXPECT_EQ(fs::status(path).permissions(), mode);
    EXPECT_FALSE(write_settings_file(path, {{"disk-folder", "/a\nscale = 3"}}, why)) << "a value that would make two lines";
    EXPECT_EQ(text_of(path), "border = yes\n");
}

// What the options menu showed when it opened against what the user left there: only the
// options changed go into the file; those the command line, F11 or the host gave stay out.
TEST_F(SettingsFileTest, OnlyWhatTheUserChangedInTheMenuIsKept) {
    put_text(path, "scale = 9\n# à réparer\n");  // refused when read: the run has the defaults
    const char *argv[] = {"ostra", "--scale", "2", "--unpaced", "--no-sound"};
    settings = Settings();
    ASSERT_EQ(parse_command_line(5, const_cast<char **>(argv), settings), -1);
    load_kept_settings();
    settings.fullscreen = true;  // Alt+Enter
    const std::vector<SettingField> options = {&Settings::unpaced, &Settings::sound, &Settings::border,
                                               &Settings::scale, &Settings::fullscreen};
    Settings shown = settings;
    EXPECT_TRUE(keep_changed_settings(shown, options));
    EXPECT_EQ(text_of(path), "scale = 9\n# à réparer\n") << "nothing changed: the file as it was";
    settings.border = true;  // the one box the user ticks
    EXPECT_TRUE(keep_changed_settings(shown, options));
    EXPECT_EQ(text_of(path), "scale = 9\n# à réparer\nborder = yes\n");
    settings = Settings();
}

TEST_F(SettingsFileTest, WrittenFileReadsBackAndLeavesNoTemporaryFile) {
    Settings s;
    s.scale = 2;
    s.sound = false;
    s.m7_folder = "/home/moi/cartouches";
    std::string why;
    fs::remove_all(home + "/ostra");  // the folder is made
    ASSERT_TRUE(write_settings_file(path, kept_values(s), why)) << why;
    Settings back;
    ASSERT_TRUE(read_settings_file(path, back, why)) << why;
    EXPECT_EQ(kept(back), kept(s));
    EXPECT_EQ(std::distance(fs::directory_iterator(home + "/ostra"), fs::directory_iterator()), 1);
}

// The old file stays whole when the new one cannot be written: the write goes to a temporary
// file that is renamed over it only once read back in full.
TEST_F(SettingsFileTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const std::string old = "scale = 3\n";
    struct Case {
        const char *what;
        std::string path;
        rlim_t size_limit;  // bytes a file may grow to, or RLIM_INFINITY
        const char *why;    // the end of the reason
    };
    put_text(home + "/blocking", "a file where the folder would be");
    const Case cases[] = {
        {"a file-size limit", path, 40, ": cannot be written: File too large"},
        {"a file in the way of the folder", home + "/blocking/ostra/ostra.cfg", RLIM_INFINITY, ": Not a directory"},
    };
    Settings s;
    s.m7_folder = std::string(100, 'm');  // more than the limit lets through
    for (const Case &c : cases) {
        put_text(path, old);
        struct rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        struct rlimit limit = {c.size_limit, saved.rlim_max};
        void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string why;
        const bool written = write_settings_file(c.path, kept_values(s), why);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        EXPECT_FALSE(written) << c.what;
        const std::string end = c.why;
        EXPECT_TRUE(why.size() > end.size() && why.compare(why.size() - end.size(), end.size(), end) == 0)
            << c.what << ": " << why;
        EXPECT_EQ(text_of(path), old) << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(home + "/ostra"), fs::directory_iterator()), 1) << c.what;
    }
}

TEST_F(SettingsFileTest, FileIsInTheConfigurationFolderOfTheUser) {
    struct Case {
        const char *xdg, *home;  // null: unset
        const char *path;
    };
    const Case cases[] = {
        {"/x/conf", "/home/moi", "/x/conf/ostra/ostra.cfg"},
        {nullptr, "/home/moi", "/home/moi/.config/ostra/ostra.cfg"},
        {"", "/home/moi", "/home/moi/.config/ostra/ostra.cfg"},
        {"relative/conf", "/home/moi", "/home/moi/.config/ostra/ostra.cfg"},  // to be ignored
        {nullptr, nullptr, ""},
    };
    const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Case &c : cases) {
        c.xdg ? setenv("XDG_CONFIG_HOME", c.xdg, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(settings_file_path(), c.path) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
    setenv("HOME", saved_home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace ostra::test
