#include "forms/ira.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/form_modules.h"
#include "forms/warnings.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace ira;
using SlotValues = std::vector<std::pair<int, Amount>>;

constexpr int kSp = kSpouseColumn;

class IraTest : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override {
    store.getRec(records.screen, kIraCode);
    ctx.record = &records.screen;
  }
  FormRecord& f() { return records.screen; }
  Amount& F(int n) { return records.screen.slots[n]; }
  void compute() { iraHandler(env, f(), ev::kRecompute); }
  // Total income with no other adjustments: the modified adjusted gross income.
  void income(Amount total) {
    env.T(tslot::kTotalIncome) = total;
    env.T(tslot::kAdjustmentsBeforeIra) = 0;
  }
  void answers(std::string_view a) {
    for (size_t i = 0; i < a.size(); ++i) f().at(kActiveParticipant + static_cast<int>(i)) = a[i];
  }
  bool warned(int n) const { return env.state.warnings.contains(n); }
  char caseDigit() { return records.taxpayer.at(tpos::kIraCase); }
};

// 20% (22.5% for the spousal IRA) of what is left below the upper threshold, raised to
// the next $10 from the exact product, at least $200.
TEST_F(IraTest, ReducedLimitRoundsTheExactProductUp) {
  struct Case {
    Amount permille, room, limit;
  };
  const std::vector<Case> cases = {
      {200, 9951, 2000},  // 1,990.20: rounding to the dollar first would give 1,990
      {200, 9999, 2000},  // 1,999.80
      {200, 9000, 1800}, {200, 5000, 1000},
      {200, 4001, 810},  {200, 999, 200},  // 199.80 is below the least limit
      {200, 1, 200},     {200, 0, 200},
      {225, 9912, 2240},  // 2,230.20: rounding to the dollar first would give 2,230
      {225, 5000, 1130},  // 1,125.00
      {225, 4000, 900},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IraReducedLimit(c.permille, c.room), c.limit) << c.permille << " of " << c.room;
  }
}

