// The stack the unit tests build the program from, without a terminal: a headless console
// over its own screen model, and a return in memory with the program's record buffers and
// a FormEnv over them. A fixture takes the parts it needs as bases, so the names it and
// its tests use (model, backend, con, ctx, records, store, env) are the same everywhere.
#pragma once

#include <string>
#include <utility>

#include "console/console.h"
#include "forms/form_env.h"
#include "model/form_record.h"
#include "platform/headless_backend.h"
#include "platform/screen_model.h"
#include "screens/screen_context.h"
#include "storage/record_store.h"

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

// The record buffers over a return held in memory, and the FormEnv the handlers run with.
struct MemoryReturn {
  MemoryReturn() { env.store = &store; }

  ScreenContext ctx;
  RecordBuffers records;
  MemoryRecordStore store;
  FormEnv env{ctx, records};
};

}  // namespace corv::harness
