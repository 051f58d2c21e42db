#include "forms/schedule_a.h"

#include <gtest/gtest.h>

#include <vector>

#include "forms/complete_calculation.h"
#include "forms/form1040.h"
#include "forms/warnings.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace scha;

class ScheduleATest : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override { load(); }
  // Loads "A010" into the screen record and makes it current, as the screens do.
  void load() {
    store.getRec(records.screen, kScheduleACode);
    ctx.record = &records.screen;
  }
  FormRecord& f() { return records.screen; }
  Amount& F(int n) { return records.screen.slots[n]; }
  void setGift(int row, Amount line, Amount limitClass, Amount amount) {
    F(kFirstGiftLine + row) = line;
    F(kFirstGiftClass + row) = limitClass;
    F(kFirstGiftAmount + row) = amount;
  }
  bool warned(int n) const { return env.state.warnings.contains(n); }
};

TEST_F(ScheduleATest, ComputesEveryLineAndPostsTheCarrySlots) {
  const std::pair<int, Amount> carries[] = {
      {tslot::kAgi, 60000},
      {tslot::kStateWithheld, 2000},
      {tslot::kStateWithheld + kSpouse, 1000},
      {tslot::kLocalWithheld, 300},
      {tslot::kLocalWithheld + kSpouse, 200},
      {tslot::kMovingExpenses, 1200},
      {tslot::kEmployeeExpenses, 800},
      {tslot::kEmployeeExpenses + kSpouse, 400},
      {tslot::kNotSubjectToFloor, 150},
      {tslot::kNotSubjectToFloor + kSpouse, 250},
  };
  for (auto [slot, value] : carries) env.T(slot) = value;
  const std::pair<int, Amount> entries[] = {
      {kFirstMedical, 3000},      {kFirstMedical + 1, 2000}, {kLastMedical, 1000},
      {kOtherIncomeTaxes, 400},   {kRealEstateTaxes, 2500},  {kOtherTaxes, 100},
      {kMortgage1098, 8000},      {kMortgageOther, 1000},    {kPoints, 500},
      {kInvestmentInterest, 700}, {kCasualty, 300},          {kFurtherJob1, 300},
      {kFurtherJob2, 100},        {kOtherExpense1, 200},     {kOtherExpense2, 150},
      {kOtherDeduction, 50},      {kGambling, 100},
  };
  for (auto [slot, value] : entries) F(slot) = value;
  setGift(0, kCashLine, kClass50, 1200);
  setGift(1, kOtherLine, kClass30, 600);

  CalculatingScope calculating(env);
  EXPECT_EQ(scheduleAHandler(env, *env.ctx.record, ev::kRecompute), Answer::kYes);

  const std::pair<int, Amount> lines[] = {
      {kAgi, 60000},
      {kMedicalTotal, 6000},
      {kMedicalFloor, 4500},
      {kMedicalDeduction, 1500},
      {kWithheld, 3500},
      {kIncomeTaxes, 3900},
      {kTaxes, 6500},
      {kInterest, 10200},
      {kFirstGiftAllowed, 1200},
      {kFirstGiftAllowed + 1, 600},
      {kGiftsEntered, 1800},
      {kCashGifts, 1200},
      {kOtherGifts, 600},
      {kCarryover, 0},
      {kGifts, 1800},
      {kGiftsNotAllowed, 0},
      {kMoving, 1200},
      {kForm2106Expenses, 1200},
      {kJobExpenses, 1600},
      {kOtherExpenses, 350},
      {kMiscellaneous, 1950},
      {kMiscFloor, 1200},
      {kMiscDeduction, 750},
      {kHandicapped, 400},
      {kOtherDeductions, 550},
      {kBeforeLimit, 22800},
      {kWsTotal, 22800},
      {kWsNotReduced, 2600},  // casualty, gambling, medical, investment interest
      {kWsReducible, 20200},
      {kWsEightyPercent, 16160},
      {kWsAgi, 60000},
      {kWsThreshold, 105250},
      {kWsExcess, 0},
      {kWsThreePercent, 0},
      {kWsLimited, 0},
      {kTotal, 22800},
  };
  for (auto [slot, value] : lines) EXPECT_EQ(F(slot), value) << "slot " << slot;
  const std::pair<int, Amount> posted[] = {
      {tslot::kScheduleATaxes, 6500},         {tslot::kItemizedReduction, 0},
      {tslot::kMiscellaneousDeductions, 750}, {tslot::kMedicalDeduction, 1500},
      {tslot::kItemizedDeductions, 22800},
  };
  for (auto [slot, value] : posted) EXPECT_EQ(env.T(slot), value) << "T " << slot;
  // The gift other than cash is above $500; nothing was limited.
  EXPECT_TRUE(warned(warning::kForm8283));
  EXPECT_FALSE(warned(warning::kContributionsReduced));
  // The entered line codes and classes are left as typed.
  EXPECT_EQ(F(kFirstGiftLine + 2), 0);
  EXPECT_EQ(F(kFirstGiftClass + 2), 0);
}

