#include "forms/form1040.h"

#include <gtest/gtest.h>

#include "forms/warnings.h"
#include "forms_fixture.h"

namespace corv {
namespace {

// A joint return with an amount on every line the front page takes from other forms.
class FrontPageTest : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override {
    using namespace f1040a;
    setStatus('2');
    FormRecord& f = page(kFrontPageCode);
    f.at(kBox6a) = 'Y';
    f.at(kBox6b) = 'Y';
    f.slots[kChildrenAtHome] = 2;
    f.slots[kOtherDependents] = 1;
    f.slots[kStateRefunds] = 150;
    f.slots[kOtherGains] = -300;
    f.slots[kUnemployment] = 600;
    f.slots[kHealthInsurance] = 400;
    f.slots[kKeoghYou] = 1000;
    f.slots[kKeoghSpouse] = 500;
    f.slots[kEarlyWithdrawal] = 50;
    f.slots[kAlimonyPaid] = 3000;
    const std::pair<int, Amount> carries[] = {
        {tslot::kWages, 40000},
        {tslot::kWages + kSpouse, 25000},
        {tslot::kDependentCareBenefits, 500},
        {tslot::kTaxableInterest, 1200},
        {tslot::kTaxExemptInterest, 300},
        {tslot::kDividends, 800},
        {tslot::kScheduleCNet, 10000},
        {tslot::kScheduleCNet + kSpouse, -2000},
        {tslot::kCapitalGain, 1500},
        {tslot::kCapitalGainDistributions, 400},
        {tslot::kIraDistributions, 5000},
        {tslot::kIraTaxable, 4000},
        {tslot::kPensionsTotal, 9000},
        {tslot::kPensionsTaxable, 7000},
        {tslot::kScheduleETotal, 2500},
        {tslot::kScheduleFNet + kSpouse, 1000},
        {tslot::kSocialSecurityTotal, 8000},
        {tslot::kSocialSecurityTaxable, 2000},
        {tslot::kOtherIncome, 350},
        {tslot::kIraDeduction, 2000},
        {tslot::kIraDeduction + kSpouse, 2000},
        {tslot::kSelfEmploymentTax, 1413},
    };
    for (auto [slot, value] : carries) env.T(slot) = value;
    env.taxpayer().setText(tpos::kLine22Description, "JURY DUTY", tpos::kLine22DescriptionWidth);
  }
  FormRecord& f() { return records.work2; }
};

TEST_F(FrontPageTest, ComputesEveryLineAndPostsTheCarrySlots) {
  using namespace f1040a;
  ComputeFrontPage(env, *env.ctx.record);
  const std::pair<int, Amount> lines[] = {
      {kBoxes6ab, 2},
      {kExemptions, 5},
      {kW2Wages, 65000},
      {kDependentCareBenefits, 500},
      {kWages, 65500},
      {kTaxableInterest, 1200},
      {kTaxExemptInterest, 300},
      {kDividends, 800},
      {kBusinessIncome, 8000},
      {kCapitalGain, 1500},
      {kCapitalGainDistributions, 400},
      {kIraTotal, 5000},
      {kIraTaxable, 4000},
      {kPensionsTotal, 9000},
      {kPensionsTaxable, 7000},
      {kScheduleE, 2500},
      {kFarmIncome, 1000},
      {kSocialSecurityTotal, 8000},
      {kSocialSecurityTaxable, 2000},
      {kOtherIncome, 350},
      {kTotalIncome, 94700},
      {kIraYou, 2000},
      {kIraSpouse, 2000},
      {kHalfSeTax, 707},
      {kKeogh, 1500},
      {kWriteIn, 0},
      {kTotalAdjustments, 9657},
      {kAgi, 85043},
  };
  for (auto [slot, value] : lines) EXPECT_EQ(f().slots[slot], value) << "slot " << slot;
  const std::pair<int, Amount> carries[] = {
      {tslot::kExemptions, 5},
      {tslot::kLine7, 65500},
      {tslot::kIncomeForSocialSecurity, 93000},  // without taxable benefits, with exempt interest
      {tslot::kTotalIncome, 94700},
      {tslot::kKeogh, 1000},
      {tslot::kKeogh + kSpouse, 500},
      {tslot::kEarlyWithdrawal, 50},
      {tslot::kAdjustmentsBeforeIra, 5657},
      {tslot::kAgi, 85043},
  };
  for (auto [slot, value] : carries) EXPECT_EQ(env.T(slot), value) << "T " << slot;
  EXPECT_EQ(env.taxpayer().at(tpos::kBox6a), 'Y');
  EXPECT_EQ(env.taxpayer().at(tpos::kBox6b), 'Y');
  EXPECT_EQ(f().text(kLine22Description, 9), "JURY DUTY");
}

TEST_F(FrontPageTest, RecomputingOverwritesEveryComputedLine) {
  using namespace f1040a;
  ComputeFrontPage(env, *env.ctx.record);
  env.T(tslot::kWages) = 0;
  f().at(kBox6b) = ' ';
  ComputeFrontPage(env, *env.ctx.record);
  EXPECT_EQ(f().slots[kWages], 25500);
  EXPECT_EQ(f().slots[kExemptions], 4);
  EXPECT_EQ(env.taxpayer().at(tpos::kBox6b), ' ');
  EXPECT_EQ(env.T(tslot::kAgi), 85043 - 40000);
}

TEST_F(FrontPageTest, DistributionsGoThroughScheduleDWhenItHasAGainsPage) {
  using namespace f1040a;
  const std::pair<unsigned, Amount> cases[] = {{0, 400},
                                               {present::kScheduleDShortTerm, 0},
                                               {present::kScheduleDLongTerm, 0},
                                               {present::kScheduleDSummary, 400}};
  for (auto [bits, line14] : cases) {
    env.T(tslot::kFormsPresent) = static_cast<Amount>(bits);
    ComputeFrontPage(env, *env.ctx.record);
    EXPECT_EQ(f().slots[kCapitalGainDistributions], line14) << bits;
  }
}

TEST_F(FrontPageTest, BenefitsShownOnlyWhenPartIsTaxable) {
  using namespace f1040a;
  env.T(tslot::kSocialSecurityTaxable) = 0;
  env.taxpayer().at(tpos::kLivedApart) = 'D';
  ComputeFrontPage(env, *env.ctx.record);
  EXPECT_EQ(f().slots[kSocialSecurityTotal], 0);
  EXPECT_EQ(f().at(kLine21aMark), 'D');
}

TEST_F(FrontPageTest, PerformingArtistsClaimTheWriteInDescription) {
  using namespace f1040a;
  struct Case {
    Amount artists;
    const char* before;
    const char* after;
    bool warned;
  };
  const Case cases[] = {
      {700, "", "QPA        900.", false},  // blank: the description becomes QPA
      {700, "QPA  OLD TEXT", "QPA        900.", false},
      {700, "MOVING", "MOVING     900.", true},         // no room: left, warning 5
      {0, "QPA     1,234.", "           200.", false},  // no artists: QPA removed
      {0, "MOVING", "MOVING     200.", false},
  };
  CalculatingScope calc(env);
  for (const Case& c : cases) {
    env.state.warnings.clear();
    env.T(tslot::kPerformingArtists + kSpouse) = c.artists;
    f().slots[kOtherWriteIn] = 200;
    f().setText(kWriteInDescription, c.before, kWriteInDescriptionWidth);
    ComputeFrontPage(env, *env.ctx.record);
    EXPECT_EQ(f().text(kWriteInDescription, kWriteInDescriptionWidth), c.after) << c.before;
    EXPECT_EQ(env.state.warnings.contains(warning::kNoRoomForm2106), c.warned) << c.before;
    EXPECT_EQ(f().slots[kWriteIn], c.artists + 200);
  }
}

// The back page of a joint return, ending in an amount owed.
class BackPageTest : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override {
    using namespace f1040b;
    setStatus('2');
    FormRecord& t = env.taxpayer();
    t.at(tpos::kBox6a) = 'Y';
    t.at(tpos::kChildCareLimited) = 'Y';
    FormRecord& b = page(kBackPageCode);
    b.at(kYou65) = 'Y';
    b.at(kSpouse65) = 'Y';
    b.slots[kForm4972] = 100;
    b.slots[kForeignTaxCredit] = 200;
    b.slots[kFirstOtherCredit + 1] = 150;
    b.slots[kLastRecapture] = 250;
    b.slots[kFurtherTipsTax] = 5;
    b.slots[kIraTax] = 100;
    b.slots[kWriteInTax] = 75;
    b.setText(kWriteInTaxDescription, "FORM 8828 REC", kWriteInTaxDescriptionWidth);
    b.slots[k1099Withheld] = 500;
    b.slots[kEstimatedPayments] = 2000;
    b.slots[kForm4136] = 60;
    const std::pair<int, Amount> carries[] = {
        {tslot::kAgi, 85043},
        {tslot::kExemptions, 5},
        {tslot::kItemizedDeductions, 12000},
        {tslot::kChildCareCredit, 480},
        {tslot::kSelfEmploymentTax, 1413},
        {tslot::kTipsMedicareTax, 10},
        {tslot::kTipsSocialSecurityTax, 40},
        {tslot::kFederalWithheld, 6000},
        {tslot::kFederalWithheld + kSpouse, 4000},
        {tslot::kExcessSocialSecurity, 300},
    };
    for (auto [slot, value] : carries) env.T(slot) = value;
  }
  FormRecord& b() { return records.work2; }
};

