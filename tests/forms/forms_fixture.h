// The shared return in memory and its FormEnv, with what the form handlers' tests do to
// it. No console: the forms cannot reach one.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "forms/complete_calculation.h"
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
  // Runs the complete calculation once more and expects every stored record, the
  // taxpayer's slots and the warnings to stay as the previous calculation left them.
  void expectSecondCalculationChangesNothing() {
    const std::map<std::string, MemoryRecordStore::Stored> before = store.records;
    const std::vector<Amount> taxpayer = records.taxpayer.slots;
    const WarningList warnings = env.state.warnings;
    CompleteCalculation(env);
    EXPECT_EQ(records.taxpayer.slots, taxpayer);
    expectSameRecords(before);
    EXPECT_EQ(env.state.warnings.count, warnings.count);
    EXPECT_EQ(env.state.warnings.numbers, warnings.numbers);
  }
  // Expects the stored records to be those of before: the same keys, slots and strings.
  void expectSameRecords(const std::map<std::string, MemoryRecordStore::Stored>& before) {
    EXPECT_EQ(store.records.size(), before.size());
    for (const auto& [key, r] : before) {
      auto it = store.records.find(key);
      if (it == store.records.end()) {
        ADD_FAILURE() << "record " << key << " is gone";
        continue;
      }
      EXPECT_EQ(it->second.slots, r.slots) << "record " << key;
      EXPECT_EQ(it->second.strings, r.strings) << "record " << key;
    }
    for (const auto& [key, r] : store.records) {
      if (!before.contains(key)) ADD_FAILURE() << "record " << key << " is new";
    }
  }
};

}  // namespace corv