// The taxpayer's column of a return that is not joint, by answers, status and income.
TEST_F(IraTest, CasesAndTheirDeduction) {
  struct Case {
    const char* what;
    char status;
    const char* answers;  // active participant, spousal IRA, lived apart
    Amount modifiedAgi, contribution, notDeducted;
    int worksheet;
    SlotValues expected;
  };
  const std::vector<Case> cases = {
      {"nobody covered: full deduction",
       '1',
       "N",
       60000,
       2000,
       0,
       kFullDeduction,
       {{kW1Smaller, 2000}, {kW1Deduction, 2000}, {kDeductible, 2000}, {kNondeductible, 0}}},
      {"covered, below the lower threshold",
       '1',
       "Y",
       25000,
       2000,
       0,
       kFullDeduction,
       {{kDeductible, 2000}}},
      {"the amount not deducted is nondeductible",
       '1',
       "N",
       30000,
       2000,
       500,
       kFullDeduction,
       {{kW1Deduction, 1500}, {kDeductible, 1500}, {kNondeductible, 500}}},
      {"covered, single 30,000",
       '1',
       "Y",
       30000,
       2000,
       0,
       kReducedDeduction,
       {{kW2Threshold, 35000},
        {kW2ModifiedAgi, 30000},
        {kW2Room, 5000},
        {kW2ReducedLimit, 1000},
        {kW2Smallest, 1000},
        {kMaximumDeductible, 1000},
        {kDeductible, 1000},
        {kNondeductible, 1000}}},
      {"covered, single 26,000",
       '1',
       "Y",
       26000,
       2000,
       0,
       kReducedDeduction,
       {{kW2Room, 9000}, {kW2ReducedLimit, 1800}, {kDeductible, 1800}, {kNondeductible, 200}}},
      {"covered, single 25,049: 20% of 9,951",
       '1',
       "Y",
       25049,
       2000,
       0,
       kReducedDeduction,
       {{kW2Room, 9951}, {kW2ReducedLimit, 2000}, {kDeductible, 2000}, {kNondeductible, 0}}},
      {"covered, single at the upper threshold",
       '1',
       "Y",
       35000,
       2000,
       0,
       kNoDeduction,
       {{kMaximumDeductible, 0}, {kDeductible, 0}, {kNondeductible, 2000}}},
      {"covered, joint 45,000",
       '2',
       "Y",
       45000,
       2000,
       0,
       kReducedDeduction,
       {{kW2Threshold, 50000}, {kW2ReducedLimit, 1000}, {kDeductible, 1000}}},
      {"separate, lived together, income 1",
       '3',
       "YNN",
       1,
       2000,
       0,
       kReducedDeduction,
       {{kW2Threshold, 10000}, {kW2Room, 9999}, {kW2ReducedLimit, 2000}, {kDeductible, 2000}}},
      {"separate, lived together, 10,000",
       '3',
       "YNN",
       10000,
       2000,
       0,
       kNoDeduction,
       {{kNondeductible, 2000}}},
      {"separate, lived apart, 20,000: full",
       '3',
       "YNY",
       20000,
       2000,
       0,
       kFullDeduction,
       {{kDeductible, 2000}}},
      {"separate, lived apart, 30,000: reduced",
       '3',
       "YNY",
       30000,
       2000,
       0,
       kReducedDeduction,
       {{kW2Threshold, 35000}, {kW2Room, 5000}, {kDeductible, 1000}}},
      {"reduced, partly not deducted",
       '1',
       "Y",
       30000,
       2000,
       300,
       kReducedDeduction,
       {{kW2Deduction, 700}, {kDeductible, 700}, {kNondeductible, 1300}}},
  };
  for (const Case& c : cases) {
    setStatus(c.status);
    f().clear();
    answers(c.answers);
    income(c.modifiedAgi);
    env.T(tslot::kWages) = 60000;
    F(kPaidIn1992) = c.contribution;
    F(kNotDeducted) = c.notDeducted;
    compute();
    EXPECT_EQ(F(kCase), c.worksheet) << c.what;
    EXPECT_EQ(caseDigit(), '0' + c.worksheet) << c.what;
    EXPECT_EQ(F(kModifiedAgi), c.modifiedAgi) << c.what;
    for (const auto& [slot, value] : c.expected) {
      EXPECT_EQ(F(slot), value) << c.what << ", slot " << slot;
    }
    EXPECT_EQ(env.T(tslot::kIraDeduction), F(kDeductible)) << c.what;
    EXPECT_EQ(env.T(tslot::kNondeductibleIra), F(kNondeductible)) << c.what;
    EXPECT_EQ(env.T(tslot::kIraDeduction + kSpouse), 0) << c.what;
  }
}

// Compensation: wages, net earnings from self-employment, less the Keogh deduction and
// one-half of the self-employment tax, plus alimony; never below 0.
TEST_F(IraTest, CompensationLimitsTheContribution) {
  setStatus('1');
  env.T(tslot::kWages) = 900;
  env.T(tslot::kSeEarnings) = 1000;
  env.T(tslot::kKeogh) = 200;
  env.T(tslot::kHalfSeTax) = 71;
  F(kTreatedAsEarned) = 100;
  F(kPaidIn1992) = 1500;
  F(kPaidIn1993) = 1500;
  compute();
  EXPECT_EQ(F(kContributions), 2000);
  EXPECT_EQ(F(kEarnedIncome), 1629);
  EXPECT_EQ(F(kCompensation), 1729);
  EXPECT_EQ(F(kMaximumContribution), 1729);
  EXPECT_EQ(F(kDeductible), 1729);

  // A self-employment loss does not lower the wages; a Keogh deduction larger than the
  // earnings leaves no compensation rather than a negative one.
  env.T(tslot::kSeEarnings) = -5000;
  env.T(tslot::kKeogh) = 5000;
  compute();
  EXPECT_EQ(F(kEarnedIncome), 900 - 5000 - 71);
  EXPECT_EQ(F(kCompensation), 0);
  EXPECT_EQ(F(kDeductible), 0);
  EXPECT_EQ(F(kNondeductible), 0);

  // Negative contributions count as none.
  env.T(tslot::kKeogh) = 0;
  F(kPaidIn1992) = -3000;
  F(kPaidIn1993) = 0;
  compute();
  EXPECT_EQ(F(kContributions), 0);
  EXPECT_EQ(F(kDeductible), 0);
  EXPECT_EQ(F(kNondeductible), 0);
}