TEST_F(BackPageTest, ComputesEveryLineAndPostsTheCarrySlots) {
  using namespace f1040b;
  ComputeBackPage(env, *env.ctx.record);
  const std::pair<int, Amount> lines[] = {
      {kAgi, 85043},
      {kBoxes33a, 2},
      {kItemized, 12000},
      {kStandard, 7400},
      {kDeduction, 12000},
      {kLine35, 73043},
      {kExemptionAmount, 11500},
      {kTaxableIncome, 61543},
      {kTax, 12573},
      {kAdditionalTaxes, 100},
      {kLine40, 12673},
      {kChildCareCredit, 480},
      {kOtherCredits, 150},
      {kTotalCredits, 830},
      {kTaxAfterCredits, 11843},
      {kSelfEmploymentTax, 1413},
      {kRecapture, 250},
      {kUnreportedTipsTax, 50},
      {kTipsTax, 55},
      {kTotalTax, 13736},
      {kW2Withheld, 10000},
      {kWithheld, 10500},
      {kExcessSocialSecurity, 300},
      {kOtherPayments, 60},
      {kTotalPayments, 12860},
      {kOverpaid, 0},
      {kRefund, 0},
      {kApplied, 0},
      {kOwed, 876},
      {kPenalty, 0},
  };
  for (auto [slot, value] : lines) EXPECT_EQ(b().slots[slot], value) << "slot " << slot;
  const std::pair<int, Amount> carries[] = {
      {tslot::kStandardDeduction, 7400}, {tslot::kLine35, 73043},
      {tslot::kLine35LessLine36, 61543}, {tslot::kTaxWith8814, 12573},
      {tslot::kLine40, 12673},           {tslot::kForeignTaxCredit, 200},
      {tslot::kTaxAfterCredits, 11843},  {tslot::kRecaptureTaxes, 250},
      {tslot::kTotalTax, 13736},         {tslot::kWithheld1099, 500},
      {tslot::kForm4136Credit, 60},      {tslot::kTotalPayments, 12860},
      {tslot::kAppliedTo1993, 0},        {tslot::kOwedLessRefund, 876},
  };
  for (auto [slot, value] : carries) EXPECT_EQ(env.T(slot), value) << "T " << slot;
  EXPECT_EQ(env.taxpayer().at(tpos::kItemizes), 'Y');
  EXPECT_EQ(b().at(kItemizesShown), 'Y');
  EXPECT_EQ(b().text(kTaxTableBox, 4), "Y   ");
  EXPECT_EQ(b().text(kChildCareAmt, 3), "AMT");
  EXPECT_EQ(b().text(kElderlyAmt, 3), "   ");
  EXPECT_EQ(b().text(kWriteInTaxDescription, kWriteInTaxDescriptionWidth),
            "FORM 8828 REC       75.");
}

