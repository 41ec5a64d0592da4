// ostra-sap's writes to an image, case by case, each checked on what is on disk afterwards: a
// link planted at the temporary's name, an image that is a link, read-only, a named pipe, a
// device, an image with other hard links, writers running at once, a file-size limit, and the
// image's permissions and owner kept; and an output that is one of the run's inputs refused.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "file_size_limit.h"
#include "machine.h"
#include "sap_tool_run.h"
#include "sap/tool.h"

namespace ostra::test {
namespace {

namespace fs = std::filesystem;

struct SafetyTest : SapToolRun {
    std::vector<uint8_t> blank;  // disk.fd as each case starts

    void fresh() {
        enter_new_folder();
        ASSERT_EQ(run({"new", "disk.fd"}), 0) << err;
        blank = read_file("disk.fd");
        write_file("data", std::vector<uint8_t>(256, 0x42));
        write_file("victim", {1, 2, 3});
    }
    // disk.fd's track 3 sector 4, as the tool reads it.
    std::vector<uint8_t> sector_3_4(const std::string &image = "disk.fd") {
        const std::vector<uint8_t> b = read_file(image);
        return std::vector<uint8_t>(b.begin() + (3 * 16 + 3) * 256, b.begin() + (3 * 16 + 4) * 256);
    }
    // Every entry of the folder, the temporaries the tool would have left included.
    std::vector<std::string> names() {
        std::vector<std::string> n;
        for (const auto &e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }
};

const std::vector<std::string> PUT = {"put", "disk.fd", "--track", "3", "--sector", "4", "data"};

struct SafetyCase {
    const char *name;
    void (*before)(SafetyTest &);
    std::vector<std::string> args;
    int status;
    const char *says;
    void (*after)(SafetyTest &);  // what is on disk afterwards
};

const SafetyCase safety_cases[] = {
    {"a link planted at the temporary's name is never followed",
     [](SafetyTest &) {
         for (int k = 0; k < 3; k++)
             fs::create_symlink("victim", ".disk.fd.tmp" + std::to_string(getpid()) + "-" + std::to_string(k));
     },
     PUT, 0, "",
     [](SafetyTest &t) {
         EXPECT_EQ(read_file("victim"), (std::vector<uint8_t>{1, 2, 3}));
         EXPECT_EQ(t.sector_3_4(), std::vector<uint8_t>(256, 0x42));
     }},
    {"an image that is a link: its target changes, the link stays",
     [](SafetyTest &) {
         fs::rename("disk.fd", "real.fd");
         fs::create_symlink("real.fd", "disk.fd");
     },
     PUT, 0, "",
     [](SafetyTest &t) {
         EXPECT_TRUE(fs::is_symlink("disk.fd"));
         EXPECT_EQ(t.sector_3_4("real.fd"), std::vector<uint8_t>(256, 0x42));
     }},
    {"a read-only image", [](SafetyTest &) { chmod("disk.fd", 0444); }, PUT, 1, "ostra-sap: disk.fd: is read-only\n",
     [](SafetyTest &t) { EXPECT_TRUE(read_file("disk.fd") == t.blank); }},
    {"a named pipe answers at once",
     [](SafetyTest &) {
         fs::remove("disk.fd");
         make_fifo("disk.fd");
     },
     PUT, 1, "ostra-sap: disk.fd: is not a regular file\n",
     [](SafetyTest &) { EXPECT_TRUE(fs::is_fifo("disk.fd")); }},
    {"a device", [](SafetyTest &) {}, {"put", "/dev/null", "--track", "0", "--sector", "1", "data"}, 1,
     "ostra-sap: /dev/null: is not a regular file\n", [](SafetyTest &) { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
    {"an image with another hard link is not split from it", [](SafetyTest &) { fs::create_hard_link("disk.fd", "other.fd"); },
     PUT, 1, "disk.fd: has 1 other hard link(s)",
     [](SafetyTest &t) {
         EXPECT_EQ(fs::hard_link_count("disk.fd"), 2u);
         EXPECT_TRUE(fs::equivalent("disk.fd", "other.fd"));
         EXPECT_TRUE(read_file("disk.fd") == t.blank);
     }},
    {"the image's permissions kept, past the umask", [](SafetyTest &) { chmod("disk.fd", 0604); }, PUT, 0, "",
     [](SafetyTest &) { EXPECT_EQ(fs::status("disk.fd").permissions(), fs::perms(0604)); }},
    {"its owner kept (running as root)",
     [](SafetyTest &) {
         if (geteuid() == 0) {
             ASSERT_EQ(chown("disk.fd", 4321, 4322), 0);
         }
     },
     PUT, 0, "",
     [](SafetyTest &) {
         struct stat st;
         ASSERT_EQ(stat("disk.fd", &st), 0);
         if (geteuid() == 0) {
             EXPECT_TRUE(st.st_uid == 4321u && st.st_gid == 4322u);
         }
     }},
    {"new --force over a file that is no image replaces it the same way, its mode kept",
     [](SafetyTest &) {
         write_file("victim.sd", {1, 2, 3});
         chmod("victim.sd", 0600);
     },
     {"new", "victim.sd", "--force"}, 0, "",
     [](SafetyTest &) {
         EXPECT_EQ(fs::file_size("victim.sd"), 655360u);
         EXPECT_EQ(fs::status("victim.sd").permissions(), fs::perms(0600));
     }},
    {"new over an image says what replaces it", nullptr, {"new", "disk.fd"}, 1,
     "ostra-sap: disk.fd: already exists (--force replaces it)\n",
     [](SafetyTest &t) { EXPECT_TRUE(read_file("disk.fd") == t.blank); }},
};

TEST_F(SafetyTest, ImageWrites) {
    Deadline deadline(60);
    for (const SafetyCase &c : safety_cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.before) c.before(*this);
        const auto before = names();
        EXPECT_EQ(run(c.args), c.status) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        std::vector<std::string> after = names();
        if (c.args[0] == "new" && c.status == 0 && std::find(before.begin(), before.end(), c.args[1]) == before.end())
            after.erase(std::find(after.begin(), after.end(), c.args[1]));
        EXPECT_EQ(after, before) << "a file was left or taken away";
        c.after(*this);
    }
}

// Sixteen runs at once, each writing its own sector of one image: every sector is there after.
TEST_F(SafetyTest, ConcurrentWritersLoseNothing) {
    fresh();
    constexpr int RUNS = 16;
    std::vector<pid_t> children;
    for (int k = 0; k < RUNS; k++) {
        write_file("data" + std::to_string(k), std::vector<uint8_t>(256, static_cast<uint8_t>(k + 1)));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::ostringstream o, e;
            _exit(sap::run_tool({"put", "disk.fd", "--track", std::to_string(k), "--sector", "7",
                                 "data" + std::to_string(k)},
                                o, e));
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<uint8_t> image = read_file("disk.fd");
    for (int k = 0; k < RUNS; k++)
        EXPECT_EQ(image[(k * 16 + 6) * 256 + 100], k + 1) << "the sector of run " << k << " was lost";
}

// A file-size limit below the image's size: the old image whole, no temporary left.
TEST_F(SafetyTest, SizeLimitLeavesTheOldImage) {
    for (const std::vector<std::string> &args :
         {PUT, std::vector<std::string>{"add", "disk.fd", "data"}, std::vector<std::string>{"convert", "disk.fd", "disk.sd"}}) {
        SCOPED_TRACE(args[0]);
        fresh();
        if (args[0] == "add") {
            ASSERT_EQ(run({"new", "disk.fd", "--force", "--dos"}), 0);
        }
        const std::vector<uint8_t> image = read_file("disk.fd");
        const auto before = names();
        EXPECT_TRUE(holds_with_file_size_limit(100000, [&args] {
            std::ostringstream o, e;
            const int status = sap::run_tool(args, o, e);
            return status == 1 && e.str().find("cannot be written: File too large") != std::string::npos;
        })) << "status 1 and the reason";
        EXPECT_TRUE(read_file("disk.fd") == image);
        EXPECT_EQ(names(), before);
    }
}

// An output that is one of the run's inputs, by its name, a link or another path to it, is
// refused before anything is read or written, naming both.
TEST_F(SafetyTest, OutputOverAnInputIsRefused) {
    const struct {
        std::vector<std::string> args;
        const char *says;
    } cases[] = {
        {{"get", "disk.fd", "--track", "0", "--sector", "1", "-o", "disk.fd"},
         "ostra-sap: disk.fd: is an input of this run: it would be overwritten before it is read\n"},
        {{"get", "disk.fd", "--track", "0", "--sector", "1", "-o", "./link.fd"}, "./link.fd: is disk.fd, an input"},
        {{"extract", "disk.fd", "A.BIN", "-o", "sub/../disk.fd"}, "sub/../disk.fd: is disk.fd, an input"},
        {{"convert", "disk.fd", "disk.fd"}, "disk.fd: is an input of this run"},
        {{"convert", "disk.fd", "new.fd"}, ""},  // the control: writes
        {{"convert", "two.fd", "a.sap", "./a.sap"}, "./a.sap: is named twice as an output (a.sap)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        fresh();
        fs::create_directory("sub");
        fs::create_symlink("disk.fd", "link.fd");
        ASSERT_EQ(run({"new", "two.fd", "--faces", "2"}), 0);
        const auto before = names();
        const std::vector<uint8_t> image = read_file("disk.fd");
        const int status = run(c.args);
        EXPECT_EQ(status, *c.says ? 1 : 0) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_TRUE(read_file("disk.fd") == image);
        if (*c.says) {
            EXPECT_EQ(names(), before);
        }
    }
}

}  // namespace
}  // namespace ostra::test
