#include "forms/form4562.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "forms/complete_calculation.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using SlotValues = std::vector<std::pair<int, Amount>>;

constexpr Amount kLargest = std::numeric_limits<Amount>::max();
constexpr Amount kNineDigits = 999999999;  // the largest amount a field takes

FormRecord emptyRecord() {
  return FormRecord(130, 769, true);
}

std::string key(std::string_view code, char letter) {
  std::string k = recordKeyText(code);
  k[5] = letter;
  return k;
}

// Page 1's Part I and total from its entries, the section 179 limits first.
TEST(Form4562Compute, Page1Lines) {
  using namespace f4562a;
  struct Case {
    const char* what;
    SlotValues entries;
    SlotValues expected;
  };
  const std::vector<Case> cases = {
      {"no property: the full dollar limit",
       {},
       {{kMaximumLimit, 10000},
        {kThreshold, 200000},
        {kReduction, 0},
        {kDollarLimit, 10000},
        {kSection179, 0},
        {kTotal, 0}}},
      {"cost at the threshold reduces nothing",
       {{kCost, 200000}},
       {{kReduction, 0}, {kDollarLimit, 10000}}},
      {"cost 5,000 above the threshold",
       {{kCost, 205000}},
       {{kReduction, 5000}, {kDollarLimit, 5000}}},
      {"cost 10,000 above the threshold leaves no limit",
       {{kCost, 210000}, {kPropertyElected, 4000}, {kIncomeLimitEntered, 50000}},
       {{kReduction, 10000}, {kDollarLimit, 0}, {kTentative, 0}, {kSection179, 0}}},
      {"cost far above the threshold",
       {{kCost, 900000}},
       {{kReduction, 700000}, {kDollarLimit, 0}}},
      {"elected costs of both rows and the listed property, limited by line 5",
       {{kPropertyElected, 3000},
        {kPropertyElected + 1, 4000},
        {kListedElected, 5000},
        {kIncomeLimitEntered, 50000}},
       {{kElectedTotal, 12000},
        {kTentative, 10000},
        {kIncomeLimit, 10000},
        {kSection179, 10000},
        {kCarryoverTo1993, 0},  // what line 5 does not allow is not carried over
        {kTotal, 10000}}},
      {"the business income limit holds the deduction back; the rest carries over",
       {{kPropertyElected, 6000}, {kCarryoverFrom1991, 1500}, {kIncomeLimitEntered, 4000}},
       {{kTentative, 6000}, {kIncomeLimit, 4000}, {kSection179, 4000}, {kCarryoverTo1993, 3500}}},
      {"the 1991 carryover is used when the income allows",
       {{kPropertyElected, 2000}, {kCarryoverFrom1991, 1500}, {kIncomeLimitEntered, 30000}},
       {{kSection179, 3500}, {kCarryoverTo1993, 0}}},
      {"no business income entered: no deduction, all carried over",
       {{kPropertyElected, 2000}},
       {{kIncomeLimit, 0}, {kSection179, 0}, {kCarryoverTo1993, 2000}}},
      {"a business loss is no income limit below 0",
       {{kPropertyElected, 2000}, {kIncomeLimitEntered, -7000}},
       {{kIncomeLimit, 0}, {kSection179, 0}, {kCarryoverTo1993, 2000}}},
      {"negative elected costs and carryover count as 0",
       {{kPropertyElected, -3000},
        {kListedElected, -500},
        {kCarryoverFrom1991, -800},
        {kIncomeLimitEntered, 9000}},
       {{kElectedTotal, 0}, {kTentative, 0}, {kSection179, 0}, {kCarryoverTo1993, 0}}},
      {"line 20: lines 14 and 15 in column (g), lines 16-19 and line 12",
       {{kGdsDeduction, 1000},
        {kGdsDeduction + 9, 900},
        {kAdsDeduction + 2, 300},
        {kListedDepreciation, 1920},
        {kEarlierAssets, 700},
        {kElected168f1, 20},
        {kAcrsOther, 80},
        {kPropertyElected, 2500},
        {kIncomeLimitEntered, 9000},
        {kGdsBasis, 5000},
        {kAdsBasis, 7000},
        {kBasis263A, 400}},
       {{kSection179, 2500}, {kTotal, 7420}}},
  };
  for (const Case& c : cases) {
    FormRecord f = emptyRecord();
    for (auto [slot, x] : c.entries) f.slots[slot] = x;
    ComputeForm4562Page1(f);
    for (auto [slot, x] : c.expected) EXPECT_EQ(f.slots[slot], x) << c.what << ", slot " << slot;
  }
}

