// A program over a key script in a fresh working directory holding the default side files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/main_loop.h"
#include "core/program.h"
#include "platform/headless_backend.h"
#include "storage/block_file.h"
#include "storage/side_files.h"
#include "tests/harness/temp_dir.h"

namespace corv {

using harness::TempDir;

struct ProgramFixture {
  // directory: a working directory shared with other programs (a restart), else a fresh one.
  explicit ProgramFixture(std::string_view script, const std::string& directory = "")
      : backend(parseKeyScript(script), "/dev/null"),
        workDir(directory.empty() ? dir.path() : directory),
        sideFiles(writeDefaultSideFiles(workDir)),
        program(backend, workDir) {}
  // Runs start-up with args and the main loop until the script runs out.
  int run(std::vector<std::string> args = {}, int startScreen = 0) {
    try {
      startProgram(program, args);
      program.ctx.screenIndex = startScreen;
      runMainLoop(program);
    } catch (const ScriptExhausted&) {
      return 3;
    } catch (const ProgramExit& e) {
      return e.status;
    }
  }
  // Creates an empty return file, so that opening it asks nothing.
  void createReturn(const std::string& name) {
    BlockFile file(workDir);
    file.openReturnFile(name, [](const std::string&) { return true; });
    file.closeReturnFile();
  }
  std::string row(int r) const {
    std::string s;
    for (int c = 0; c < 80; ++c) s += static_cast<char>(program.model.at(c, r).ch);
    return s;
  }
  std::string screen() const {
    std::string s;
    for (int r = 0; r < 25; ++r) s += row(r);
    return s;
  }
  TempDir dir;
  HeadlessBackend backend;
  std::string workDir;
  SideFilesResult sideFiles;
  Program program;
};

}  // namespace corv
