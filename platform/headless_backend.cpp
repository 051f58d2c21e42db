/*
 * Plays a queue of scripted steps as the user's input and writes the screen as text. waitEvent
 * takes steps from the front, recording snaps on the way, until one yields an event, while
 * takeBreak can remove a break at the front early. Both share steps_ and the break mode set
 * through setBreakMode.
 */
#include "platform/headless_backend.h"

#include <stdexcept>

#include "platform/cp437.h"

namespace corv {

HeadlessBackend::HeadlessBackend(std::vector<ScriptStep> steps, std::string snapFile)
    : steps_(steps.begin(), steps.end()) {
  if (snapFile.empty()) {
    out_ = stdout;
  } else {
    out_ = std::fopen(snapFile.c_str(), "w");
    if (!out_) throw std::runtime_error("cannot write snap file " + snapFile);
    // Set only for a file opened here, so the destructor never closes stdout.
    ownsOut_ = true;
  }
}

HeadlessBackend::~HeadlessBackend() {
  if (ownsOut_ && out_) std::fclose(out_);
}

std::string HeadlessBackend::snapText(const ScreenModel& model, int number, int beeps, bool attrs) {
  static const char kHex[] = "0123456789abcdef";
  std::string s = "--- snap " + std::to_string(number) + " ---\n";
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) appendUtf8(s, cp437ToUnicode(model.at(c, r).ch));
    s += '\n';
  }
  if (attrs) {
    for (int r = 0; r < kScreenRows; ++r) {
      for (int c = 0; c < kScreenColumns; ++c) {
        uint8_t a = model.at(c, r).attr;
        // High half first, two hex digits a cell: attribute 0x1F is written as "1f".
        s += kHex[a >> 4];
        s += kHex[a & 15];
      }
      s += '\n';
    }
  }
  s += "beeps: " + std::to_string(beeps) + "\n";
  return s;
}

void HeadlessBackend::writeSnap(const ScreenModel& model, bool attrs) {
  // The counter rises before use, so the first snap is number 1; the beep count is a running
  // total, not reset between snaps.
  std::string s = snapText(model, ++snaps_, beeps_, attrs);
  std::fwrite(s.data(), 1, s.size(), out_);
  // Flushed each time so that snaps already taken survive a later abnormal end.
  std::fflush(out_);
}

InputEvent HeadlessBackend::waitEvent(const ScreenModel& model) {
  for (;;) {
    if (steps_.empty()) {
      finalScreen = model;
      writeSnap(model, false);
      throw ScriptExhausted{};
    }
    ScriptStep step = steps_.front();
    steps_.pop_front();
    switch (step.kind) {
      case ScriptStep::Kind::kSnap:
        writeSnap(model, false);
        continue;
      case ScriptStep::Kind::kSnapAttr:
        writeSnap(model, true);
        continue;
      case ScriptStep::Kind::kBreak:
        if (breakInstalled_) return InputEvent{InputEvent::Kind::kBreak, 0, 0, 0};
        // Without the hook Ctrl-Break is the ordinary (unused) Ctrl-C key.
        return InputEvent{InputEvent::Kind::kKey, 3, 0, 0};
      case ScriptStep::Kind::kClick:
        return InputEvent{InputEvent::Kind::kClick, 0, step.column, step.row};
      case ScriptStep::Kind::kKey:
        return InputEvent{InputEvent::Kind::kKey, step.code, 0, 0};
    }
  }
}

bool HeadlessBackend::takeBreak() {
  // Looks at the front step alone, so a break behind a snap or key waits until waitEvent has
  // consumed those.
  if (breakInstalled_ && !steps_.empty() && steps_.front().kind == ScriptStep::Kind::kBreak) {
    steps_.pop_front();
    return true;
  }
  return false;
}

}  // namespace corv
