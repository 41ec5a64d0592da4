// The command line of `ostra-sap`, the tool for the TO8's floppy images (SAP, FD and SD, chosen
// by extension) and the Thomson DOS files on them:
//   ostra-sap new FILE [--force] [--dos] [--faces 1|2]
//   ostra-sap put FILE --track T --sector S DATA
//   ostra-sap get FILE --track T --sector S [--count N] -o OUT
//   ostra-sap check FILE
//   ostra-sap info FILE
//   ostra-sap convert IN OUT [OUT2] [--force]
//   ostra-sap dir FILE
//   ostra-sap extract FILE NAME.EXT -o OUT
//   ostra-sap add FILE HOST_FILE [--name NAME.EXT] [--type T] [--ascii] [--load ADDR [--exec ADDR]]
//   ostra-sap rm FILE NAME.EXT
// (--face 0|1 picks the face of a two-face image.) An image is changed under a lock through a
// new file renamed over it, so a failed write leaves the old image whole. Returns 0 when done, 1
// when the work could not be done or check found a bad record (messages on `err`, listings on
// `out`), 2 on a usage error; --help and --version print on `out` and return 0.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace ostra::sap {

int run_tool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

}  // namespace ostra::sap
