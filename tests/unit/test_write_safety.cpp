// What the program's own files do to the files around them: a save state and the settings file
// are written into a new file of their own beside the target and renamed over it, so that a link
// planted where a temporary once was, a link to the file, a read-only file, a named pipe, a
// device, a file-size limit and other programs writing the same file at once each leave on disk
// what the user would expect, and nothing else is touched.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/savestate.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "core/memory.h"
#include "machine.h"

namespace ostra::test {
namespace {

namespace fs = std::filesystem;

std::string text_of(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void put_text(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

uint32_t le32(const std::string &b, size_t at) {
    const auto *p = reinterpret_cast<const unsigned char *>(b.data()) + at;
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

// A whole state file: the magic, the length its header gives and the checksum of its bytes.
bool whole_state(const std::string &b) {
    return b.size() > 20 && b.compare(0, 8, "OSTRASAV") == 0 && le32(b, 12) == b.size() &&
           crc32(0, reinterpret_cast<const Bytef *>(b.data()), static_cast<uInt>(b.size() - 4)) == le32(b, b.size() - 4);
}

// One of the program's files: how it is written, what an old one holds, and whether a file's
// content is one that this writer leaves.
struct Writer {
    const char *name;
    std::function<bool(const std::string &path, std::string &why)> write;
    std::string old;
    std::function<bool(const std::string &content)> written;
};

// What is in the folder besides the files the test made: temporaries left behind.
std::vector<std::string> strays(const std::string &dir, const std::vector<std::string> &made) {
    std::vector<std::string> out;
    for (const auto &e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (std::find(made.begin(), made.end(), name) == made.end()) out.push_back(name);
    }
    return out;
}

struct WriteSafetyTest : MachineTest {
    std::vector<Writer> writers() {
        std::string old_state;
        {
            const std::vector<uint8_t> b = encode_state();
            old_state.assign(b.begin(), b.end());
        }
        return {
            {"state",
             [](const std::string &p, std::string &why) {
                 RAM[5][100]++;  // a machine that has moved on since the old state
                 return save_state_file(p, why);
             },
             old_state,
             [old_state](const std::string &c) { return whole_state(c) && c != old_state; }},
            {"settings",
             [](const std::string &p, std::string &why) { return write_settings_file(p, {{"scale", "2"}}, why); },
             "border = yes\n",
             [](const std::string &c) { return c == "border = yes\nscale = 2\n" || c == "scale = 2\n"; }},
        };
    }
};

TEST_F(WriteSafetyTest, EachCaseLeavesOnDiskWhatTheUserExpects) {
    struct Case {
        const char *name;
        // Makes what lies at dir/"file" (and beside it); the names it made.
        std::function<std::vector<std::string>(const std::string &dir, const Writer &w)> make;
        const char *refusal;  // the end of the reason, or null when the write is done
        // What is on disk afterwards.
        std::function<void(const std::string &dir, const Writer &w)> check;
    };
    const Case cases[] = {
        {"a link planted where a fixed temporary was",
         [](const std::string &d, const Writer &w) {
             put_text(d + "/file", w.old);
             put_text(d + "/victim", "someone else's\n");
             fs::create_symlink(d + "/victim", d + "/file.part");
             fs::create_symlink(d + "/victim", d + "/.file.tmp");
             return std::vector<std::string>{"file", "victim", "file.part", ".file.tmp"};
         },
         nullptr,
         [](const std::string &d, const Writer &w) {
             EXPECT_TRUE(w.written(text_of(d + "/file")));
             EXPECT_EQ(text_of(d + "/victim"), "someone else's\n");
             EXPECT_TRUE(fs::is_symlink(d + "/file.part") && fs::is_symlink(d + "/.file.tmp"));
         }},
        {"a link to the file",
         [](const std::string &d, const Writer &w) {
             fs::create_directory(d + "/elsewhere");
             put_text(d + "/elsewhere/real", w.old);
             fs::create_symlink("elsewhere/real", d + "/file");
             return std::vector<std::string>{"file", "elsewhere"};
         },
         nullptr,
         [](const std::string &d, const Writer &w) {
             EXPECT_TRUE(fs::is_symlink(d + "/file")) << "the link stays a link";
             EXPECT_TRUE(w.written(text_of(d + "/elsewhere/real")));
             EXPECT_EQ(strays(d + "/elsewhere", {"real"}), std::vector<std::string>{});
         }},
        {"a link to no file yet",
         [](const std::string &d, const Writer &) {
             fs::create_symlink("later", d + "/file");
             return std::vector<std::string>{"file", "later"};
         },
         nullptr,
         [](const std::string &d, const Writer &w) {
             EXPECT_TRUE(fs::is_symlink(d + "/file"));
             EXPECT_TRUE(w.written(text_of(d + "/later")));
         }},
        {"a file with its own permissions",
         [](const std::string &d, const Writer &w) {
             put_text(d + "/file", w.old);
             chmod((d + "/file").c_str(), 0640);
             return std::vector<std::string>{"file"};
         },
         nullptr,
         [](const std::string &d, const Writer &w) {
             EXPECT_TRUE(w.written(text_of(d + "/file")));
             struct stat st;
             stat((d + "/file").c_str(), &st);
             EXPECT_EQ(st.st_mode & 07777, 0640u);
         }},
        {"a read-only file",
         [](const std::string &d, const Writer &w) {
             put_text(d + "/file", w.old);
             chmod((d + "/file").c_str(), 0444);
             return std::vector<std::string>{"file"};
         },
         ": is read-only",
         [](const std::string &d, const Writer &w) {
             EXPECT_EQ(text_of(d + "/file"), w.old);
             struct stat st;
             stat((d + "/file").c_str(), &st);
             EXPECT_EQ(st.st_mode & 07777, 0444u);
         }},
        {"a named pipe",
         [](const std::string &d, const Writer &) {
             make_fifo(d + "/file");
             return std::vector<std::string>{"file"};
         },
         ": is not a regular file",
         [](const std::string &d, const Writer &) { EXPECT_TRUE(fs::is_fifo(d + "/file")); }},
        {"a device",
         [](const std::string &d, const Writer &) {
             fs::create_symlink("/dev/null", d + "/file");
             return std::vector<std::string>{"file"};
         },
         ": is not a regular file",
         [](const std::string &d, const Writer &) {
             EXPECT_TRUE(fs::is_symlink(d + "/file"));
             EXPECT_TRUE(fs::is_character_file("/dev/null"));
         }},
        {"a file-size limit",
         [](const std::string &d, const Writer &w) {
             put_text(d + "/file", w.old);
             return std::vector<std::string>{"file"};
         },
         ": File too large",
         [](const std::string &d, const Writer &w) { EXPECT_EQ(text_of(d + "/file"), w.old); }},
    };
    Deadline deadline(60);  // a write that opens the pipe would wait for ever
    for (const Writer &w : writers()) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.name);
            const std::string dir = temp_dir();
            const std::vector<std::string> made = c.make(dir, w);
            const bool limited = std::string(c.name) == "a file-size limit";
            struct rlimit saved;
            getrlimit(RLIMIT_FSIZE, &saved);
            void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);  // as ostra's main: EFBIG, not death
            if (limited) {
                const struct rlimit limit = {16, saved.rlim_max};  // less than either new file
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            std::string why;
            const bool done = w.write(dir + "/file", why);
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, previous);
            EXPECT_EQ(done, c.refusal == nullptr) << why;
            if (c.refusal) {
                const std::string end = c.refusal;
                EXPECT_TRUE(why.size() > end.size() && why.compare(why.size() - end.size(), end.size(), end) == 0)
                    << why;
            }
            c.check(dir, w);
            EXPECT_EQ(strays(dir, made), std::vector<std::string>{}) << "no temporary left";
        }
    }
}

// Programs saving one file at once: a reader sees the old file or a whole new one, never a part
// of one; the file ends whole; no temporary stays; and the settings lines each program set are
// all there (each reads the others' lines before writing its own).
TEST_F(WriteSafetyTest, ConcurrentWritersEachLeaveAWholeFile) {
    constexpr int WRITERS = 4, ROUNDS = 40;
    const char *const folders[WRITERS] = {"disk-folder", "k7-folder", "m7-folder", "screenshot-folder"};
    struct Kind {
        const char *name;
        std::function<bool(const std::string &path, int writer, int round)> write;
        std::function<bool(const std::string &content)> whole;
    };
    const Kind kinds[] = {
        {"state",
         [](const std::string &p, int writer, int round) {
             RAM[5][100] = writer, RAM[5][101] = round;  // each save a machine of its own
             std::string why;
             return save_state_file(p, why);
         },
         whole_state},
        {"settings",
         [&folders](const std::string &p, int writer, int round) {
             std::string why;
             return write_settings_file(p, {{folders[writer], "/w" + std::to_string(writer) + "-" + std::to_string(round)}},
                                        why);
         },
         [](const std::string &c) { return !c.empty() && c.back() == '\n'; }},
    };
    Deadline deadline(120);
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        const std::string dir = temp_dir(), path = dir + "/file";
        std::vector<pid_t> children;
        for (int w = 0; w < WRITERS; w++) {
            const pid_t pid = fork();
            if (pid == 0) {
                bool ok = true;
                for (int r = 0; r < ROUNDS; r++) ok = k.write(path, w, r) && ok;
                _exit(ok ? 0 : 1);
            }
            children.push_back(pid);
        }
        int reads = 0, torn = 0;
        for (bool running = true; running;) {
            running = false;
            for (pid_t pid : children) running = running || waitpid(pid, nullptr, WNOHANG) == 0;
            if (!fs::exists(path)) continue;
            reads++;
            if (!k.whole(text_of(path))) torn++;
        }
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status)) << "a writer did not end";
        }
        EXPECT_EQ(torn, 0) << "of " << reads << " reads";
        EXPECT_TRUE(k.whole(text_of(path)));
        EXPECT_EQ(strays(dir, {"file"}), std::vector<std::string>{});
        if (std::string(k.name) == "settings") {
            for (int w = 0; w < WRITERS; w++)
                EXPECT_NE(text_of(path).find(std::string(folders[w]) + " = /w" + std::to_string(w) + "-" +
                                             std::to_string(ROUNDS - 1) + "\n"),
                          std::string::npos)
                    << "the last line of writer " << w;
        }
    }
}

}  // namespace
}  // namespace ostra::test