// The largest entries on every line hold the totals at the largest amount instead of
// wrapping them around to a loss; the smallest give no deduction.
TEST(Form4562Compute, LargestEntriesNeverWrap) {
  using namespace f4562a;
  FormRecord f = emptyRecord();
  for (int n = kFirstDeduction; n <= kLastDeduction; ++n) f.slots[n] = kNineDigits;
  f.slots[kPropertyElected] = f.slots[kPropertyElected + 1] = kNineDigits;
  f.slots[kListedElected] = kLargest;
  f.slots[kCarryoverFrom1991] = kNineDigits;
  f.slots[kIncomeLimitEntered] = kNineDigits;
  f.slots[kCost] = -kNineDigits;
  ComputeForm4562Page1(f);
  EXPECT_EQ(f.slots[kDollarLimit], 10000);
  EXPECT_EQ(f.slots[kElectedTotal], kLargest);
  EXPECT_EQ(f.slots[kSection179], 10000);
  EXPECT_EQ(f.slots[kCarryoverTo1993], kNineDigits);  // 10,000 + 999,999,999 - 10,000
  EXPECT_EQ(f.slots[kTotal], kLargest);

  FormRecord listed = emptyRecord();
  for (int r = 0; r < f4562b::kRows; ++r) listed.slots[f4562b::kDepreciation + r] = kNineDigits;
  for (int r = 0; r < f4562b::kQualifiedRows; ++r) {
    listed.slots[f4562b::kElected + r] = -kNineDigits;
  }
  ComputeForm4562Listed(listed);
  EXPECT_EQ(listed.slots[f4562b::kDepreciationTotal], kLargest);
  EXPECT_EQ(listed.slots[f4562b::kElectedTotal], std::numeric_limits<Amount>::min());
}

TEST(Form4562Compute, ListedPropertyAndVehicles) {
  FormRecord listed = emptyRecord();
  using namespace f4562b;
  listed.slots[kDepreciation] = 1920;
  listed.slots[kDepreciation + 5] = 300;  // a line 24 row
  listed.slots[kElected] = 1500;
  listed.slots[kElected + 2] = 250;
  listed.slots[kCost] = 12000;  // cost and basis are not added
  listed.slots[kBasis] = 9600;
  ComputeForm4562Listed(listed);
  EXPECT_EQ(listed.slots[kDepreciationTotal], 2220);
  EXPECT_EQ(listed.slots[kElectedTotal], 1750);

  FormRecord vehicles = emptyRecord();
  using namespace f4562c;
  const int v3 = kVehicleStep * 2;  // the third vehicle
  vehicles.slots[kBusinessMiles] = 12000;
  vehicles.slots[kCommutingMiles] = 3000;
  vehicles.slots[kPersonalMiles] = 1500;
  vehicles.slots[v3 + kBusinessMiles] = 800;
  vehicles.slots[v3 + kTotalMiles] = 99;  // a stale total is recomputed
  vehicles.slots[kAmortization] = 400;
  vehicles.slots[kAmortization + 1] = 60;
  vehicles.slots[kEarlierAmortization] = 40;
  vehicles.slots[kAmortizable] = 6000;  // not part of the total
  ComputeForm4562Vehicles(vehicles);
  EXPECT_EQ(vehicles.slots[kTotalMiles], 16500);
  EXPECT_EQ(vehicles.slots[v3 + kTotalMiles], 800);
  EXPECT_EQ(vehicles.slots[kVehicleStep + kTotalMiles], 0);
  EXPECT_EQ(vehicles.slots[kAmortizationTotal], 500);
}