// The 7.5% and 2% floors are taken only when there is something to floor, and on an
// adjusted gross income never below 0.
TEST_F(ScheduleATest, FloorsOfMedicalAndMiscellaneousDeductions) {
  struct Case {
    Amount agi, medical, expenses;
    Amount medicalFloor, medicalDeduction, miscFloor, miscDeduction;
  };
  const Case cases[] = {
      {50000, 0, 0, 0, 0, 0, 0},  // nothing entered: no floors computed
      {50000, 3000, 1500, 3750, 0, 1000, 500},
      {50000, 5000, 900, 3750, 1250, 1000, 0},
      {-5000, 1000, 400, 0, 1000, 0, 400},  // a loss: the floors are 0
      {13, 1, 1, 1, 0, 0, 1},               // 0.975 rounds to 1, 0.26 to 0
  };
  for (const Case& c : cases) {
    F(kFirstMedical) = c.medical;
    F(kOtherExpense1) = c.expenses;
    env.T(tslot::kAgi) = c.agi;
    ComputeScheduleA(env, *env.ctx.record);
    EXPECT_EQ(F(kMedicalFloor), c.medicalFloor) << c.agi << " " << c.medical;
    EXPECT_EQ(F(kMedicalDeduction), c.medicalDeduction) << c.agi << " " << c.medical;
    EXPECT_EQ(F(kMiscFloor), c.miscFloor) << c.agi << " " << c.expenses;
    EXPECT_EQ(F(kMiscDeduction), c.miscDeduction) << c.agi << " " << c.expenses;
  }
}

struct GiftRow {
  Amount line, limitClass, amount, allowed;
};

struct GiftCase {
  const char* name;
  Amount agi;
  std::vector<GiftRow> rows;
  Amount cash, other, carryover, notAllowed;
};

// Each class's limit is shared with what the smaller classes allowed before it; within a
// class line 13 comes before line 14 and 15; a blank or unknown code counts as line 13 and
// a blank or unknown class as 50%.
TEST_F(ScheduleATest, GiftLimitsByClassAndLine) {
  const GiftCase cases[] = {
      {"two 50% rows", 10000, {{1, 50, 6000, 5000}, {1, 50, 6000, 0}}, 5000, 0, 0, 7000},
      {"20% before 30%", 10000, {{1, 30, 4000, 1500}, {1, 20, 1500, 1500}}, 3000, 0, 0, 2500},
      {"20% limited", 10000, {{2, 20, 2500, 2000}, {1, 50, 4000, 3000}}, 3000, 2000, 0, 1500},
      {"blank and unknown codes",
       10000,
       {{3, 50, 1000, 500}, {0, 0, 4000, 4000}, {9, 40, 500, 500}},
       4500,
       0,
       500,
       500},
      {"line order within a class",
       10000,
       {{2, 50, 3000, 1000}, {1, 50, 4000, 4000}},
       4000,
       1000,
       0,
       2000},
      {"negative income", -100, {{1, 50, 100, 0}}, 0, 0, 0, 100},
      {"all allowed",
       100000,
       {{1, 20, 100, 100}, {2, 30, 700, 700}, {3, 50, 50, 50}},
       100,
       700,
       50,
       0},
  };
  for (const GiftCase& c : cases) {
    SCOPED_TRACE(c.name);
    f().clear();
    env.state.warnings.clear();
    env.T(tslot::kAgi) = c.agi;
    for (size_t k = 0; k < c.rows.size(); ++k) {
      setGift(int(k), c.rows[k].line, c.rows[k].limitClass, c.rows[k].amount);
    }
    CalculatingScope calculating(env);
    ComputeScheduleA(env, *env.ctx.record);
    for (size_t k = 0; k < c.rows.size(); ++k) {
      EXPECT_EQ(F(kFirstGiftAllowed + int(k)), c.rows[k].allowed) << "row " << k;
    }
    EXPECT_EQ(F(kCashGifts), c.cash);
    EXPECT_EQ(F(kOtherGifts), c.other);
    EXPECT_EQ(F(kCarryover), c.carryover);
    EXPECT_EQ(F(kGifts), c.cash + c.other + c.carryover);
    EXPECT_EQ(F(kGiftsNotAllowed), c.notAllowed);
    EXPECT_EQ(warned(warning::kContributionsReduced), c.notAllowed != 0);
  }
}

