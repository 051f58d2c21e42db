#include "forms/schedule_c.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/complete_calculation.h"
#include "forms/form1040.h"
#include "forms/warnings.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace schc;
using SlotValues = std::vector<std::pair<int, Amount>>;

class ScheduleCTest : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override { setStatus('2'); }

  static std::string key(char letter) {
    std::string k = recordKeyText(kScheduleCCode);
    k[5] = letter;
    return k;
  }
  // Stores business `letter` of person ('T' or 'S') with its lines computed, as its screen
  // leaves it; statutory marks the line 1 box.
  void storeBusiness(char letter, char person, SlotValues amounts, bool statutoryBox = false) {
    FormRecord f(130, 769, true);
    for (auto [slot, x] : amounts) f.slots[slot] = x;
    f.at(kSelector) = letter;
    f.at(kPerson) = person;
    if (statutoryBox) f.at(kStatutoryEmployee) = kYes;
    ComputeScheduleC(f);
    store.records[key(letter)] = {f.slots, std::string(f.text(1, kStatutoryEmployee))};
  }
  void calculate() {
    CalculatingScope scope(env);
    CalcAll(env, kScheduleCCode, &scheduleCHandler);
  }
  // The screen opened on business `letter`: loaded and computed.
  FormRecord& open(char letter) {
    ctx.key = {'C', '0', '1', '0', ' ', letter};
    ctx.record = &records.screen;
    store.getRec(records.screen, key(letter));
    scheduleCHandler(env, *env.ctx.record, ev::kLoaded);
    scheduleCHandler(env, *env.ctx.record, ev::kRecompute);
    return records.screen;
  }
  // A one-character answer typed into the notify field at position, as the data-entry
  // loop delivers it: evAccepted before it is stored, then the compute.
  void typeAnswer(int position, int notify, char answer) {
    CurrentField field;
    field.slot = position;
    field.notify = notify;
    FieldEntryState entry;
    entry.enteredText = entry.displayText = std::string(1, answer);
    env.field = &field;
    env.entry = &entry;
    EXPECT_EQ(scheduleCHandler(env, *env.ctx.record, ev::kAccepted), Answer::kYes);
    env.field = nullptr;
    env.entry = nullptr;
    records.screen.at(position) = answer;
    scheduleCHandler(env, *env.ctx.record, ev::kRecompute);
  }
  void type(int slot, Amount x) {
    records.screen.slots[slot] = x;
    scheduleCHandler(env, *env.ctx.record, ev::kRecompute);
  }
  // The five carried items of person i: gross, SE gross, net, SE net, statutory receipts.
  std::vector<Amount> carried(int i) {
    return {env.T(tslot::kScheduleCGross + i), env.T(tslot::kScheduleCSeGross + i),
            env.T(tslot::kScheduleCNet + i), env.T(tslot::kScheduleCSeNet + i),
            env.T(tslot::kStatutoryEmployee + i)};
  }
};

// One business's lines from its entries.
TEST(ScheduleCCompute, Lines) {
  struct Case {
    const char* what;
    SlotValues entries;
    SlotValues expected;
  };
  const std::vector<Case> cases = {
      {"cost of goods sold",
       {{kGrossReceipts, 50000},
        {kReturns, 1000},
        {60, 4000},
        {61, 20000},
        {62, 3000},
        {63, 2000},
        {64, 1000},
        {kEndingInventory, 5000},
        {kOtherIncome, 700}},
       {{kNetReceipts, 49000},
        {kCostTotal, 30000},
        {kGoodsSold, 25000},
        {kCostOfGoods, 25000},
        {kGrossProfit, 24000},
        {kGrossIncome, 24700},
        {kNetProfit, 24700}}},
      {"meals reduced by 20%, the further amount not",
       {{kMeals, 1000}, {kMealsUnreduced, 300}},
       {{kMealsReduction, 200}, {kMealsAllowed, 1100}, {kTotalExpenses, 1100}}},
      {"every expense line and the other expenses",
       {{kGrossReceipts, 10000},
        {kFirstExpense, 100},
        {kLastListedExpense, 200},
        {kTravel, 300},
        {kUtilities, 400},
        {kWages, 500},
        {kFirstOther, 10},
        {kLastOther, 20},
        {kHomeOffice, 1000}},
       {{kOtherExpenses, 30},
        {kTotalExpenses, 1530},
        {kTentativeProfit, 8470},
        {kNetProfit, 7470},
        {kAllowedProfit, 7470},
        {kSeNet, 7470},
        {kSeGross, 10000}}},
      {"loss limited by a negative at-risk entry",
       {{kOtherIncome, -5000}, {kAtRiskLoss, -2000}},
       {{kNetProfit, -5000}, {kAtRiskLoss, 2000}, {kAllowedProfit, -3000}}},
      {"loss limited by a positive at-risk entry",
       {{kOtherIncome, -5000}, {kAtRiskLoss, 2000}},
       {{kAllowedProfit, -3000}, {kSeNet, -3000}}},
      {"at-risk entry above the loss allows nothing, never a profit",
       {{kOtherIncome, -5000}, {kAtRiskLoss, 7000}},
       {{kNetProfit, -5000}, {kAllowedProfit, 0}}},
      {"at-risk entry ignored on a profit",
       {{kGrossReceipts, 4000}, {kAtRiskLoss, 7000}},
       {{kNetProfit, 4000}, {kAllowedProfit, 4000}}},
  };
  for (const Case& c : cases) {
    FormRecord f(130, 769, true);
    for (auto [slot, x] : c.entries) f.slots[slot] = x;
    ComputeScheduleC(f);
    for (auto [slot, x] : c.expected) EXPECT_EQ(f.slots[slot], x) << c.what << ", slot " << slot;
  }
}

