// ostra-asm: assembles an MC6809 source into a binary image, a ROM image or S-records.
#include <csignal>
#include <iostream>

#include "asm/tool.h"

int main(int argc, char **argv) {
    // A file-size limit makes a write fail with an error, which removes the unfinished output,
    // instead of killing the tool in the middle of it.
    std::signal(SIGXFSZ, SIG_IGN);
    return ostra::asm6809::run_tool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
