#include "core/run_program.h"

#include <cstdio>
#include <memory>

#include "console/prompts.h"
#include "core/main_loop.h"
#include "core/program.h"
#include "core/record_io.h"
#include "platform/fatal_error.h"
#include "platform/signals.h"

namespace corv {

namespace {

// Shows a fatal error as the program defines it: a beep, then the explanation lines and
// the message from row 22.
void showFatal(Program& p, const FatalError& e) {
  try {
    if (!e.explanation().empty()) {
      // A numbered storage error: the explanation from row 15, the message in the box.
      textWindow(p.con, e.explanation(), 15);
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

int runProgram(Backend& backend, const std::vector<std::string>& args) {
  auto program = std::make_unique<Program>(backend);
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
    return 1;
  }
}

}  // namespace corv