TEST_F(BackPageTest, OverpaymentSplitsIntoRefundAndAppliedAmount) {
  using namespace f1040b;
  b().slots[kEstimatedPayments] = 4000;
  b().slots[kWantApplied] = 200;
  ComputeBackPage(env, *env.ctx.record);
  EXPECT_EQ(b().slots[kOverpaid], 1124);
  EXPECT_EQ(b().slots[kRefund], 924);
  EXPECT_EQ(b().slots[kApplied], 200);
  EXPECT_EQ(b().slots[kOwed], 0);
  EXPECT_EQ(env.T(tslot::kAppliedTo1993), 200);
  EXPECT_EQ(env.T(tslot::kOwedLessRefund), -924);
  // A penalty is owed with the tax.
  env.T(tslot::kEstimatedTaxPenalty) = 1500;
  ComputeBackPage(env, *env.ctx.record);
  EXPECT_EQ(b().slots[kPenalty], 1500);
  EXPECT_EQ(b().slots[kOwed], 376);
  EXPECT_EQ(env.T(tslot::kAppliedTo1993), 0);
}

TEST_F(BackPageTest, DeductionChoice) {
  using namespace f1040b;
  struct Case {
    Amount itemized;
    char itemizeAnyway, noStandard;
    Amount deduction;
    char itemizes;
  };
  const Case cases[] = {
      {12000, ' ', ' ', 12000, 'Y'}, {7400, ' ', ' ', 7400, 'N'},  // equal: the standard deduction
      {7000, 'Y', ' ', 7000, 'Y'},  // smaller, but the user itemizes anyway
      {0, ' ', 'Y', 0, 'N'},        // 33c: no standard deduction
      {-50, ' ', ' ', 7400, 'N'},
  };
  for (const Case& c : cases) {
    env.T(tslot::kItemizedDeductions) = c.itemized;
    b().at(kItemizeAnyway) = c.itemizeAnyway;
    b().at(kNoStandard) = c.noStandard;
    ComputeBackPage(env, *env.ctx.record);
    EXPECT_EQ(b().slots[kDeduction], c.deduction) << c.itemized;
    EXPECT_EQ(env.taxpayer().at(tpos::kItemizes), c.itemizes) << c.itemized;
  }
}

