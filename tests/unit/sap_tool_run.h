// ostra-sap's commands run in the test process, in folders of the test's own: the folder is made
// current for the commands (they name their files from it) and the process's own is given back
// after the test; what the tool printed is kept.
#pragma once
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "machine.h"
#include "sap/tool.h"

namespace ostra::test {

struct SapToolRun : MachineTest {
    std::string dir, out, err;

    void SetUp() override {
        MachineTest::SetUp();
        old_cwd_ = std::filesystem::current_path().string();
    }
    void TearDown() override {
        std::filesystem::current_path(old_cwd_);
        MachineTest::TearDown();
    }
    // A new empty folder, made current.
    void enter_new_folder() {
        dir = temp_dir();
        std::filesystem::current_path(dir);
    }
    int run(const std::vector<std::string> &args) {
        std::ostringstream o, e;
        const int status = sap::run_tool(args, o, e);
        out = o.str(), err = e.str();
        return status;
    }

  private:
    std::string old_cwd_;
};

}  // namespace ostra::test
