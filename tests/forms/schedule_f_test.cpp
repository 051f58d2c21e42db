#include "forms/schedule_f.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/complete_calculation.h"
#include "forms/form1040.h"
#include "forms/schedule_se.h"
#include "forms/warnings.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace schf;
using SlotValues = std::vector<std::pair<int, Amount>>;

std::string key(char letter) {
  std::string k = recordKeyText(kScheduleFCode);
  k[5] = letter;
  return k;
}

class ScheduleFTest : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override { setStatus('2'); }

  // Stores farm `letter` of person ('T' or 'S') with its lines computed, as its screen
  // leaves it; accrualMethod marks the accrual method.
  void storeFarm(char letter, char person, SlotValues amounts, bool accrualMethod = false) {
    FormRecord f(130, 769, true);
    for (auto [slot, x] : amounts) f.slots[slot] = x;
    f.at(kSelector) = letter;
    f.at(kPerson) = person;
    if (accrualMethod) f.at(kAccrual) = kYes;
    ComputeScheduleF(f);
    store.records[key(letter)] = {f.slots, std::string(f.text(1, kAccrual))};
  }
  void calculate() {
    CalculatingScope scope(env);
    CalcAll(env, kScheduleFCode, &scheduleFHandler);
  }
  // The screen opened on farm `letter`: loaded and computed.
  FormRecord& open(char letter) {
    ctx.key = {'F', '0', '1', '0', ' ', letter};
    ctx.record = &records.screen;
    store.getRec(records.screen, key(letter));
    scheduleFHandler(env, *env.ctx.record, ev::kLoaded);
    scheduleFHandler(env, *env.ctx.record, ev::kRecompute);
    return records.screen;
  }
  // A one-character answer typed into the field at position, as the data-entry loop
  // delivers it: evAccepted before it is stored (notify fields only), then the compute.
  void typeAnswer(int position, int notify, char answer) {
    CurrentField field;
    field.slot = position;
    field.notify = notify;
    FieldEntryState entry;
    entry.enteredText = entry.displayText = std::string(1, answer);
    if (notify != 0) {
      env.field = &field;
      env.entry = &entry;
      EXPECT_EQ(scheduleFHandler(env, *env.ctx.record, ev::kAccepted), Answer::kYes);
      env.field = nullptr;
      env.entry = nullptr;
    }
    records.screen.at(position) = answer;
    scheduleFHandler(env, *env.ctx.record, ev::kRecompute);
  }
  void type(int slot, Amount x) {
    records.screen.slots[slot] = x;
    scheduleFHandler(env, *env.ctx.record, ev::kRecompute);
  }
  // The carried gross income and net profit of person i.
  std::vector<Amount> carried(int i) {
    return {env.T(tslot::kScheduleFGross + i), env.T(tslot::kScheduleFNet + i)};
  }
  // Both persons' carried gross income and net profit.
  std::vector<Amount> totals() {
    return {carried(0)[0], carried(0)[1], carried(1)[0], carried(1)[1]};
  }
  // What a fresh run of the complete calculation's step gives for the farms stored, the
  // one on the screen stored as it now stands. The step loads every farm into the screen
  // record: the screen and the totals are put back as they were.
  std::vector<Amount> rebuilt() {
    const std::vector<Amount> now = totals();
    const FormRecord screen = records.screen;
    const std::string k = key(screen.at(kSelector));
    if (store.records.contains(k)) {
      store.records[k] = {screen.slots, std::string(screen.text(1, kSomeNotAtRisk))};
    }
    calculate();
    const std::vector<Amount> fresh = totals();
    records.screen = screen;
    for (int i : {0, 1}) {
      env.T(tslot::kScheduleFGross + i) = now[2 * i];
      env.T(tslot::kScheduleFNet + i) = now[2 * i + 1];
    }
    return fresh;
  }
};

