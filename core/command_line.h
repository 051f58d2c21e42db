// The command line of corv92: which words start the interactive program or a headless key
// script, and the batch commands, run here with their arguments checked. Exit statuses: 0
// success, 1 an error, 2 a command line that cannot be read (the usage goes to stderr).
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corv {

extern const char* const kUsage;

// The batch commands, each with the short usage `corv92 COMMAND --help` prints.
struct CommandHelp {
  std::string_view command;
  std::string_view text;
};
std::span<const CommandHelp> commandHelps();
// The usage of command, or nullptr when it is not a batch command.
const CommandHelp* findCommandHelp(std::string_view command);

struct CommandStart {
  enum Kind {
    kDone,         // the command ran (or was refused): exit with status
    kInteractive,  // the program on the terminal, with switches
    kKeys          // the program headless from script, snaps to snap
  };
  Kind kind = kDone;
  int status = 0;
  std::vector<std::string> switches;  // "/B" or "-B" (either case)
  std::string script;
  std::string snap;
};

// Reads args (the words after the program name). Batch commands, --help, --version and
// --init run at once, writing to out and err, in directory ("" = current); the
// interactive program and key scripts are left to the caller, which owns the terminal.
CommandStart runCommandLine(const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err, const std::string& directory = "");

}  // namespace corv
