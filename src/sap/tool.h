// The command line of `ostra-sap`, the SAP floppy image tool:
//   ostra-sap new FILE [--force]
//   ostra-sap put FILE --track T --sector S DATA
//   ostra-sap get FILE --track T --sector S [--count N] -o OUT
//   ostra-sap check FILE
//   ostra-sap info FILE
// An image or OUT is written to a new file in its folder and renamed over the old one, so a
// failed write leaves the old file whole. Returns 0 when done, 1 when the work could not be
// done or check found a bad record (messages on `err`, check's list on `out`), 2 on a usage
// error; --help and --version print on `out` and return 0.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace ostra::sap {

int run_tool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

}  // namespace ostra::sap