// One farm's lines from its entries.
TEST(ScheduleFCompute, Lines) {
  struct Case {
    const char* what;
    SlotValues entries;
    bool accrual;
    SlotValues expected;
  };
  const std::vector<Case> cases = {
      {"cash method: the right column of lines 3-10, not the totals of 5a-8a",
       {{kResaleSales, 9000},
        {kResaleCost, 6000},
        {kRaisedSales, 40000},
        {kCoopTotal, 900},
        {kCoopTaxable, 800},
        {kProgramTotal, 700},
        {kProgramTaxable, 600},
        {kCccElected, 500},
        {kCccForfeited, 450},
        {kCccTaxable, 400},
        {kCropReceived, 350},
        {kCropTaxable, 300},
        {kCropDeferred, 200},
        {kCustomHire, 100},
        {kOtherIncome, 50}},
       false,
       {{kResaleProfit, 3000}, {kCashIncome, 45950}, {kGrossIncome, 45950}, {kNetProfit, 45950}}},
      {"expenses of lines 12 to 34f, slot 80 included",
       {{kRaisedSales, 20000},
        {kFirstExpense, 1000},  // 12
        {30, 200},              // 23a
        {42, 300},              // 33
        {kFirstOther, 40},      // 34a
        {47, 50},               // 34e
        {kLastOther, 60}},      // 34f
       false,
       {{kTotalExpenses, 1650}, {kNetProfit, 18350}, {kAllowedProfit, 18350}}},
      {"accrual method: line 11 is Part III's line 51",
       {{kRaisedSales, 99999},
        {kAccrualSales, 30000},
        {kAccrualCoopTotal, 5000},
        {kAccrualCoopTaxable, 2000},
        {kAccrualCccForfeited, 900},
        {kAccrualOtherIncome, 1000},
        {kBeginningInventory, 8000},
        {kPurchases, 4000},
        {kEndingInventory, 7000},
        {kFirstExpense, 6000}},
       true,
       {{kCashIncome, 99999},
        {kAccrualIncome, 33000},
        {kInventoryAvailable, 12000},
        {kCostSold, 5000},
        {kAccrualGross, 28000},
        {kGrossIncome, 28000},
        {kNetProfit, 22000}}},
      {"accrual method with the closing inventory above line 48: line 50 negative",
       {{kAccrualSales, 1000}, {kBeginningInventory, 2000}, {kEndingInventory, 2500}},
       true,
       {{kCostSold, -500}, {kAccrualGross, 1500}, {kGrossIncome, 1500}}},
      {"Part III is computed but not used with the cash method",
       {{kRaisedSales, 500}, {kAccrualSales, 3000}},
       false,
       {{kAccrualGross, 3000}, {kGrossIncome, 500}}},
      {"loss limited by a negative at-risk entry",
       {{kFirstExpense, 5000}, {kAtRiskLoss, -2000}},
       false,
       {{kNetProfit, -5000}, {kAtRiskLoss, 2000}, {kAllowedProfit, -3000}}},
      {"at-risk entry above the loss allows nothing, never a profit",
       {{kFirstExpense, 5000}, {kAtRiskLoss, 7000}},
       false,
       {{kNetProfit, -5000}, {kAllowedProfit, 0}}},
      {"at-risk entry ignored on a profit",
       {{kRaisedSales, 4000}, {kAtRiskLoss, 7000}},
       false,
       {{kNetProfit, 4000}, {kAllowedProfit, 4000}}},
  };
  for (const Case& c : cases) {
    FormRecord f(130, 769, true);
    for (auto [slot, x] : c.entries) f.slots[slot] = x;
    if (c.accrual) f.at(kAccrual) = kYes;
    ComputeScheduleF(f);
    for (auto [slot, x] : c.expected) EXPECT_EQ(f.slots[slot], x) << c.what << ", slot " << slot;
    std::vector<Amount> first = f.slots;
    ComputeScheduleF(f);
    EXPECT_EQ(f.slots, first) << c.what << ": a second compute changes nothing";
  }
}

// Farms A (taxpayer), B and C (spouse) are summed per person; stale totals are cleared.
TEST_F(ScheduleFTest, CalculationAcrossInstances) {
  storeFarm('A', 'T', {{kRaisedSales, 30000}, {kFirstExpense, 10000}});
  storeFarm('B', 'S', {{kRaisedSales, 2000}, {kFirstExpense, 5000}, {kAtRiskLoss, 1000}});
  storeFarm('C', 'S', {{kAccrualSales, 9000}, {kBeginningInventory, 1000}, {kFirstExpense, 500}},
            true);
  env.T(tslot::kScheduleFNet) = 123456;  // left over from before
  calculate();
  EXPECT_EQ(carried(0), (std::vector<Amount>{30000, 20000}));
  EXPECT_EQ(carried(1), (std::vector<Amount>{2000 + 8000, -2000 + 7500}));
}

