// ostra-sap: makes, fills, reads and checks SAP floppy images of the TO8.
#include <csignal>
#include <iostream>

#include "sap/tool.h"

int main(int argc, char **argv) {
    // A file-size limit makes the write fail with an error instead of killing the tool, which
    // then removes its unfinished copy; the image stays as it was either way.
    std::signal(SIGXFSZ, SIG_IGN);
    return ostra::sap::run_tool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