TEST_F(IraTest, TwoColumnsOnAJointReturn) {
  setStatus('2');
  answers("N");
  income(70000);
  env.T(tslot::kWages) = 50000;
  env.T(tslot::kWages + kSpouse) = 1500;
  F(kPaidIn1992) = 2000;
  F(kPaidIn1992 + kSp) = 2000;
  F(kNotDeducted + kSp) = 200;
  compute();
  EXPECT_EQ(F(kDeductible), 2000);
  EXPECT_EQ(F(kCompensation + kSp), 1500);
  EXPECT_EQ(F(kW1Smaller + kSp), 1500);
  EXPECT_EQ(F(kDeductible + kSp), 1300);
  EXPECT_EQ(F(kNondeductible + kSp), 200);
  EXPECT_EQ(env.T(tslot::kIraDeduction + kSpouse), 1300);
  EXPECT_EQ(env.T(tslot::kNondeductibleIra + kSpouse), 200);

  // Covered and between the thresholds, both columns are reduced alike.
  answers("Y");
  income(45000);
  compute();
  EXPECT_EQ(F(kCase), kReducedDeduction);
  EXPECT_EQ(F(kW2ReducedLimit), 1000);
  EXPECT_EQ(F(kW2ReducedLimit + kSp), 1000);
  EXPECT_EQ(F(kW2Room + kSp), 5000);
  EXPECT_EQ(F(kDeductible), 1000);
  EXPECT_EQ(F(kDeductible + kSp), 800);  // 1,000 less the 200 not deducted
  EXPECT_EQ(F(kNondeductible + kSp), 700);

  // Back on a single return the spouse's column is cleared and carries nothing.
  setStatus('1');
  compute();
  EXPECT_EQ(F(kDeductible + kSp), 0);
  EXPECT_EQ(F(kW2Room + kSp), 0);
  EXPECT_EQ(env.T(tslot::kIraDeduction + kSpouse), 0);
}

// A spouse without compensation: the combined limit of 2,250 in the taxpayer's column.
TEST_F(IraTest, SpousalIra) {
  setStatus('2');
  env.T(tslot::kWages) = 30000;
  env.T(tslot::kWages + kSpouse) = 0;
  F(kPaidIn1992) = 2000;
  F(kPaidIn1993 + kSp) = 2000;

  answers("NY");
  income(30000);
  compute();
  EXPECT_EQ(F(kCase), kFullDeduction);
  EXPECT_EQ(F(kContributions + kSp), 2000);
  EXPECT_EQ(F(kMaximumContribution + kSp), 250);
  EXPECT_EQ(F(kW1SpousalLimit), 2250);
  EXPECT_EQ(F(kW1YourShare), 2000);
  EXPECT_EQ(F(kW1SpousalLeft), 250);
  EXPECT_EQ(F(kW1SpouseContributions), 2000);
  EXPECT_EQ(F(kW1SpouseSmaller), 250);
  EXPECT_EQ(F(kW1SpouseDeduction), 250);
  EXPECT_EQ(env.T(tslot::kIraDeduction), 2000);
  EXPECT_EQ(env.T(tslot::kIraDeduction + kSpouse), 250);
  // The spouse's own column is not worked.
  EXPECT_EQ(F(kCompensation + kSp), 0);

  answers("YY");
  income(45000);
  compute();
  EXPECT_EQ(F(kCase), kReducedDeduction);
  const SlotValues reduced = {
      {kW2ReducedLimit, 1000},
      {kW2Deduction, 1000},
      {kW2Nondeductible, 1000},
      {kW2sCombinedLimit, 2250},
      {kW2sYourContributions, 2000},
      {kW2sLeft, 250},
      {kW2sSpouseContributions, 250},
      {kW2sReducedLimit, 1130},
      {kW2sYourDeduction, 1000},
      {kW2sLimitLeft, 130},
      {kW2sSmaller, 130},
      {kW2sMaximum, 130},
      {kW2sDeduction, 130},
      {kW2sNondeductible, 120},
  };
  for (const auto& [slot, value] : reduced) EXPECT_EQ(F(slot), value) << "slot " << slot;
  EXPECT_EQ(env.T(tslot::kIraDeduction + kSpouse), 130);
  EXPECT_EQ(env.T(tslot::kNondeductibleIra + kSpouse), 120);

  income(50000);
  compute();
  EXPECT_EQ(F(kCase), kNoDeduction);
  EXPECT_EQ(env.T(tslot::kIraDeduction + kSpouse), 0);
  EXPECT_EQ(env.T(tslot::kNondeductibleIra + kSpouse), 250);

  // The answer counts on a joint return only.
  setStatus('1');
  compute();
  EXPECT_EQ(F(kW1SpousalLimit), 0);
  EXPECT_EQ(env.T(tslot::kIraDeduction + kSpouse), 0);
}

