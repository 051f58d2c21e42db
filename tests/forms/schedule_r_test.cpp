#include "forms/schedule_r.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/complete_calculation.h"
#include "forms/form1040.h"
#include "forms/form_modules.h"
#include "forms/schedule_c.h"
#include "forms/w2.h"
#include "forms/warnings.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace schr;
using SlotValues = std::vector<std::pair<int, Amount>>;

class ScheduleRTest : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override { load(); }
  // Loads "R010" into the screen record and makes it current, as the screens do.
  void load() {
    store.getRec(records.screen, kScheduleRCode);
    ctx.record = &records.screen;
  }
  FormRecord& f() { return records.screen; }
  Amount& F(int n) { return records.screen.slots[n]; }
  // The Part I answers from position 1: you 65, you disabled, spouse 65, spouse disabled,
  // lived apart.
  void answer(std::string_view answers) {
    for (size_t i = 0; i < answers.size(); ++i) f().at(kYou65 + static_cast<int>(i)) = answers[i];
  }
  void compute() { scheduleRHandler(env, f(), ev::kRecompute); }
  bool warned(int n) const { return env.state.warnings.contains(n); }
  char limitedMark() { return records.taxpayer.at(tpos::kElderlyLimited); }
};

// The box from the answers and the filing status, and Part III from it.
TEST_F(ScheduleRTest, BoxesAndPartIII) {
  struct Case {
    const char* what;
    char status;
    const char* answers;
    SlotValues entries;  // the record's entries
    SlotValues carries;  // taxpayer slots
    int box;
    SlotValues expected;
    Amount credit;
  };
  const std::vector<Case> cases = {
      {"single, 65 or older, AGI 10,000",
       '1',
       "Y",
       {},
       {{tslot::kAgi, 10000}},
       kBoxSingleAged,
       {{kInitialAmount, 5000},
        {kDisabilityIncome, 0},
        {kSmallerAmount, 5000},
        {kNontaxableTotal, 0},
        {kAgi, 10000},
        {kIncomeThreshold, 7500},
        {kExcessIncome, 2500},
        {kHalfExcess, 1250},
        {kReductions, 1250},
        {kCreditBase, 3750},
        {kTentativeCredit, 563}},  // 15% of 3,750 is 562.50
       563},
      {"single, under 65 and disabled: line 11 limits line 12",
       '1',
       " Y",
       {{kYourDisabilityIncome, 3000}},
       {},
       kBoxSingleDisabled,
       {{kInitialAmount, 5000}, {kDisabilityIncome, 3000}, {kSmallerAmount, 3000}},
       450},
      {"joint, both 65 or older whatever the disability answers",
       '2',
       "YYYY",
       {{kYourDisabilityIncome, 1000}},
       {},
       kBoxJointBothAged,
       {{kInitialAmount, 7500}, {kDisabilityIncome, 0}, {kSmallerAmount, 7500}},
       1125},
      {"joint, both under 65, you disabled",
       '2',
       " YN",
       {{kYourDisabilityIncome, 2000}, {kSpouseDisabilityIncome, 900}},
       {},
       kBoxJointOneDisabled,
       {{kDisabilityIncome, 2000}, {kSmallerAmount, 2000}, {kIncomeThreshold, 10000}},
       300},
      {"joint, both under 65, only the spouse disabled: the spouse's income counts",
       '2',
       "   Y",
       {{kSpouseDisabilityIncome, 4000}},
       {{tslot::kAgi, 8000}},
       kBoxJointOneDisabled,
       {{kDisabilityIncome, 4000}, {kSmallerAmount, 4000}, {kExcessIncome, 0}, {kCreditBase, 4000}},
       600},
      {"box 4: what you typed does not count for your disabled spouse",
       '2',
       "   Y",
       {{kYourDisabilityIncome, 2500}, {kSpouseDisabilityIncome, 4000}},
       {{tslot::kAgi, 8000}},
       kBoxJointOneDisabled,
       {{kDisabilityIncome, 4000}},
       600},
      {"joint, both under 65 and disabled: both incomes",
       '2',
       " Y Y",
       {{kYourDisabilityIncome, 3000}, {kSpouseDisabilityIncome, 2500}},
       {},
       kBoxJointBothDisabled,
       {{kInitialAmount, 7500}, {kDisabilityIncome, 5500}, {kSmallerAmount, 5500}},
       825},
      {"box 6 with spouse's disability income 0: yours plus 5,000",
       '2',
       " YY",
       {{kYourDisabilityIncome, 1200}},
       {},
       kBoxJointAgedDisabled,
       {{kBox6Amount, 5000}, {kDisabilityIncome, 6200}, {kSmallerAmount, 6200}},
       930},
      {"box 6, the spouse disabled: the spouse's income plus 5,000",
       '2',
       "Y  Y",
       {{kYourDisabilityIncome, 700}, {kSpouseDisabilityIncome, 1000}},
       {},
       kBoxJointAgedDisabled,
       {{kBox6Amount, 5000}, {kDisabilityIncome, 6000}, {kSmallerAmount, 6000}},
       900},
      {"joint, one 65 or older, the other not disabled",
       '2',
       "NNY",
       {{kYourDisabilityIncome, 700}},
       {},
       kBoxJointAgedNotDisabled,
       {{kInitialAmount, 5000}, {kDisabilityIncome, 0}, {kSmallerAmount, 5000}},
       750},
      {"joint, neither 65 nor disabled", '2', "NNNN", {}, {}, kNoBox, {}, 0},
      {"separate without living apart: no box",
       '3',
       "Y",
       {},
       {},
       kNoBox,
       {{kInitialAmount, 0}, {kSmallerAmount, 0}},
       0},
      {"separate, lived apart, 65 or older",
       '3',
       "Y   Y",
       {},
       {{tslot::kAgi, 6000}},
       kBoxSeparateAged,
       {{kInitialAmount, 3750}, {kIncomeThreshold, 5000}, {kHalfExcess, 500}, {kCreditBase, 3250}},
       488},
      {"separate, lived apart, under 65 and disabled",
       '3',
       " Y  Y",
       {{kYourDisabilityIncome, 5000}},
       {},
       kBoxSeparateDisabled,
       {{kInitialAmount, 3750}, {kDisabilityIncome, 5000}, {kSmallerAmount, 3750}},
       563},
      {"head of household as single",
       '4',
       "Y",
       {},
       {},
       kBoxSingleAged,
       {{kInitialAmount, 5000}},
       750},
      {"qualifying widow(er) as single, a spouse's answers ignored",
       '5',
       " YY",
       {{kYourDisabilityIncome, 100}},
       {},
       kBoxSingleDisabled,
       {{kSmallerAmount, 100}},
       15},
      {"nontaxable benefits and a negative AGI",
       '1',
       "Y",
       {{kOtherNontaxable, 400}},
       {{tslot::kAgi, -3000},
        {tslot::kSocialSecurityTotal, 6000},
        {tslot::kSocialSecurityTaxable, 2000}},
       kBoxSingleAged,
       {{kNontaxableSocialSecurity, 4000},
        {kNontaxableTotal, 4400},
        {kAgi, 0},
        {kExcessIncome, 0},
        {kReductions, 4400},
        {kCreditBase, 600}},
       90},
      {"benefits above line 12: no credit",
       '1',
       "Y",
       {{kOtherNontaxable, 5200}},
       {},
       kBoxSingleAged,
       {{kCreditBase, 0}, {kTentativeCredit, 0}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormsFixture fx;
    fx.setStatus(c.status);
    FormRecord& r = fx.records.screen;
    fx.store.getRec(r, kScheduleRCode);
    fx.ctx.record = &r;
    for (size_t i = 0; c.answers[i] != '\0'; ++i) r.at(kYou65 + static_cast<int>(i)) = c.answers[i];
    for (auto [slot, x] : c.entries) r.slots[slot] = x;
    for (auto [slot, x] : c.carries) fx.env.T(slot) = x;
    fx.env.T(tslot::kElderlyCredit) = 9999;  // left over from before
    scheduleRHandler(fx.env, r, ev::kRecompute);
    EXPECT_EQ(r.slots[kBox], c.box);
    for (auto [slot, x] : c.expected) EXPECT_EQ(r.slots[slot], x) << "slot " << slot;
    EXPECT_EQ(r.slots[kCredit], c.credit);
    EXPECT_EQ(fx.env.T(tslot::kElderlyCredit), c.credit);
    // Entries survive the compute.
    for (auto [slot, x] : c.entries) EXPECT_EQ(r.slots[slot], x) << "entry " << slot;
  }
}

// Losing the box clears every computed line and the credit, the worksheet's with them.
TEST_F(ScheduleRTest, NoBoxLeavesNothingStale) {
  setStatus('2');
  answer("Y");
  F(kYourDisabilityIncome) = 800;
  F(kOtherNontaxable) = 100;
  env.T(tslot::kScheduleCNet) = 1000;
  env.T(tslot::kTotalIncome) = 90000;
  env.T(tslot::kLine40) = 5000;
  compute();
  ASSERT_EQ(F(kBox), kBoxJointAgedNotDisabled);
  ASSERT_NE(F(kWsCreditLimit), 0);
  answer("N");
  compute();
  EXPECT_EQ(F(kBox), kNoBox);
  for (int n = kInitialAmount; n <= kCredit; ++n) {
    if (n == kOtherNontaxable) continue;
    EXPECT_EQ(F(n), 0) << "slot " << n;
  }
  for (int n = kWsFirst; n <= kWsLast; ++n) EXPECT_EQ(F(n), 0) << "slot " << n;
  EXPECT_EQ(F(kBox6Amount), 0);
  EXPECT_EQ(f().text(kBusinessIncome, kBusinessIncomeWidth), "   ");
  EXPECT_EQ(env.T(tslot::kElderlyCredit), 0);
  EXPECT_EQ(F(kYourDisabilityIncome), 800);
  EXPECT_EQ(F(kOtherNontaxable), 100);
}

// The worksheet: with business income and lines 1-3 above the limit of the filing status,
// the credit is held to the tax less the child care credit above the tentative minimum
// tax; position 429 marks a credit that was limited but not to nothing.
TEST_F(ScheduleRTest, CreditLimitWorksheet) {
  struct Case {
    const char* what;
    char status;
    SlotValues carries;
    const char* business;
    SlotValues expected;
    Amount credit;
    char mark;
  };
  // Box 1 or 3 with no income of its own figures a tentative credit of 750 or 1,125.
  const std::vector<Case> cases = {
      {"limited by the tentative minimum tax",
       '1',
       {{tslot::kScheduleCNet, 2000},
        {tslot::kTotalIncome, 29000},
        {tslot::kForm6251Second, 600},
        {tslot::kForm6251First, 500},
        {tslot::kLine40, 4000},
        {tslot::kChildCareCredit, 300},
        {tslot::kTentativeMinimumTax, 3400}},
       "YES",
       {{kWsTotalIncome, 29000},
        {kWsForm6251Line6b, 600},
        {kWsForm6251Line2, 500},
        {kWsSum, 30100},
        {kWsIncomeLimit, 30000},
        {kWsTaxLessCareCredit, 3700},
        {kWsMinimumTax, 3400},
        {kWsCreditLimit, 300}},
       300,
       kYes},
      {"limited to nothing: no mark",
       '1',
       {{tslot::kScheduleFGross + kSpouse, 10},
        {tslot::kTotalIncome, 40000},
        {tslot::kLine40, 3000},
        {tslot::kTentativeMinimumTax, 3500}},
       "YES",
       {{kWsTaxLessCareCredit, 3000}, {kWsMinimumTax, 3500}, {kWsCreditLimit, 0}},
       0,
       ' '},
      {"a limit above the credit leaves it",
       '1',
       {{tslot::kScheduleETotal, -500}, {tslot::kTotalIncome, 40000}, {tslot::kLine40, 6000}},
       "YES",
       {{kWsCreditLimit, 6000}},
       750,
       ' '},
      {"lines 1-3 not above the joint limit",
       '2',
       {{tslot::kScheduleCGross, 500}, {tslot::kTotalIncome, 40000}, {tslot::kLine40, 100}},
       "YES",
       {{kWsSum, 40000}, {kWsIncomeLimit, 40000}, {kWsTaxLessCareCredit, 0}, {kWsCreditLimit, 0}},
       1125,
       ' '},
      {"a Schedule D page is business income",
       '4',
       {{tslot::kFormsPresent, static_cast<Amount>(present::kScheduleDLongTerm)},
        {tslot::kTotalIncome, 30001},
        {tslot::kLine40, 200}},
       "YES",
       {{kWsIncomeLimit, 30000}, {kWsCreditLimit, 200}},
       200,
       kYes},
      {"no business income: a high income does not limit",
       '1',
       {{tslot::kTotalIncome, 200000}, {tslot::kLine40, 100}, {tslot::kTentativeMinimumTax, 100}},
       "NO ",
       {{kWsSum, 200000}, {kWsCreditLimit, 0}},
       750,
       ' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormsFixture fx;
    fx.setStatus(c.status);
    FormRecord& r = fx.records.screen;
    fx.store.getRec(r, kScheduleRCode);
    fx.ctx.record = &r;
    r.at(kYou65) = kYes;
    r.at(kSpouse65) = kYes;
    for (auto [slot, x] : c.carries) fx.env.T(slot) = x;
    fx.records.taxpayer.at(tpos::kElderlyLimited) = kYes;  // from an earlier compute
    scheduleRHandler(fx.env, r, ev::kRecompute);
    EXPECT_EQ(r.text(kBusinessIncome, kBusinessIncomeWidth), c.business);
    for (auto [slot, x] : c.expected) EXPECT_EQ(r.slots[slot], x) << "slot " << slot;
    EXPECT_EQ(r.slots[kCredit], c.credit);
    EXPECT_EQ(fx.env.T(tslot::kElderlyCredit), c.credit);
    EXPECT_EQ(fx.records.taxpayer.at(tpos::kElderlyLimited), c.mark);
  }
}

// Warning 9 asks for Form 6251 when the worksheet needs its amounts: only for a Schedule R
// the return has, and only while Form 6251 is missing.
TEST_F(ScheduleRTest, Warning9WhenTheWorksheetNeedsForm6251) {
  setStatus('1');
  answer("Y");
  env.T(tslot::kScheduleCNet) = 5000;
  env.T(tslot::kTotalIncome) = 35000;
  CalculatingScope scope(env);
  compute();  // the record is neither stored nor changed
  EXPECT_FALSE(warned(warning::kForm6251ForScheduleR));
  f().modified = true;
  compute();
  EXPECT_TRUE(warned(warning::kForm6251ForScheduleR));

  env.state.warnings.clear();
  f().modified = false;
  f().exists = true;
  env.T(tslot::kFormsPresent) = static_cast<Amount>(present::kForm6251);
  compute();
  EXPECT_FALSE(warned(warning::kForm6251ForScheduleR));
  // Below the limit the worksheet needs nothing from Form 6251.
  env.T(tslot::kFormsPresent) = 0;
  env.T(tslot::kTotalIncome) = 30000;
  compute();
  EXPECT_FALSE(warned(warning::kForm6251ForScheduleR));
}

TEST_F(ScheduleRTest, TheScreensAskToEraseAllOfScheduleR) {
  EXPECT_EQ(formErasePrompt(HandlerId::kScheduleR), "ERASE ALL OF SCHEDULE R");
  EXPECT_EQ(formHandler(HandlerId::kScheduleR), &scheduleRHandler);
}

// A complete return: a joint return whose taxpayer is 65 and whose spouse is not disabled,
// with 12,000 of wages. Box 7: 5,000 less half of the 2,000 above 10,000 is 4,000; 15% is
// the credit of 600 on Form 1040 line 42.
class ScheduleRCalculationTest : public ScheduleRTest {
 protected:
  void SetUp() override {
    setStatus('2');
    std::vector<Amount> w2(130, 0);
    w2[w2::kWages] = 1200000;
    store.records[recordKeyText("W010 A")] = {w2, "AT"};
    std::string answers = "YNNN";
    store.records[recordKeyText(kScheduleRCode)] = {std::vector<Amount>(130, 0), answers};
  }
};

TEST_F(ScheduleRCalculationTest, TheCreditReachesLine42) {
  CompleteCalculation(env);
  const MemoryRecordStore::Stored* r = stored(kScheduleRCode);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->slots[kBox], kBoxJointAgedNotDisabled);
  EXPECT_EQ(r->slots[kAgi], 12000);
  EXPECT_EQ(r->slots[kCreditBase], 4000);
  EXPECT_EQ(r->slots[kCredit], 600);
  EXPECT_EQ(r->strings.substr(kBusinessIncome - 1), "NO");  // stored without trailing blanks
  EXPECT_EQ(stored(kBackPageCode)->slots[f1040b::kElderlyCredit], 600);
  EXPECT_EQ(stored("0010")->slots[tslot::kElderlyCredit], 600);
  EXPECT_FALSE(warned(warning::kForm6251ForScheduleR));
}

TEST_F(ScheduleRCalculationTest, ASecondCalculationChangesNothing) {
  // With Schedule C income above the limit the worksheet runs and warns.
  std::vector<Amount> business(130, 0);
  business[schc::kGrossReceipts] = 40000;
  store.records[recordKeyText("C010 A")] = {business, "AT"};
  CompleteCalculation(env);
  EXPECT_TRUE(warned(warning::kForm6251ForScheduleR));
  expectSecondCalculationChangesNothing();
}

}  // namespace
}  // namespace corv
