#include "forms/form2119.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/arithmetic.h"
#include "forms/complete_calculation.h"
#include "forms/form1040.h"
#include "forms/form_modules.h"
#include "forms/schedule_d.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace f2119;
using SlotValues = std::vector<std::pair<int, Amount>>;

// The answers of a sale, each a position of the string area holding 'Y' (or 'N' where the
// case says so).
using Answers = std::vector<std::pair<int, char>>;

// A sale of 150,000 less 10,000 of expenses on a home with a basis of 60,000: a gain of
// 80,000.
const SlotValues kSale = {{kSellingPrice, 150000}, {kExpenseOfSale, 10000}, {kBasis, 60000}};
// The one-time exclusion: the taxpayer was 55, owned and lived in the home 3 of the last
// 5 years and elects it.
const Answers kTakesExclusion = {{kYouAged, 'Y'}, {kOwnedAndUsed, 'Y'}, {kElectExclusion, 'Y'}};

Answers operator+(Answers a, const Answers& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
SlotValues operator+(SlotValues a, const SlotValues& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class Form2119Test : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override {
    store.getRec(records.screen, kForm2119Code);
    ctx.record = &records.screen;
  }
  FormRecord& f() { return records.screen; }
  Amount& F(int n) { return records.screen.slots[n]; }
  // A fresh record with the entries and answers, computed as its screens compute it.
  void compute(const SlotValues& entries, const Answers& answers) {
    f().clear();
    for (auto [n, x] : entries) F(n) = x;
    for (auto [p, c] : answers) f().at(p) = c;
    form2119Handler(env, f(), ev::kRecompute);
  }
  Amount shortTerm() { return env.T(tslot::kForm2119ShortTerm); }
  Amount longTerm() { return env.T(tslot::kForm2119LongTerm); }
};

// Every computed line and the carry slots for the cases of the form: the stop at no gain
// or a replacement still planned, the exclusion by filing status, the gain postponed into
// a new home, and where the taxable gain goes.
TEST_F(Form2119Test, LinesAndTheGainPosted) {
  struct Case {
    const char* name;
    char status;
    SlotValues entries;
    Answers answers;
    // Lines 6, 8a, 9f, 10, 12, 14a, 14b, 14c, 15, 16.
    std::vector<Amount> lines;
    Amount shortTerm, longTerm;
  };
  const Case cases[] = {
      {"no new home, no plan, no exclusion: long-term",
       '1',
       kSale,
       {},
       {140000, 80000, 0, 80000, 0, 0, 0, 0, 0, 0},
       0,
       80000},
      {"the same, owned a year or less: short-term",
       '1',
       kSale,
       {{kShortTerm, 'Y'}},
       {140000, 80000, 0, 80000, 0, 0, 0, 0, 0, 0},
       80000,
       0},
      {"the whole gain excluded",
       '2',
       kSale,
       kTakesExclusion,
       {140000, 80000, 80000, 0, 0, 0, 0, 0, 0, 0},
       0,
       0},
      {"a gain of 90,000 married filing separately: 62,500 excluded, the rest long-term",
       '3',
       {{kSellingPrice, 150000}, {kBasis, 60000}},
       kTakesExclusion + Answers{{kShortTerm, 'Y'}},
       {150000, 90000, 62500, 27500, 0, 0, 0, 0, 0, 0},
       0,
       27500},
      {"a gain of 175,000 on a joint return: 125,000 excluded",
       '2',
       {{kSellingPrice, 250000}, {kExpenseOfSale, 15000}, {kBasis, 60000}},
       Answers{{kBothAged, 'Y'}, {kOwnedAndUsed, 'Y'}, {kElectExclusion, 'Y'}},
       {235000, 175000, 125000, 50000, 0, 0, 0, 0, 0, 0},
       0,
       50000},
      {"the spouse 55 is enough",
       '4',
       kSale,
       Answers{{kSpouseAged, 'Y'}, {kOwnedAndUsed, 'Y'}, {kElectExclusion, 'Y'}},
       {140000, 80000, 80000, 0, 0, 0, 0, 0, 0, 0},
       0,
       0},
      {"not elected",
       '1',
       kSale,
       Answers{{kYouAged, 'Y'}, {kOwnedAndUsed, 'Y'}, {kElectExclusion, 'N'}},
       {140000, 80000, 0, 80000, 0, 0, 0, 0, 0, 0},
       0,
       80000},
      {"not 3 of the last 5 years",
       '1',
       kSale,
       Answers{{kYouAged, 'Y'}, {kOwnedAndUsed, 'N'}, {kElectExclusion, 'Y'}},
       {140000, 80000, 0, 80000, 0, 0, 0, 0, 0, 0},
       0,
       80000},
      {"nobody 55",
       '1',
       kSale,
       Answers{{kOwnedAndUsed, 'Y'}, {kElectExclusion, 'Y'}},
       {140000, 80000, 0, 80000, 0, 0, 0, 0, 0, 0},
       0,
       80000},
      {"a new home for 200,000 takes the whole gain",
       '1',
       kSale + SlotValues{{kNewHomeCost, 200000}},
       {{kNewHome, 'Y'}},
       {140000, 80000, 0, 80000, 140000, 200000, 0, 0, 80000, 120000},
       0,
       0},
      {"a new home for 100,000 after 5,000 of fixing-up: 35,000 taxable",
       '1',
       kSale + SlotValues{{kNewHomeCost, 100000}, {kFixingUp, 5000}},
       {{kNewHome, 'Y'}},
       {140000, 80000, 0, 80000, 135000, 100000, 35000, 35000, 45000, 55000},
       0,
       35000},
      {"the exclusion, then a new home for 50,000 postpones the rest",
       '2',
       {{kSellingPrice, 250000}, {kExpenseOfSale, 15000}, {kBasis, 60000}, {kNewHomeCost, 50000}},
       kTakesExclusion + Answers{{kNewHome, 'Y'}},
       {235000, 175000, 125000, 50000, 235000, 175000, 60000, 50000, 0, 50000},
       0,
       50000},
      {"the exclusion and a new home for 150,000: nothing taxable",
       '2',
       {{kSellingPrice, 250000}, {kExpenseOfSale, 15000}, {kBasis, 60000}, {kNewHomeCost, 150000}},
       kTakesExclusion + Answers{{kNewHome, 'Y'}},
       {235000, 175000, 125000, 50000, 235000, 275000, 0, 0, 50000, 100000},
       0,
       0},
      {"a home still to be bought within the replacement period: stop",
       '1',
       kSale + SlotValues{{kNewHomeCost, 100000}},
       Answers{{kPlanToReplace, 'Y'}} + kTakesExclusion,
       {140000, 80000, 0, 0, 0, 0, 0, 0, 0, 0},
       0,
       0},
      {"a new home bought: the plan answer does not matter",
       '1',
       kSale + SlotValues{{kNewHomeCost, 100000}},
       {{kPlanToReplace, 'Y'}, {kNewHome, 'Y'}},
       {140000, 80000, 0, 80000, 140000, 100000, 40000, 40000, 40000, 60000},
       0,
       40000},
      {"an installment sale computes every line and posts nothing",
       '1',
       kSale + SlotValues{{kNewHomeCost, 100000}},
       {{kNewHome, 'Y'}, {kInstallmentSale, 'Y'}},
       {140000, 80000, 0, 80000, 140000, 100000, 40000, 40000, 40000, 60000},
       0,
       0},
      {"a loss: nothing below line 8a",
       '1',
       {{kSellingPrice, 100000}, {kExpenseOfSale, 6000}, {kBasis, 120000}},
       kTakesExclusion + Answers{{kNewHome, 'Y'}},
       {94000, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       0,
       0},
  };
  const int lines[] = {
      kAmountRealized,   kGain,         kExclusion,   kGainAfterExclusion, kAdjustedSalesPrice,
      kExclusionAndCost, kGainOverCost, kTaxableGain, kPostponedGain,      kNewHomeBasis};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setStatus(c.status);
    // A stale carry of an earlier sale is replaced, never added to.
    env.T(tslot::kForm2119ShortTerm) = 7;
    env.T(tslot::kForm2119LongTerm) = 7;
    compute(c.entries, c.answers);
    std::vector<Amount> got;
    for (int n : lines) got.push_back(F(n));
    EXPECT_EQ(got, c.lines);
    EXPECT_EQ(shortTerm(), c.shortTerm);
    EXPECT_EQ(longTerm(), c.longTerm);
  }
}

// A compute that stops early leaves no line of an earlier compute behind, and an erased
// form (an empty record) takes its gain off Schedule D at once.
TEST_F(Form2119Test, NothingStaleSurvives) {
  setStatus('2');
  compute({{kSellingPrice, 250000}, {kBasis, 60000}, {kNewHomeCost, 150000}},
          kTakesExclusion + Answers{{kNewHome, 'Y'}});
  ASSERT_NE(F(kPostponedGain), 0);
  f().at(kPlanToReplace) = kYes;
  f().at(kNewHome) = 'N';
  form2119Handler(env, f(), ev::kRecompute);
  for (int n : {kExclusion, kGainAfterExclusion, kAdjustedSalesPrice, kExclusionAndCost,
                kGainOverCost, kTaxableGain, kPostponedGain, kNewHomeBasis}) {
    EXPECT_EQ(F(n), 0) << "slot " << n;
  }

  compute(kSale, {});
  ASSERT_EQ(longTerm(), 80000);
  compute({}, {});
  EXPECT_EQ(longTerm(), 0);
  EXPECT_EQ(shortTerm(), 0);
  EXPECT_EQ(F(kGain), 0);
}

// Entries a user can type that make no sense for a sale (negative amounts, the largest
// amounts the fields take) still give a sound form: the gain posted is never negative,
// line 14c never exceeds line 10, and lines 14c and 15 make up line 10.
TEST_F(Form2119Test, BadEntriesGiveASoundForm) {
  constexpr Amount kLargest = 99999999;  // ten columns with the commas and the sign
  const SlotValues cases[] = {
      {{kSellingPrice, -50000}, {kBasis, 10000}},
      {{kSellingPrice, 150000}, {kExpenseOfSale, -10000}, {kBasis, -60000}},
      {{kSellingPrice, kLargest},
       {kExpenseOfSale, -kLargest},
       {kBasis, -kLargest},
       {kFixingUp, -kLargest},
       {kNewHomeCost, -kLargest}},
      {{kSellingPrice, kLargest}, {kNewHomeCost, kLargest}, {kFixingUp, kLargest}},
      {{kSellingPrice, 150000}, {kNewHomeCost, -20000}},
  };
  for (char status : {'2', '3'}) {
    setStatus(status);
    for (const SlotValues& entries : cases) {
      for (const Answers& answers :
           {Answers{}, Answers{{kNewHome, 'Y'}}, kTakesExclusion + Answers{{kNewHome, 'Y'}}}) {
        compute(entries, answers);
        SCOPED_TRACE(testing::Message() << "status " << status << " price " << F(kSellingPrice)
                                        << " new home " << f().at(kNewHome));
        EXPECT_GE(F(kGain), 0);
        EXPECT_GE(longTerm(), 0);
        EXPECT_EQ(shortTerm(), 0);
        EXPECT_LE(F(kTaxableGain), F(kGainAfterExclusion));
        EXPECT_GE(F(kExclusion), 0);
        EXPECT_LE(F(kExclusion), kExclusionLimit);
        if (f().at(kNewHome) == kYes && F(kGainAfterExclusion) > 0) {
          EXPECT_EQ(Sum(F(kTaxableGain), F(kPostponedGain)), F(kGainAfterExclusion));
          EXPECT_EQ(longTerm(), F(kTaxableGain));
        } else {
          EXPECT_EQ(longTerm(), F(kGainAfterExclusion));
        }
      }
    }
  }
}

TEST_F(Form2119Test, TheScreensAskToEraseAllOfForm2119) {
  EXPECT_EQ(formErasePrompt(HandlerId::kForm2119), "ERASE ALL OF FORM 2119");
  EXPECT_EQ(formHandler(HandlerId::kForm2119), &form2119Handler);
}

// A complete return: a joint return that sold its home for 250,000 less 15,000 of
// expenses, with a basis of 60,000, and took the exclusion: 175,000 of gain, 125,000
// excluded, 50,000 to Schedule D line 10 and on to Form 1040 line 13.
class Form2119CalculationTest : public Form2119Test {
 protected:
  void SetUp() override {
    setStatus('2');
    std::vector<Amount> slots(130, 0);
    slots[kSellingPrice] = 250000;
    slots[kExpenseOfSale] = 15000;
    slots[kBasis] = 60000;
    std::string answers(kOwnedAndUsed + 1, ' ');
    answers[kYouAged - 1] = kYes;
    answers[kOwnedAndUsed - 1] = kYes;
    answers[kElectExclusion - 1] = kYes;
    store.records[recordKeyText(kForm2119Code)] = {slots, answers};
  }
  Amount storedSlot(std::string_view code, int n) {
    const MemoryRecordStore::Stored* r = stored(code);
    return r == nullptr ? 0 : r->slots[n];
  }
  // The filing status changed as the taxpayer screen changes it, without a visit to Form
  // 2119's screens.
  void changeStatus(char digit) {
    ctx.record = &records.taxpayer;
    setStatus(digit);
  }
};

TEST_F(Form2119CalculationTest, TheTaxableGainReachesLine13) {
  CompleteCalculation(env);
  EXPECT_EQ(storedSlot(kForm2119Code, kExclusion), 125000);
  EXPECT_EQ(storedSlot(kForm2119Code, kGainAfterExclusion), 50000);
  // The long-term page did not exist: the gain creates it.
  ASSERT_NE(stored(kScheduleDLongTermCode), nullptr);
  EXPECT_EQ(storedSlot(kScheduleDLongTermCode, schd::kForm2119Gain), 50000);
  EXPECT_EQ(stored(kScheduleDShortTermCode), nullptr);
  EXPECT_EQ(storedSlot(kFrontPageCode, f1040a::kCapitalGain), 50000);
  EXPECT_EQ(storedSlot(kTaxpayerRecordCode, tslot::kCapitalGain), 50000);
}

// The exclusion limit follows the filing status: a calculation after the status changed
// recomputes Form 2119, and one after no change leaves it as it is.
TEST_F(Form2119CalculationTest, AChangedFilingStatusRecomputesTheExclusion) {
  CompleteCalculation(env);
  ASSERT_EQ(storedSlot(kFrontPageCode, f1040a::kCapitalGain), 50000);

  changeStatus('3');
  CompleteCalculation(env);
  EXPECT_EQ(storedSlot(kForm2119Code, kExclusion), 62500);
  EXPECT_EQ(storedSlot(kScheduleDLongTermCode, schd::kForm2119Gain), 112500);
  EXPECT_EQ(storedSlot(kFrontPageCode, f1040a::kCapitalGain), 112500);

  // Without a change the form is not visited: an entry changed behind its screens stays
  // uncomputed, and the gain carried stays.
  store.records[recordKeyText(kForm2119Code)].slots[kBasis] = 0;
  CompleteCalculation(env);
  EXPECT_EQ(storedSlot(kForm2119Code, kGain), 175000);
  EXPECT_EQ(storedSlot(kFrontPageCode, f1040a::kCapitalGain), 112500);

  changeStatus('2');
  CompleteCalculation(env);
  EXPECT_EQ(storedSlot(kForm2119Code, kGain), 235000);
  EXPECT_EQ(storedSlot(kFrontPageCode, f1040a::kCapitalGain), 110000);
}

// The status changed, the form computed on its screen under it, and the status changed
// back before the next calculation: that calculation finds the status it started from,
// and still recomputes the form the separate limit was applied to.
TEST_F(Form2119CalculationTest, AStatusChangedAndBackRecomputesAFormComputedInBetween) {
  CompleteCalculation(env);
  ASSERT_EQ(storedSlot(kFrontPageCode, f1040a::kCapitalGain), 50000);

  changeStatus('3');
  store.getRec(records.screen, kForm2119Code);
  ctx.record = &records.screen;
  form2119Handler(env, records.screen, ev::kRecompute);
  records.screen.modified = true;
  store.putRec(records.screen, 0);
  ASSERT_EQ(longTerm(), 112500);
  changeStatus('2');

  CompleteCalculation(env);
  EXPECT_EQ(storedSlot(kForm2119Code, kExclusion), 125000);
  EXPECT_EQ(storedSlot(kScheduleDLongTermCode, schd::kForm2119Gain), 50000);
  EXPECT_EQ(storedSlot(kFrontPageCode, f1040a::kCapitalGain), 50000);
}

TEST_F(Form2119CalculationTest, ASecondCalculationChangesNothing) {
  // A short-term sale into a new home as well, so both pages of Schedule D take part.
  auto& r = store.records[recordKeyText(kForm2119Code)];
  r.slots[kNewHomeCost] = 40000;
  r.strings[kNewHome - 1] = kYes;
  r.strings[kElectExclusion - 1] = 'N';
  r.strings += std::string(kShortTerm - r.strings.size(), ' ');
  r.strings[kShortTerm - 1] = kYes;
  CompleteCalculation(env);
  ASSERT_EQ(storedSlot(kScheduleDShortTermCode, schd::kForm2119Gain), 175000);
  expectSecondCalculationChangesNothing();
}

}  // namespace
}  // namespace corv