class Form4562Test : public ::testing::Test, public FormsFixture {
 protected:
  // Opens the screen of record `code` on instance `letter`, as the screen loop does.
  FormRecord& open(std::string_view code, char letter, FormHandler handler) {
    std::string k = key(code, letter);
    std::copy(k.begin(), k.end(), ctx.key.begin());
    ctx.record = &records.screen;
    store.getRec(records.screen, k);
    handler(env, records.screen, ev::kLoaded);
    handler(env, records.screen, ev::kRecompute);
    return records.screen;
  }
  // Types listed property on the open Part V screen and leaves it: the record is written,
  // then the handler hears that it was.
  void leavePartV(SlotValues amounts) {
    FormRecord& f = records.screen;
    for (auto [slot, x] : amounts) f.slots[slot] = x;
    form4562ListedHandler(env, f, ev::kRecompute);
    f.modified = true;
    store.putRec(f, 0);
    form4562ListedHandler(env, f, ev::kSaved);
  }
  void storePage1(char letter, SlotValues amounts) {
    FormRecord f = emptyRecord();
    for (auto [slot, x] : amounts) f.slots[slot] = x;
    f.at(f4562a::kSelector) = letter;
    f.setText(f4562a::kActivity, "CARPENTRY", 9);
    ComputeForm4562Page1(f);
    store.records[key(kForm4562Code, letter)] = {f.slots, std::string(f.text(1, 19))};
  }
};

// Leaving Part V carries lines 25 and 26 to page 1's lines 19 and 7 of the same letter and
// recomputes page 1; the screen record stays Part V's, with everything typed on it.
TEST_F(Form4562Test, LeavingPartVCarriesListedPropertyToPage1) {
  storePage1('B', {{f4562a::kPropertyElected, 2000}, {f4562a::kIncomeLimitEntered, 50000}});
  storePage1('C', {});
  FormRecord& partV = open(kForm4562ListedCode, 'B', &form4562ListedHandler);
  partV.setText(f4562b::kRowText, "PICKUP TRUCK", f4562b::kTypeWidth);
  leavePartV({{f4562b::kDepreciation, 1920}, {f4562b::kElected, 1500}});

  EXPECT_EQ(records.screen.keyView(), key(kForm4562ListedCode, 'B'));
  EXPECT_EQ(records.screen.text(f4562b::kRowText, 12), "PICKUP TRUCK");
  EXPECT_EQ(records.screen.slots[f4562b::kDepreciationTotal], 1920);
  ASSERT_NE(stored("4562AB"), nullptr);
  const std::vector<Amount>& page1 = stored("4562AB")->slots;
  EXPECT_EQ(page1[f4562a::kListedDepreciation], 1920);
  EXPECT_EQ(page1[f4562a::kListedElected], 1500);
  EXPECT_EQ(page1[f4562a::kElectedTotal], 3500);
  EXPECT_EQ(page1[f4562a::kSection179], 3500);
  EXPECT_EQ(page1[f4562a::kTotal], 5420);
  EXPECT_EQ(stored("4562AB")->strings.substr(f4562a::kActivity - 1), "CARPENTRY");
  // The other activity's page 1 is not touched.
  EXPECT_EQ(stored("4562AC")->slots[f4562a::kListedDepreciation], 0);
}

// Page 1 is written whenever the totals differ from what it holds: created for listed
// property with no page 1 yet, rewritten when they fall back to 0 or Part V is erased, and
// not written when they already agree.
TEST_F(Form4562Test, Page1IsWrittenOnlyWhenTheTotalsDiffer) {
  open(kForm4562ListedCode, 'A', &form4562ListedHandler);
  leavePartV({});
  EXPECT_EQ(stored("4562AA"), nullptr);  // nothing listed, no page 1: nothing written

  leavePartV({{f4562b::kDepreciation + 4, 600}});
  ASSERT_NE(stored("4562AA"), nullptr);
  EXPECT_EQ(stored("4562AA")->slots[f4562a::kListedDepreciation], 600);
  EXPECT_EQ(stored("4562AA")->slots[f4562a::kTotal], 600);
  EXPECT_EQ(stored("4562AA")->strings.substr(0, 1), "A");

  // An unchanged total writes nothing: a mark in the stored page 1 survives.
  store.records["4562AA"].slots[f4562a::kBasis263A] = 77;
  leavePartV({});
  EXPECT_EQ(stored("4562AA")->slots[f4562a::kBasis263A], 77);

  leavePartV({{f4562b::kDepreciation + 4, 0}});
  EXPECT_EQ(stored("4562AA")->slots[f4562a::kListedDepreciation], 0);
  EXPECT_EQ(stored("4562AA")->slots[f4562a::kTotal], 0);

  leavePartV({{f4562b::kElected + 1, 900}});
  EXPECT_EQ(stored("4562AA")->slots[f4562a::kListedElected], 900);
  EXPECT_EQ(form4562ListedHandler(env, records.screen, ev::kErase), Answer::kYes);
  EXPECT_EQ(stored("4562AA")->slots[f4562a::kListedElected], 0);
  EXPECT_EQ(stored("4562AA")->slots[f4562a::kCarryoverTo1993], 0);
}

