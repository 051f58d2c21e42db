// corv92: the command line. Interactive on the terminal, headless from a key script, or
// one of the batch commands.
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/prompts.h"
#include "core/batch.h"
#include "core/catalogue.h"
#include "core/run_program.h"
#include "platform/fatal_error.h"
#include "platform/headless_backend.h"
#include "platform/key_script.h"
#include "platform/terminal_backend.h"
#include "print/batch_print.h"
#include "setup/manual_file.h"
#include "storage/side_files.h"

namespace corv {
namespace {

constexpr const char* kUsage =
    "usage: corv92 [/B | -B]                  interactive\n"
    "       corv92 --init                     default side files into the current directory\n"
    "       corv92 --keys SCRIPT [--snap F]   headless scripted session\n"
    "       corv92 calc NAME...               complete calculation; warnings on stdout\n"
    "       corv92 dump NAME                  the return's records as JSON\n"
    "       corv92 load NAME FILE.json        records from JSON into a return\n"
    "       corv92 print NAME WHAT --output FILE [--printer TYPE]\n"
    "                                         WHAT: full | proof | irs | graphic | form:SCREEN\n"
    "       corv92 --help | --version\n";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read key script " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int mainImpl(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!args.empty() && args[0] == "--version") {
    std::puts("corv92 (Corvalis/1040) 1992 v1.0");
    return 0;
  }
  if (!args.empty() && args[0] == "--init") {
    SideFilesResult r = writeDefaultSideFiles("");
    std::string manual = writeDefaultManual("");
    for (const std::string& error : {r.error, manual}) {
      if (!error.empty()) {
        std::fprintf(stderr, "corv92: %s\n", error.c_str());
        return 1;
      }
    }
    return 0;
  }
  if (!args.empty() && args[0] == "calc") {
    return batchCalc(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
  }
  if (!args.empty() && args[0] == "dump") {
    if (args.size() != 2) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    return batchDump(args[1], std::cout, std::cerr);
  }
  if (!args.empty() && args[0] == "load") {
    if (args.size() != 3) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    return batchLoad(args[1], args[2], std::cerr);
  }
  if (!args.empty() && args[0] == "print") {
    BatchPrintSetup setup;
    setup.groupOfScreen = [](std::string_view screen) -> const char* {
      int row = Catalogue().find(screen);
      return row < 0 ? nullptr : kCatalogueRows[row].prints;
    };
    std::string error;
    int status = batchPrint(std::vector<std::string>(args.begin() + 1, args.end()), setup, error);
    if (status != 0) std::fprintf(stderr, "corv92: %s\n", error.c_str());
    return status;
  }
  if (!args.empty() && args[0] == "--keys") {
    if (args.size() < 2) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    std::string snap;
    std::vector<std::string> rest;
    for (size_t i = 2; i < args.size(); ++i) {
      if (args[i] == "--snap" && i + 1 < args.size()) {
        snap = args[++i];
      } else {
        rest.push_back(args[i]);
      }
    }
    std::vector<ScriptStep> steps;
    try {
      steps = parseKeyScript(readFile(args[1]));
    } catch (const ScriptError& e) {
      std::fprintf(stderr, "corv92: %s\n", e.what());
      return 2;
    }
    HeadlessBackend backend(std::move(steps), snap);
    try {
      return runProgram(backend, rest);
    } catch (const ScriptExhausted&) {
      return 3;
    }
  }
  for (const std::string& a : args) {
    if (a.starts_with("--")) {
      std::fprintf(stderr, "corv92: unknown option %s\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  TerminalBackend backend;
  int status = runProgram(backend, args);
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
