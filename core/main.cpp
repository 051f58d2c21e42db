// corv92: the command line. Interactive on the terminal, headless from a key script, or
// one of the batch commands (core/command_line.h).
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/first_start.h"
#include "core/run_program.h"
#include "platform/headless_backend.h"
#include "platform/key_script.h"
#include "platform/terminal_backend.h"

namespace corv {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read key script " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int mainImpl(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandStart start = runCommandLine(args, std::cout, std::cerr);
  std::cout.flush();
  switch (start.kind) {
    case CommandStart::kDone:
      return start.status;
    case CommandStart::kKeys: {
      std::vector<ScriptStep> steps;
      try {
        steps = parseKeyScript(readFile(start.script));
      } catch (const ScriptError& e) {
        std::fprintf(stderr, "corv92: %s\n", e.what());
        return 2;
      }
      HeadlessBackend backend(std::move(steps), start.snap);
      try {
        return runProgram(backend, start.switches, installedDefaults());
      } catch (const ScriptExhausted&) {
        return 3;
      }
    }
    case CommandStart::kInteractive:
      break;
  }
  TerminalBackend backend;
  int status = runProgram(backend, start.switches, installedDefaults());
  backend.shutdown();
  return status;
}

}  // namespace
}  // namespace corv

int main(int argc, char** argv) {
  try {
    return corv::mainImpl(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "corv92: %s\n", e.what());
    return 1;
  }
}