// Warning 6 asks for each person's own Form 8606 when that person has nondeductible
// contributions: the taxpayer's instance does not answer for the spouse's, nor the
// reverse.
TEST_F(IraTest, Warning6WantsEachPersonsForm8606) {
  setStatus('2');
  answers("Y");
  income(60000);  // above the joint upper threshold: everything is nondeductible
  env.T(tslot::kWages) = 30000;
  env.T(tslot::kWages + kSpouse) = 30000;
  const std::string taxpayers = std::string(kForm8606Code) + "T";
  const std::string spouses = std::string(kForm8606Code) + "S";
  struct Case {
    const char* what;
    Amount yours, spouses;
    bool taxpayer8606, spouse8606;
    bool warns;
  };
  const std::vector<Case> cases = {
      {"no nondeductible contributions", 0, 0, false, false, false},
      {"yours without a Form 8606", 2000, 0, false, false, true},
      {"yours with yours", 2000, 0, true, false, false},
      {"the spouse's with only yours", 0, 2000, true, false, true},
      {"the spouse's with the spouse's", 0, 2000, false, true, false},
      {"both with only the spouse's", 2000, 2000, false, true, true},
      {"both with both", 2000, 2000, true, true, false},
  };
  for (const Case& c : cases) {
    store.records.erase(recordKeyText(taxpayers));
    store.records.erase(recordKeyText(spouses));
    std::vector<Amount> form(130, 0);
    form[1] = 1;
    if (c.taxpayer8606) store.records[recordKeyText(taxpayers)] = {form, "T"};
    if (c.spouse8606) store.records[recordKeyText(spouses)] = {form, "S"};
    F(kPaidIn1992) = c.yours;
    F(kPaidIn1992 + kSp) = c.spouses;
    env.state.warnings.clear();
    {
      CalculatingScope calculating(env);
      compute();
    }
    EXPECT_EQ(env.T(tslot::kNondeductibleIra), c.yours) << c.what;
    EXPECT_EQ(env.T(tslot::kNondeductibleIra + kSpouse), c.spouses) << c.what;
    EXPECT_EQ(warned(warning::kCompleteForm8606), c.warns) << c.what;
  }
  // On the screen the warning is not raised.
  store.records.clear();
  env.state.warnings.clear();
  F(kPaidIn1992) = 2000;
  compute();
  EXPECT_FALSE(warned(warning::kCompleteForm8606));
}

TEST_F(IraTest, LargestEntriesStayInside32Bits) {
  setStatus('2');
  answers("YN");
  income(41000);
  env.T(tslot::kWages) = 999999999;
  env.T(tslot::kWages + kSpouse) = 999999999;
  F(kPaidIn1992) = 9999999;
  F(kPaidIn1993) = 9999999;
  F(kTreatedAsEarned) = 9999999;
  F(kNotDeducted) = -9999999;
  compute();
  EXPECT_EQ(F(kContributions), 2000);
  EXPECT_EQ(F(kW2ReducedLimit), 1800);
  EXPECT_EQ(F(kDeductible), 1800);
  EXPECT_EQ(F(kNondeductible), 200);
}

TEST_F(IraTest, TheModuleBindsTheScreens) {
  EXPECT_EQ(formHandler(HandlerId::kIra), &iraHandler);
}

}  // namespace
}  // namespace corv
