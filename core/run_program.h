// Running the program over a back end: start-up, the main loop, and every way it ends —
// the normal exit, a stop request (the running screen's record is saved as leaving it
// would), and a fatal error (shown on the screen and on standard error). Returns the exit
// status.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"

namespace corv {

struct Program;

// installedDefaults: the installation's defaults folder, offered at a first start.
int runProgram(Backend& backend, const std::vector<std::string>& args,
               const std::string& installedDefaults = "");
// The same over a program built by the caller (tests).
int runProgram(Program& program, const std::vector<std::string>& args);

}  // namespace corv
