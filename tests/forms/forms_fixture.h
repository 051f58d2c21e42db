// A return in memory with the program's record buffers, a headless console and a FormEnv
// over them, for the form handlers' tests.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "forms/form_env.h"
#include "forms/taxpayer.h"
#include "forms/taxpayer_record.h"
#include "platform/headless_backend.h"
#include "platform/screen_model.h"
#include "storage/record_store.h"

namespace corv {

// Warnings are collected while this lives, as during a complete calculation.
struct CalculatingScope {
  explicit CalculatingScope(FormEnv& e) : env(e) { env.state.calculating = true; }
  ~CalculatingScope() { env.state.calculating = false; }
  FormEnv& env;
};

struct FormsFixture {
  FormsFixture() {
    env.store = &store;
    LoadTaxpayer(env);
  }

  // Sets the filing status digit as the taxpayer screen would, and recomputes it.
  void setStatus(char digit) {
    env.taxpayer().at(tpos::kFilingStatus) = digit;
    taxpayerHandler(env, ev::kRecompute);
  }
  // Loads a record into the second work record and makes it current, as the calculation
  // does for Form 1040's pages.
  FormRecord& page(std::string_view code) {
    store.getRec(records.work2, code);
    ctx.record = &records.work2;
    return records.work2;
  }
  // The stored record of a key, or null.
  const MemoryRecordStore::Stored* stored(std::string_view code) {
    auto it = store.records.find(recordKeyText(code));
    return it == store.records.end() ? nullptr : &it->second;
  }
  // The text of row on screen, 80 characters.
  std::string screenRow(int row) const {
    std::string s;
    for (int c = 0; c < kScreenColumns; ++c) {
      uint8_t ch = model.at(c, row).ch;
      s += ch == 0 ? ' ' : static_cast<char>(ch);
    }
    return s;
  }

  ScreenModel model;
  HeadlessBackend backend{{}};
  Console con{model, backend};
  ScreenContext ctx;
  RecordBuffers records;
  MemoryRecordStore store;
  FormEnv env{ctx, records};
};

}  // namespace corv
