// The headless back end: the screen model with no terminal, fed from a key script. Each
// script event is delivered only when the program waits for one (so discarding typed-ahead
// keys never swallows the script); SNAP steps are recorded when the program next waits,
// before the following event. When the script runs out, a final snap is taken and
// waitEvent throws ScriptExhausted.
#pragma once

#include <cstdio>
#include <deque>
#include <string>

#include "platform/backend.h"
#include "platform/key_script.h"

namespace corv {

class HeadlessBackend : public Backend {
 public:
  // Snaps go to snapFile (appended); none writes them to stdout.
  explicit HeadlessBackend(std::vector<ScriptStep> steps, std::string snapFile = "");
  ~HeadlessBackend() override;

  void present(const ScreenModel&) override {}
  InputEvent waitEvent(const ScreenModel& model) override;
  InputEvent pollEvent() override { return {}; }
  void bell() override { ++beeps_; }
  bool mousePresent() const override { return true; }
  void setBreakMode(bool installed) override { breakInstalled_ = installed; }
  bool takeBreak() override;
  int beepCount() const override { return beeps_; }

  // The snap text of a model, as written to the snap file.
  static std::string snapText(const ScreenModel& model, int number, int beeps, bool attrs);

  bool scriptDone() const { return steps_.empty(); }
  // The screen as it was when the script ran out (what the final snap shows).
  ScreenModel finalScreen;

 private:
  void writeSnap(const ScreenModel& model, bool attrs);

  std::deque<ScriptStep> steps_;
  std::FILE* out_ = nullptr;
  bool ownsOut_ = false;
  int beeps_ = 0;
  int snaps_ = 0;
  bool breakInstalled_ = false;
};

}  // namespace corv