TEST_F(ScheduleATest, GiftsOtherThanCashAbove500NeedForm8283) {
  env.T(tslot::kAgi) = 100000;
  CalculatingScope calculating(env);
  setGift(0, kOtherLine, kClass50, 500);
  ComputeScheduleA(env, *env.ctx.record);
  EXPECT_FALSE(warned(warning::kForm8283));
  // A carryover or cash gift of any size does not count.
  setGift(1, kCashLine, kClass50, 5000);
  setGift(2, kCarryoverLine, kClass50, 5000);
  ComputeScheduleA(env, *env.ctx.record);
  EXPECT_FALSE(warned(warning::kForm8283));
  setGift(0, kOtherLine, kClass50, 501);
  ComputeScheduleA(env, *env.ctx.record);
  EXPECT_TRUE(warned(warning::kForm8283));
}

// The worksheet of line 26: 80% of the reducible deductions or 3% of the income above the
// threshold, whichever is smaller.
TEST_F(ScheduleATest, ItemizedLimitWorksheet) {
  struct Case {
    const char* name;
    char status;
    Amount agi, taxes, investmentInterest, casualty;
    Amount total, reduction;
  };
  const Case cases[] = {
      {"exactly at the threshold", '2', 105250, 20000, 0, 0, 20000, 0},
      {"one dollar above", '2', 105251, 20000, 0, 0, 20000, 0},
      {"3% of the excess", '1', 205250, 20000, 0, 0, 17000, 3000},
      {"80% of the reducible", '4', 1105250, 20000, 0, 0, 4000, 16000},
      {"separate threshold", '3', 105250, 20000, 0, 0, 18421, 1579},
      {"separate below its threshold", '3', 52625, 20000, 0, 0, 20000, 0},
      {"nothing reducible", '1', 205250, 0, 5000, 0, 5000, 0},
      {"80% cap leaves the unreduced", '1', 5105250, 1000, 2000, 0, 2200, 800},
      {"a negative rest is no reduction", '1', 205250, -1000, 0, 5000, 4000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f().clear();
    setStatus(c.status);
    env.T(tslot::kAgi) = c.agi;
    F(kOtherIncomeTaxes) = c.taxes;
    F(kInvestmentInterest) = c.investmentInterest;
    F(kCasualty) = c.casualty;
    ComputeScheduleA(env, *env.ctx.record);
    EXPECT_EQ(F(kTotal), c.total);
    EXPECT_EQ(F(kWsReduction), c.reduction);
    EXPECT_EQ(env.T(tslot::kItemizedReduction), c.reduction);
    EXPECT_EQ(env.T(tslot::kItemizedDeductions), c.total);
    // The worksheet's last line is filled only when the limitation applies.
    EXPECT_EQ(F(kWsLimited), F(kWsExcess) != 0 && F(kWsReducible) > 0 ? c.total : 0);
  }
}

TEST_F(ScheduleATest, WorksheetStopsEarlyWithItsLaterLinesCleared) {
  setStatus('1');
  env.T(tslot::kAgi) = 205250;
  F(kOtherIncomeTaxes) = 20000;
  ComputeScheduleA(env, *env.ctx.record);
  EXPECT_EQ(F(kWsLimited), 17000);
  // The income falls to the threshold: lines 8-10 of the worksheet are no longer shown.
  env.T(tslot::kAgi) = 105250;
  ComputeScheduleA(env, *env.ctx.record);
  EXPECT_EQ(F(kWsEightyPercent), 16000);
  EXPECT_EQ(F(kWsExcess), 0);
  EXPECT_EQ(F(kWsThreePercent), 0);
  EXPECT_EQ(F(kWsReduction), 0);
  EXPECT_EQ(F(kWsLimited), 0);
  EXPECT_EQ(env.T(tslot::kItemizedReduction), 0);
}

TEST_F(ScheduleATest, GiftRowEntriesAreValidated) {
  struct Case {
    int notify;
    Amount value;
    const char* message;  // null: accepted
  };
  const Case cases[] = {
      {kNotifyGiftLine, 1, nullptr},
      {kNotifyGiftLine, 3, nullptr},
      {kNotifyGiftLine, 0, kMustBeGiftLine},
      {kNotifyGiftLine, 4, kMustBeGiftLine},
      {kNotifyGiftLine, -1, kMustBeGiftLine},
      {kNotifyGiftClass, 20, nullptr},
      {kNotifyGiftClass, 30, nullptr},
      {kNotifyGiftClass, 50, nullptr},
      {kNotifyGiftClass, 0, kMustBeGiftClass},
      {kNotifyGiftClass, 25, kMustBeGiftClass},
      {kNotifyGiftClass, 100, kMustBeGiftClass},
  };
  for (const Case& c : cases) {
    CurrentField field;
    field.notify = c.notify;
    field.numeric = true;
    FieldEntryState entry;
    entry.enteredAmount = c.value;
    env.field = &field;
    env.entry = &entry;
    ctx.errorMessage.reset();
    EXPECT_EQ(scheduleAHandler(env, *env.ctx.record, ev::kAccepted), Answer::kYes);
    if (c.message) {
      EXPECT_EQ(ctx.errorMessage, c.message) << c.notify << " " << c.value;
    } else {
      EXPECT_FALSE(ctx.errorMessage) << c.notify << " " << c.value;
    }
  }
}

// The complete calculation's steps around Schedule A: the back page, Schedule A, the back
// page again.
class ScheduleAItemizingTest : public ScheduleATest {
 protected:
  void SetUp() override {
    setStatus('1');  // standard deduction 3,600
    env.T(tslot::kAgi) = 40000;
  }
  void backPage() {
    page(kBackPageCode);
    form1040Page2Handler(env, *env.ctx.record, ev::kRecompute);
  }
  void calculate() {
    backPage();
    CalcOne(env, kScheduleACode, scheduleAHandler, 0);
    backPage();
  }
  bool itemizes() { return records.taxpayer.at(tpos::kItemizes) == kYes; }
};

// Withholding alone can make the return itemize: the schedule it then relies on is stored
// although nobody typed into it.
TEST_F(ScheduleAItemizingTest, WithholdingAloneStoresTheSchedule) {
  env.T(tslot::kStateWithheld) = 3000;
  env.T(tslot::kLocalWithheld + kSpouse) = 700;
  calculate();
  EXPECT_TRUE(itemizes());
  const MemoryRecordStore::Stored* a = stored(kScheduleACode);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->slots[kTotal], 3700);
  EXPECT_EQ(records.work2.slots[f1040b::kDeduction], 3700);
}

