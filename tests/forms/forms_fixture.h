// The shared return in memory and its FormEnv, with what the form handlers' tests do to
// it. No console: the forms cannot reach one.
#pragma once

#include <string>
#include <string_view>

#include "forms/form_env.h"
#include "forms/taxpayer.h"
#include "forms/taxpayer_record.h"
#include "storage/record_store.h"
#include "tests/harness/memory_return.h"

namespace corv {

// Warnings are collected while this lives, as during a complete calculation.
struct CalculatingScope {
  explicit CalculatingScope(FormEnv& e) : env(e) { env.state.calculating = true; }
  ~CalculatingScope() { env.state.calculating = false; }
  FormEnv& env;
};

struct FormsFixture : harness::MemoryReturn {
  FormsFixture() { LoadTaxpayer(env); }

  // Sets the filing status digit as the taxpayer screen would, and recomputes it.
  void setStatus(char digit) {
    env.taxpayer().at(tpos::kFilingStatus) = digit;
    taxpayerHandler(env, *env.ctx.record, ev::kRecompute);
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
};

}  // namespace corv
