// ostra-asm: assembles an MC6809 source into a binary image, a ROM image or S-records.
#include <iostream>

#include "asm/tool.h"

int main(int argc, char **argv) {
    return ostra::asm6809::run_tool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