TEST_F(BackPageTest, BoxesOfTheSpouseCountOnlyWithASpouse) {
  using namespace f1040b;
  const std::pair<char, Amount> cases[] = {{'1', 1}, {'2', 2}, {'3', 2},
                                           {'4', 1}, {'5', 2}, {' ', 1}};
  b().at(kSpouseBlind) = ' ';
  for (auto [digit, boxes] : cases) {
    setStatus(digit);
    ComputeBackPage(env, *env.ctx.record);
    EXPECT_EQ(b().slots[kBoxes33a], boxes) << digit;
  }
}

TEST_F(BackPageTest, DependentsDeductionFollowsEarnedIncome) {
  using namespace f1040b;
  setStatus('1');
  env.taxpayer().at(tpos::kBox6a) = ' ';
  b().at(kDependent) = 'Y';
  b().at(kYou65) = ' ';
  b().at(kSpouse65) = ' ';
  env.T(tslot::kItemizedDeductions) = 0;
  env.T(tslot::kSelfEmploymentTax) = 0;
  ComputeBackPage(env, *env.ctx.record);
  EXPECT_EQ(b().slots[kStandard], 550);  // no earned income
  env.T(tslot::kLine7) = 1500;
  env.T(tslot::kScheduleCNet) = 800;
  env.T(tslot::kSelfEmploymentTax) = 200;
  b().slots[kDependentAdded] = 50;
  ComputeBackPage(env, *env.ctx.record);
  EXPECT_EQ(b().slots[kDependentEarned], 1500 + 800 - 100);
  EXPECT_EQ(b().slots[kDependentTotal], 2250);
  EXPECT_EQ(b().slots[kStandard], 2250);
  b().at(kYou65) = 'Y';
  env.T(tslot::kLine7) = 9000;
  ComputeBackPage(env, *env.ctx.record);
  EXPECT_EQ(b().slots[kStandard], 3600 + 900);
}

TEST_F(BackPageTest, TaxComesFromForm8615ScheduleDOrTheTable) {
  using namespace f1040b;
  ComputeBackPage(env, *env.ctx.record);
  EXPECT_EQ(b().text(kTaxTableBox, 4), "Y   ");
  env.T(tslot::kScheduleDTax) = 9000;
  ComputeBackPage(env, *env.ctx.record);
  EXPECT_EQ(b().slots[kTax], 9000);
  EXPECT_EQ(b().text(kTaxTableBox, 4), "  Y ");
  env.T(tslot::kForm8615Tax) = 7000;
  ComputeBackPage(env, *env.ctx.record);
  EXPECT_EQ(b().slots[kTax], 7000);
  EXPECT_EQ(b().slots[kForm8615Tax], 7000);
  EXPECT_EQ(b().text(kTaxTableBox, 4), "   Y");
  env.T(tslot::kForm8615Tax) = 0;
  env.T(tslot::kScheduleDTax) = 0;
  env.T(tslot::kItemizedDeductions) = 0;
  env.T(tslot::kExemptions) = 0;
  env.T(tslot::kAgi) = 157400;  // taxable income 150,000: the rate schedule
  ComputeBackPage(env, *env.ctx.record);
  EXPECT_EQ(b().slots[kTaxableIncome], 150000);
  EXPECT_EQ(b().slots[kTax], 39251);
  EXPECT_EQ(b().text(kTaxTableBox, 4), " Y  ");
}

TEST_F(BackPageTest, ExemptionWarningsOnlyDuringACalculation) {
  using namespace f1040b;
  struct Case {
    char box6a, dependent;
    int warning;  // 0: none
  };
  const Case cases[] = {{'Y', 'Y', warning::kSelfExemptedDependent},
                        {' ', ' ', warning::kNeitherExemptionBox},
                        {'Y', ' ', 0},
                        {' ', 'Y', 0}};
  for (const Case& c : cases) {
    env.state.warnings.clear();
    env.taxpayer().at(tpos::kBox6a) = c.box6a;
    b().at(kDependent) = c.dependent;
    ComputeBackPage(env, *env.ctx.record);
    EXPECT_EQ(env.state.warnings.count, 0);  // screen work raises nothing
    CalculatingScope calc(env);
    env.state.warnings.clear();
    ComputeBackPage(env, *env.ctx.record);
    EXPECT_EQ(env.state.warnings.count, c.warning ? 1 : 0);
    if (c.warning) {
      EXPECT_EQ(env.state.warnings.numbers[0], c.warning);
    }
  }
}

}  // namespace
}  // namespace corv