// The business use percentage is checked as it is typed.
TEST_F(Form4562Test, BusinessUsePercentage) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  const Case cases[] = {
      {"      ", true}, {"80", true},     {"100", true},    {"0", true},      {"62.5", true},
      {"75%", true},    {" 100.0", true}, {"101", false},   {"100.5", false}, {"-5", false},
      {"1000", false},  {"ABC", false},   {"5.5.5", false}, {"%", false},     {".", false},
  };
  CurrentField field;
  field.notify = f4562b::kNotifyPercent;
  for (const Case& c : cases) {
    FieldEntryState entry;
    entry.enteredText = entry.displayText = c.typed;
    env.field = &field;
    env.entry = &entry;
    ctx.errorMessage.reset();
    EXPECT_EQ(form4562ListedHandler(env, records.screen, ev::kAccepted), Answer::kYes);
    EXPECT_EQ(!ctx.errorMessage.has_value(), c.accepted) << '"' << c.typed << '"';
  }
  env.field = nullptr;
  env.entry = nullptr;
}

TEST_F(Form4562Test, EnterDeclaresInstancesAndTheirDescriptions) {
  EXPECT_EQ(form4562Page1Handler(env, records.screen, ev::kEnter), Answer::kHasInstances);
  EXPECT_EQ(env.state.instanceDescription.position, f4562a::kActivity);
  EXPECT_EQ(env.state.instanceDescription.length, f4562a::kDescriptionWidth);
  // The other two records have no description: the list shows the letters alone.
  EXPECT_EQ(form4562ListedHandler(env, records.screen, ev::kEnter), Answer::kHasInstances);
  EXPECT_EQ(env.state.instanceDescription.position, 0);
  form4562Page1Handler(env, records.screen, ev::kEnter);
  EXPECT_EQ(form4562VehiclesHandler(env, records.screen, ev::kEnter), Answer::kHasInstances);
  EXPECT_EQ(env.state.instanceDescription.position, 0);
}

// Form 4562 posts nothing to other forms: a complete calculation of a return using it,
// and a second one, change no Form 4562 record and no carry slot.
TEST_F(Form4562Test, CompleteCalculationLeavesTheFormAsStored) {
  storePage1('A', {{f4562a::kCost, 205000},
                   {f4562a::kPropertyElected, 4000},
                   {f4562a::kIncomeLimitEntered, 20000}});
  open(kForm4562ListedCode, 'A', &form4562ListedHandler);
  leavePartV({{f4562b::kDepreciation, 1920}, {f4562b::kElected, 1500}});
  FormRecord& vehicles = open(kForm4562VehiclesCode, 'A', &form4562VehiclesHandler);
  vehicles.slots[f4562c::kBusinessMiles] = 9000;
  vehicles.at(f4562c::kVehicleAnswers) = 'Y';
  form4562VehiclesHandler(env, vehicles, ev::kRecompute);
  vehicles.modified = true;
  store.putRec(vehicles, 0);

  auto form4562 = [this] {
    std::vector<MemoryRecordStore::Stored> v;
    for (const std::string& k : store.keys("4562")) v.push_back(store.records[k]);
    return v;
  };
  const auto before = form4562();
  ASSERT_EQ(before.size(), 3u);
  CompleteCalculation(env);
  EXPECT_EQ(form4562().size(), 3u);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(form4562()[i].slots, before[i].slots);
    EXPECT_EQ(form4562()[i].strings, before[i].strings);
  }
  EXPECT_EQ(stored("4562AA")->slots[f4562a::kSection179], 5000);
  expectSecondCalculationChangesNothing();
}

}  // namespace
}  // namespace corv
