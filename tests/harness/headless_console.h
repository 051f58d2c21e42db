// The console the unit tests draw and read the screen through, without a terminal: a
// headless back end over the console's own screen model. With MemoryReturn
// (tests/harness/memory_return.h) it is the stack the fixtures share; a fixture takes the
// parts it needs as bases, so the names it and its tests use (model, backend, con, ctx,
// records, store, env) are the same everywhere.
#pragma once

#include <string>
#include <utility>

#include "console/console.h"
#include "platform/headless_backend.h"
#include "platform/screen_model.h"

namespace corv::harness {

// A console that draws into model; Backend's constructor takes args (a key script, a snap
// file) and defaults to no events at all.
template <typename Backend = HeadlessBackend>
struct HeadlessConsole {
  template <typename... Args>
  explicit HeadlessConsole(Args&&... args)
      : backend(std::forward<Args>(args)...), con(model, backend) {}
  HeadlessConsole() : backend(std::vector<ScriptStep>{}), con(model, backend) {}

  // The characters of screen row `row`, 80 of them, a cell never drawn read as a blank.
  std::string screenRow(int row) const {
    std::string s;
    for (int c = 0; c < kScreenColumns; ++c) {
      uint8_t ch = model.at(c, row).ch;
      s += ch == 0 ? ' ' : static_cast<char>(ch);
    }
    return s;
  }

  ScreenModel model;
  Backend backend;
  Console con;
};

}  // namespace corv::harness
