#include "core/run_program.h"

#include <cstdio>
#include <memory>

#include "console/prompts.h"
#include "core/main_loop.h"
#include "core/program.h"
#include "core/record_io.h"
#include "platform/fatal_error.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "storage/side_files.h"

namespace corv {

namespace {

// What a user can do about a side file the program could not use: the missing ones are
// created by --init, a damaged one is replaced by its default (the damaged copy is kept).
// The first line fits the screen's row 22, under the error's explanation; the others are
// for standard error only.
std::vector<std::string> sideFileAdvice(const Program& p, const FatalError& e) {
  const char* name = nullptr;
  switch (e.number()) {
    case 1100:
    case 1101:
      name = kOptionsFileName;
      break;
    case 1000:
    case 1061:
      name = kPreparerFileName;
      break;
    default:
      return {};
  }
  const std::string n = name;
  if (e.number() == 1101 || e.number() == 1061) {
    return {n + " is damaged: corv92 --init --replace " + n + " restores it",
            "(its defaults; the damaged file is kept beside it as " + n + kDamagedSuffix + ")."};
  }
  if (fileExists(inDirectory(p.directory, n))) {
    return {n + " exists but cannot be opened: check its permissions."};
  }
  return {n + " is missing: run corv92 --init in this folder to create it."};
}

// Shows a fatal error as the program defines it: a beep, then the explanation lines and
// the message from row 22.
void showFatal(Program& p, const FatalError& e) {
  try {
    if (!e.explanation().empty()) {
      // A numbered storage error: the explanation from row 15, the message in the box, and
      // under the explanation what to do about a side file.
      textWindow(p.con, e.explanation(), 15);
      std::vector<std::string> advice = sideFileAdvice(p, e);
      if (!advice.empty()) {
        Video& v = p.con.video;
        v.setAttribute(role::kNormal);
        v.writeAt((80 - static_cast<int>(advice[0].size())) / 2, 22, advice[0]);
      }
      messageBox(p.con, e.what());
      closeTextWindow(p.con);
      return;
    }
    Video& v = p.con.video;
    v.beep();
    v.setAttribute(role::kNormal);
    v.gotoXY(0, 22);
    v.clearToEndOfLine();
    v.writeAt(0, 22, e.what());
  } catch (...) {
    // The input ended (a stop, or the end of a key script) while the message waited.
  }
}

// A stop request: save the running screen as leaving it would, then end normally.
void saveOnStop(Program& p) {
  if (p.ret.open && p.ctx.record && p.ctx.entry && p.ctx.entry->kind() == 'S' &&
      p.ctx.record->loaded) {
    storeRecord(p, *p.ctx.record, 0);
    saveTaxpayerIfChanged(p);
  }
}

}  // namespace

int runProgram(Backend& backend, const std::vector<std::string>& args,
               const std::string& installedDefaults) {
  auto program = std::make_unique<Program>(backend);
  program->installedDefaults = installedDefaults;
  return runProgram(*program, args);
}

int runProgram(Program& p, const std::vector<std::string>& args) {
  Backend& backend = p.backend;
  try {
    startProgram(p, args);
    runMainLoop(p);
  } catch (const ProgramExit& e) {
    backend.present(p.model);
    return e.status;
  } catch (const StopRequested&) {
    saveOnStop(p);
    terminateProgram(p, 0);
    int sig = signals::stopSignal();
    return sig > 0 ? 128 + sig : 0;
  } catch (const FatalError& e) {
    showFatal(p, e);
    backend.present(p.model);
    terminateProgram(p, 0);
    backend.shutdown();
    for (const std::string& line : e.explanation()) std::fprintf(stderr, "%s\n", line.c_str());
    std::fprintf(stderr, "%s\n", e.what());
    for (const std::string& line : sideFileAdvice(p, e)) std::fprintf(stderr, "%s\n", line.c_str());
    return 1;
  }
}

}  // namespace corv