// Every edit keeps the totals equal to what a fresh complete calculation gives: a figure,
// the method, the owner, and an erase.
TEST_F(ScheduleFTest, EditingKeepsTheTotalsExact) {
  storeFarm('A', 'T', {{kRaisedSales, 30000}});
  storeFarm('B', 'T', {{kRaisedSales, 1000}});
  storeFarm('C', 'S', {{kRaisedSales, 700}});
  calculate();
  open('A');
  EXPECT_EQ(totals(), (std::vector<Amount>{31000, 31000, 700, 700}));

  type(kFirstExpense, 5000);
  type(kFirstExpense, 6000);
  EXPECT_EQ(totals(), (std::vector<Amount>{31000, 25000, 700, 700}));
  EXPECT_EQ(totals(), rebuilt());

  // The accrual method takes line 11 from Part III (nothing there yet), and back.
  type(kAccrualSales, 4000);
  typeAnswer(kAccrual, 0, kYes);
  EXPECT_EQ(totals(), (std::vector<Amount>{5000, -1000, 700, 700}));
  EXPECT_EQ(totals(), rebuilt());
  typeAnswer(kAccrual, 0, kNo);
  EXPECT_EQ(totals(), (std::vector<Amount>{31000, 25000, 700, 700}));

  type(kAtRiskLoss, 3000);
  type(kFirstExpense, 40000);  // a loss of 10000, 3000 of it not allowed
  EXPECT_EQ(totals(), (std::vector<Amount>{31000, -7000 + 1000, 700, 700}));
  EXPECT_EQ(totals(), rebuilt());

  // Moved to the spouse and back: the farm's figures follow it at once.
  typeAnswer(kPerson, kNotifyPerson, kSpouseSelector);
  EXPECT_EQ(totals(), (std::vector<Amount>{1000, 1000, 30700, -6300}));
  EXPECT_EQ(totals(), rebuilt());
  type(kFirstExpense, 10000);
  EXPECT_EQ(totals(), (std::vector<Amount>{1000, 1000, 30700, 20700}));
  typeAnswer(kPerson, kNotifyPerson, kTaxpayerSelector);
  EXPECT_EQ(totals(), (std::vector<Amount>{31000, 21000, 700, 700}));
  EXPECT_EQ(totals(), rebuilt());

  // The erased farm leaves at once.
  scheduleFHandler(env, *env.ctx.record, ev::kErase);
  store.records.erase(key('A'));
  EXPECT_EQ(totals(), (std::vector<Amount>{1000, 1000, 700, 700}));
  EXPECT_EQ(totals(), rebuilt());
}

TEST_F(ScheduleFTest, EnterDeclaresInstancesAndTheirDescription) {
  EXPECT_EQ(scheduleFHandler(env, *env.ctx.record, ev::kEnter), Answer::kHasInstances);
  EXPECT_EQ(env.state.instanceDescription.position, kFarmName);
  EXPECT_EQ(env.state.instanceDescription.length, kFarmNameWidth);
}

// The whole return: each farm's profit reaches its owner's Schedule SE, the sum reaches
// Form 1040 line 19; a second calculation changes no record and no warning.
TEST_F(ScheduleFTest, CompleteCalculationCarriesEachPersonsFarm) {
  storeFarm('A', 'T', {{kRaisedSales, 3000}, {kFirstExpense, 1000}});
  storeFarm('B', 'S', {{kRaisedSales, 20000}});
  CompleteCalculation(env);
  EXPECT_EQ(stored("1040A")->slots[f1040a::kFarmIncome], 22000);
  // The spouse's 20000: 92.35% is 18470, 15.3% of it 2290 + 536.
  ASSERT_NE(stored("S010 S"), nullptr);
  EXPECT_EQ(stored("S010 S")->slots[schse::kFarmProfit], 20000);
  EXPECT_EQ(stored("S010 S")->slots[schse::kFarmGrossCarried], 20000);
  EXPECT_EQ(stored("S010 S")->slots[schse::kTax], 2290 + 536);
  // The taxpayer's 2000: 1847 of earnings, tax 229 + 54.
  ASSERT_NE(stored("S010 T"), nullptr);
  EXPECT_EQ(stored("S010 T")->slots[schse::kFarmProfit], 2000);
  EXPECT_EQ(stored("S010 T")->slots[schse::kTax], 229 + 54);
  EXPECT_FALSE(env.state.warnings.contains(warning::kSpouseScheduleF));

  expectSecondCalculationChangesNothing();
}

// A spouse's farm on a return that is not joint is reported, whether it shows a profit or
// only gross income.
TEST_F(ScheduleFTest, SpouseFarmOnANonJointReturn) {
  const std::vector<SlotValues> farms = {{{kRaisedSales, 100}},
                                         {{kRaisedSales, 500}, {kFirstExpense, 500}}};
  for (const SlotValues& amounts : farms) {
    for (char status : {'1', '2'}) {
      FormsFixture f;
      f.setStatus(status);
      f.store.records[key('B')] = {std::vector<Amount>(130, 0), "BS"};
      for (auto [slot, x] : amounts) f.store.records[key('B')].slots[slot] = x;
      CompleteCalculation(f.env);
      EXPECT_EQ(f.env.state.warnings.contains(warning::kSpouseScheduleF), status == '1')
          << amounts.size() << " " << status;
    }
  }
}

}  // namespace
}  // namespace corv