TEST_F(ScheduleAItemizingTest, NoScheduleIsStoredForTheStandardDeduction) {
  env.T(tslot::kStateWithheld) = 3600;  // equal: the standard deduction is taken
  calculate();
  EXPECT_FALSE(itemizes());
  EXPECT_EQ(stored(kScheduleACode), nullptr);
}

TEST_F(ScheduleAItemizingTest, ItemizingAnywayStoresTheSchedule) {
  env.T(tslot::kStateWithheld) = 1000;
  std::string back(f1040b::kItemizeAnyway, ' ');
  back.back() = kYes;
  store.records[recordKeyText(kBackPageCode)] = {{}, back};
  calculate();
  EXPECT_TRUE(itemizes());
  ASSERT_NE(stored(kScheduleACode), nullptr);
  EXPECT_EQ(stored(kScheduleACode)->slots[kTotal], 1000);
}

// The back page's 'Y' from a total that beat the standard deduction does not count as
// itemizing anyway once the total has fallen below it.
TEST_F(ScheduleAItemizingTest, AnEarlierItemizingTotalDoesNotStoreTheSchedule) {
  env.T(tslot::kStateWithheld) = 5000;
  backPage();
  CalcOne(env, kScheduleACode, scheduleAHandler, 0);
  store.records.clear();  // the schedule the old withholding stored was erased
  env.T(tslot::kStateWithheld) = 1000;
  calculate();
  EXPECT_FALSE(itemizes());
  EXPECT_EQ(stored(kScheduleACode), nullptr);
}

// Only a missing record is marked: a stored one is written when the calculation sees it
// changed.
TEST_F(ScheduleAItemizingTest, AStoredScheduleIsNotMarkedModified) {
  env.T(tslot::kStateWithheld) = 5000;
  calculate();
  ASSERT_NE(stored(kScheduleACode), nullptr);
  load();
  EXPECT_TRUE(f().exists);
  ComputeScheduleA(env, *env.ctx.record);
  EXPECT_FALSE(f().modified);
}

}  // namespace
}  // namespace corv
