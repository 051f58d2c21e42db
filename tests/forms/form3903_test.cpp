#include "forms/form3903.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "forms/complete_calculation.h"
#include "forms/schedule_a.h"
#include "forms/supplemental.h"
#include "forms/warnings.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace f3903;
using SlotValues = std::vector<std::pair<int, Amount>>;

constexpr Amount kMax = std::numeric_limits<Amount>::max();
constexpr Amount kMin = std::numeric_limits<Amount>::min();

class Form3903Test : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override {
    store.getRec(records.screen, kForm3903Code);
    ctx.record = &records.screen;
  }
  FormRecord& f() { return records.screen; }
  Amount& F(int n) { return records.screen.slots[n]; }
  void compute() { form3903Handler(env, f(), ev::kRecompute); }
};

// Every computed line from the entries, with the limits by filing status and answer.
TEST_F(Form3903Test, LinesAndLimits) {
  struct Case {
    const char* what;
    char status;
    char spouseAlsoStarted;
    SlotValues entries;
    SlotValues expected;
  };
  const SlotValues bigMove = {{kMilesToNewWorkplace, 400},
                              {kMilesToOldWorkplace, 15},
                              {kHouseholdGoods, 4200},
                              {kTravel, 650},
                              {kMeals, 301},
                              {kHousehunting, 900},
                              {kTemporaryQuarters, 1100},
                              {kHuntingMeals, 1001},
                              {kOldHomeExpenses, 2500},
                              {kNewHomeExpenses, 900}};
  const std::vector<Case> cases = {
      {"single: the answer means nothing, the full limits apply",
       '1',
       'Y',
       bigMove,
       {{kDistance, 385},
        {kMealsAllowed, 241},  // 80% of 301 is 240.8
        {kMoveTotal, 891},
        {kHuntingMealsAllowed, 801},  // 80% of 1,001 is 800.8
        {kHuntingTotal, 2801},
        {kHuntingLimited, 1500},
        {kRealEstateTotal, 4900},
        {kRealEstateLimited, 3000},
        {kDeduction, 8091}}},  // 4,200 + 891 + 3,000
      {"separate, living with a spouse who also started work: half limits",
       '3',
       'Y',
       bigMove,
       {{kHuntingLimited, 750},
        {kRealEstateTotal, 4150},
        {kRealEstateLimited, 1500},
        {kDeduction, 6591}}},
      {"separate without the answer: the full limits",
       '3',
       'N',
       bigMove,
       {{kHuntingLimited, 1500}, {kRealEstateLimited, 3000}, {kDeduction, 8091}}},
      {"joint with the answer: the full limits",
       '2',
       'Y',
       bigMove,
       {{kHuntingLimited, 1500}, {kRealEstateLimited, 3000}, {kDeduction, 8091}}},
      {"below the limits every line passes, a shorter commute gives line 3 = 0",
       '1',
       ' ',
       {{kMilesToNewWorkplace, 10},
        {kMilesToOldWorkplace, 25},
        {kTravel, 100},
        {kHousehunting, 300},
        {kOldHomeExpenses, 200}},
       {{kDistance, 0},
        {kMoveTotal, 100},
        {kHuntingTotal, 300},
        {kHuntingLimited, 300},
        {kRealEstateTotal, 500},
        {kRealEstateLimited, 500},
        {kDeduction, 600}}},
      {"an empty form", '1', ' ', {}, {{kDistance, 0}, {kHuntingLimited, 0}, {kDeduction, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setStatus(c.status);
    f() = FormRecord(130, 769, true);
    for (auto [n, x] : c.entries) F(n) = x;
    f().at(kSpouseAlsoStarted) = c.spouseAlsoStarted;
    records.taxpayer.slots[tslot::kMovingExpenses] = -1;
    compute();
    for (auto [n, x] : c.expected) EXPECT_EQ(F(n), x) << "slot " << n;
    EXPECT_EQ(records.taxpayer.slots[tslot::kMovingExpenses], F(kDeduction));
  }
}

// Negative entries and entries beyond what 32 bits hold never wrap a line below its limit,
// never divide or overflow, and never make the deduction negative.
TEST_F(Form3903Test, BadEntriesGiveASoundDeduction) {
  struct Case {
    const char* what;
    SlotValues entries;
    SlotValues expected;
  };
  const std::vector<Case> cases = {
      {"the largest entries the fields take",
       {{kMilesToNewWorkplace, 999999999},
        {kHouseholdGoods, 999999999},
        {kTravel, 999999999},
        {kMeals, 999999999},
        {kHousehunting, 999999999},
        {kTemporaryQuarters, 999999999},
        {kHuntingMeals, 999999999},
        {kOldHomeExpenses, 999999999},
        {kNewHomeExpenses, 999999999}},
       {{kDistance, 999999999},
        {kMoveTotal, 1799999998},
        {kHuntingTotal, kMax},  // 2,799,999,998 would wrap negative
        {kHuntingLimited, 1500},
        {kRealEstateTotal, 2000001498},
        {kRealEstateLimited, 3000},
        {kDeduction, kMax}}},  // 2,800,002,997 would wrap negative
      {"slots at the 32-bit extremes (a loaded file)",
       {{kMilesToNewWorkplace, kMin},
        {kMilesToOldWorkplace, kMax},
        {kHousehunting, kMax},
        {kTemporaryQuarters, kMax},
        {kOldHomeExpenses, kMax},
        {kNewHomeExpenses, kMax}},
       {{kDistance, 0},
        {kHuntingLimited, 1500},
        {kRealEstateTotal, kMax},
        {kRealEstateLimited, 3000},
        {kDeduction, 3000}}},
      {"negative expenses",
       {{kHouseholdGoods, -5000}, {kTravel, 200}, {kOldHomeExpenses, -999999999}},
       {{kMoveTotal, 200}, {kRealEstateTotal, -999999999}, {kDeduction, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f() = FormRecord(130, 769, true);
    for (auto [n, x] : c.entries) F(n) = x;
    compute();
    for (auto [n, x] : c.expected) EXPECT_EQ(F(n), x) << "slot " << n;
    EXPECT_EQ(records.taxpayer.slots[tslot::kMovingExpenses], F(kDeduction));
  }
}

TEST_F(Form3903Test, AnErasedFormLeavesScheduleAAtOnce) {
  F(kHouseholdGoods) = 800;
  compute();
  ASSERT_EQ(records.taxpayer.slots[tslot::kMovingExpenses], 800);
  EXPECT_EQ(form3903Handler(env, f(), ev::kErase), Answer::kYes);
  EXPECT_EQ(records.taxpayer.slots[tslot::kMovingExpenses], 0);
}

// The complete calculation with a move stored while the return was a separate return
// whose spouses both started work.
class Form3903CalculationTest : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override {
    setStatus('3');
    FormRecord& f = records.screen;
    store.getRec(f, kForm3903Code);
    ctx.record = &f;
    f.slots[kHouseholdGoods] = 1000;
    f.slots[kHousehunting] = 2000;
    f.slots[kOldHomeExpenses] = 2500;
    f.at(kSpouseAlsoStarted) = kYes;
    f.modified = true;
    form3903Handler(env, f, ev::kRecompute);
    store.putRec(f, 0);
    // An itemized return: Schedule A is stored with its other lines.
    std::vector<Amount> a(130, 0);
    a[scha::kFirstMedical] = 100;
    store.records[recordKeyText(kScheduleACode)] = {a, ""};
  }
  Amount scheduleALine18() { return stored(kScheduleACode)->slots[scha::kMoving]; }
};

TEST_F(Form3903CalculationTest, TheHalfLimitsReachScheduleALine18) {
  CompleteCalculation(env);
  // 1,000 + the smaller of 750 + 2,500 and 1,500.
  EXPECT_EQ(scheduleALine18(), 2500);
  EXPECT_EQ(stored("0010")->slots[tslot::kMovingExpenses], 2500);
}

// The filing status changed after the form was last on its screen: one calculation
// gives the limits of the new status on Schedule A.
TEST_F(Form3903CalculationTest, AChangeOfFilingStatusTakesEffectInOneCalculation) {
  CompleteCalculation(env);
  ASSERT_EQ(scheduleALine18(), 2500);
  setStatus('1');
  CompleteCalculation(env);
  // 1,000 + the smaller of 1,500 + 2,500 and 3,000.
  EXPECT_EQ(scheduleALine18(), 4000);
  EXPECT_EQ(stored(kForm3903Code)->slots[kHuntingLimited], 1500);
  EXPECT_EQ(stored(kForm3903Code)->slots[kDeduction], 4000);
}

TEST_F(Form3903CalculationTest, ASecondCalculationChangesNothing) {
  // With a supplemental statement, which the calculation leaves as its screen stored it.
  std::vector<Amount> lines(130, 0);
  lines[supp::kFirstAmount] = 15050;
  lines[supp::kTotal] = 151;
  store.records[recordKeyText("W090 A")] = {lines, "ASCHEDULE A, LINE 20"};
  CompleteCalculation(env);
  expectSecondCalculationChangesNothing();
}

// Without a stored form the calculation clears a stale deduction and stores nothing.
TEST_F(Form3903CalculationTest, NoFormNoDeduction) {
  FormRecord& f = records.screen;
  store.getRec(f, kForm3903Code);
  store.eraRec(f);
  records.taxpayer.slots[tslot::kMovingExpenses] = 900;
  CompleteCalculation(env);
  EXPECT_EQ(stored(kForm3903Code), nullptr);
  EXPECT_EQ(scheduleALine18(), 0);
}

}  // namespace
}  // namespace corv