// Stale computed values never survive: a second compute gives the same result.
TEST(ScheduleCCompute, RecomputeIsStable) {
  FormRecord f(130, 769, true);
  f.slots[kGrossReceipts] = 900;
  f.slots[kMeals] = 100;
  ComputeScheduleC(f);
  std::vector<Amount> first = f.slots;
  ComputeScheduleC(f);
  EXPECT_EQ(f.slots, first);
}

// Businesses A (taxpayer) and C (spouse) are summed per person; stale totals are cleared.
TEST_F(ScheduleCTest, CalculationAcrossInstances) {
  storeBusiness('A', 'T', {{kGrossReceipts, 30000}, {kFirstExpense, 10000}});
  storeBusiness('C', 'S', {{kGrossReceipts, 8000}, {kOtherIncome, 500}, {kWages, 9500}});
  env.T(tslot::kScheduleCNet) = 123456;  // left over from before
  calculate();
  EXPECT_EQ(carried(0), (std::vector<Amount>{30000, 30000, 20000, 20000, 0}));
  EXPECT_EQ(carried(1), (std::vector<Amount>{8500, 8500, -1000, -1000, 0}));
}

// A statutory employee's business goes to line 12 but not to self-employment; its gross
// receipts are carried for the earned income credit.
TEST_F(ScheduleCTest, StatutoryEmployee) {
  storeBusiness('A', 'T', {{kGrossReceipts, 12000}, {kReturns, 500}, {kFirstExpense, 1500}}, true);
  storeBusiness('B', 'T', {{kGrossReceipts, 2000}});
  calculate();
  EXPECT_EQ(carried(0), (std::vector<Amount>{13500, 2000, 12000, 2000, 12000}));
  EXPECT_EQ(carried(1), (std::vector<Amount>(5, 0)));
}

// Editing one business keeps the others' contributions and replaces its own.
TEST_F(ScheduleCTest, EditingReplacesOnlyThisBusiness) {
  storeBusiness('A', 'T', {{kGrossReceipts, 30000}});
  storeBusiness('C', 'T', {{kGrossReceipts, 1000}});
  calculate();
  open('A');
  EXPECT_EQ(env.T(tslot::kScheduleCNet), 31000);
  type(kFirstExpense, 5000);
  type(kFirstExpense, 6000);
  EXPECT_EQ(carried(0), (std::vector<Amount>{31000, 31000, 25000, 25000, 0}));
  // Marking the statutory box moves the receipts out of self-employment, and back.
  typeAnswer(kStatutoryEmployee, kNotifyStatutory, kYes);
  EXPECT_EQ(carried(0), (std::vector<Amount>{31000, 1000, 25000, 1000, 30000}));
  typeAnswer(kStatutoryEmployee, kNotifyStatutory, kNo);
  EXPECT_EQ(carried(0), (std::vector<Amount>{31000, 31000, 25000, 25000, 0}));
}

// Retyping a statutory employee's receipts replaces the figure carried for the earned
// income credit at once, also after the box is cleared and marked again.
TEST_F(ScheduleCTest, EditingStatutoryReceipts) {
  storeBusiness('A', 'T', {{kGrossReceipts, 12000}}, true);
  storeBusiness('B', 'T', {{kGrossReceipts, 2000}});
  calculate();
  open('A');
  type(kGrossReceipts, 15000);
  EXPECT_EQ(carried(0), (std::vector<Amount>{17000, 2000, 17000, 2000, 15000}));
  type(kGrossReceipts, 9000);
  EXPECT_EQ(carried(0), (std::vector<Amount>{11000, 2000, 11000, 2000, 9000}));
  typeAnswer(kStatutoryEmployee, kNotifyStatutory, kNo);
  type(kGrossReceipts, 8000);
  EXPECT_EQ(carried(0), (std::vector<Amount>{10000, 10000, 10000, 10000, 0}));
  typeAnswer(kStatutoryEmployee, kNotifyStatutory, kYes);
  type(kGrossReceipts, 7000);
  EXPECT_EQ(carried(0), (std::vector<Amount>{9000, 2000, 9000, 2000, 7000}));
}

// A business moved to the other person leaves the first person's totals at once.
TEST_F(ScheduleCTest, ChangingThePersonMovesTheTotals) {
  storeBusiness('A', 'T', {{kGrossReceipts, 7000}}, true);
  storeBusiness('B', 'S', {{kGrossReceipts, 500}});
  calculate();
  open('A');
  typeAnswer(kPerson, kNotifyPerson, kSpouseSelector);
  EXPECT_EQ(carried(0), (std::vector<Amount>(5, 0)));
  EXPECT_EQ(carried(1), (std::vector<Amount>{7500, 500, 7500, 500, 7000}));
  typeAnswer(kPerson, kNotifyPerson, kTaxpayerSelector);
  EXPECT_EQ(carried(0), (std::vector<Amount>{7000, 0, 7000, 0, 7000}));
  EXPECT_EQ(carried(1), (std::vector<Amount>{500, 500, 500, 500, 0}));
}

TEST_F(ScheduleCTest, EraseRemovesTheBusinessAtOnce) {
  storeBusiness('A', 'S', {{kGrossReceipts, 4000}});
  storeBusiness('B', 'S', {{kGrossReceipts, 600}});
  calculate();
  open('A');
  scheduleCHandler(env, *env.ctx.record, ev::kErase);
  EXPECT_EQ(carried(1), (std::vector<Amount>{600, 600, 600, 600, 0}));
}

TEST_F(ScheduleCTest, EnterDeclaresInstancesAndTheirDescription) {
  EXPECT_EQ(scheduleCHandler(env, *env.ctx.record, ev::kEnter), Answer::kHasInstances);
  EXPECT_EQ(env.state.instanceDescription.position, kBusinessName);
  EXPECT_EQ(env.state.instanceDescription.length, kBusinessNameWidth);
}

// The whole return: the profit reaches Form 1040 line 12 and Schedule SE, whose tax
// reaches lines 25 and 47; a spouse's business on a return that is not joint is reported.
TEST_F(ScheduleCTest, CompleteCalculationCarriesProfit) {
  storeBusiness('A', 'T', {{kGrossReceipts, 20000}});
  CompleteCalculation(env);
  EXPECT_EQ(stored("1040A")->slots[f1040a::kBusinessIncome], 20000);
  // 20000 x 92.35% = 18470; 15.3% of it.
  ASSERT_NE(stored("S010 T"), nullptr);
  EXPECT_EQ(stored("S010 T")->slots[70], 2290 + 536);
  EXPECT_EQ(stored("1040A")->slots[f1040a::kHalfSeTax], 1413);
  EXPECT_EQ(stored("1040B")->slots[f1040b::kSelfEmploymentTax], 2826);
  EXPECT_EQ(stored("S010 S"), nullptr);
}

// A spouse's business on a return that is not joint is reported, whether it shows a profit
// or only gross income.
TEST_F(ScheduleCTest, SpouseBusinessOnANonJointReturn) {
  const std::vector<SlotValues> businesses = {{{kGrossReceipts, 100}},
                                              {{kGrossReceipts, 500}, {kWages, 500}}};
  for (const SlotValues& amounts : businesses) {
    for (char status : {'1', '2'}) {
      FormsFixture f;
      f.setStatus(status);
      f.store.records[key('B')] = {std::vector<Amount>(130, 0), "BS"};
      for (auto [slot, x] : amounts) f.store.records[key('B')].slots[slot] = x;
      CompleteCalculation(f.env);
      EXPECT_EQ(f.env.state.warnings.contains(warning::kSpouseScheduleC), status == '1')
          << amounts.begin()->second << " " << status;
    }
  }
}

}  // namespace
}  // namespace corv
