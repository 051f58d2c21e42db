#include "forms/social_security.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "forms/complete_calculation.h"
#include "forms/form1040.h"
#include "forms/form_modules.h"
#include "forms/ira.h"
#include "forms/w2.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace ssw;

class SocialSecurityTest : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override {
    store.getRec(records.screen, kSocialSecurityCode);
    ctx.record = &records.screen;
  }
  FormRecord& f() { return records.screen; }
  Amount& F(int n) { return records.screen.slots[n]; }
  void compute() { socialSecurityHandler(env, f(), ev::kRecompute); }
  char livedApartMark() { return records.taxpayer.at(tpos::kLivedApart); }
};

// The worksheet from the benefits, the income the front page passes (T[28]) and the
// filing status; adjustments as the front page leaves them (T[32] - T[36]).
TEST_F(SocialSecurityTest, TaxableBenefitsByStatus) {
  struct Case {
    const char* what;
    char status;
    char livedApart;
    Amount benefits, otherIncome, adjustments;
    Amount base, excess, taxable;
    char mark;
  };
  const std::vector<Case> cases = {
      {"single at the base: nothing taxable", '1', ' ', 10000, 20000, 0, 25000, 0, 0, ' '},
      {"single above the base: half the excess", '1', ' ', 10000, 24000, 0, 25000, 4000, 2000, ' '},
      {"one half of the benefits at most", '1', ' ', 10000, 60000, 0, 25000, 40000, 5000, ' '},
      {"the adjustments lower line 6", '1', ' ', 10000, 24000, 3000, 25000, 1000, 500, ' '},
      {"joint", '2', ' ', 12000, 30000, 0, 32000, 4000, 2000, ' '},
      {"separate, lived with the spouse", '3', 'N', 8000, 1000, 0, 0, 5000, 2500, ' '},
      {"separate, lived apart all year", '3', 'Y', 8000, 30000, 0, 25000, 9000, 4000, 'D'},
      {"single answering lived apart", '1', 'Y', 8000, 30000, 0, 25000, 9000, 4000, ' '},
      {"head of household", '4', ' ', 8000, 30000, 0, 25000, 9000, 4000, ' '},
      {"widow(er)", '5', ' ', 8000, 30000, 0, 25000, 9000, 4000, ' '},
      // Repayments above the year's benefits tax nothing, not a negative amount.
      {"benefits below zero", '1', ' ', -500, 60000, 0, 25000, 34750, 0, ' '},
  };
  for (const Case& c : cases) {
    setStatus(c.status);
    f().clear();
    F(kFirstBenefits) = c.benefits;
    f().at(kLivedApart) = c.livedApart;
    env.T(tslot::kIncomeForSocialSecurity) = c.otherIncome;
    env.T(tslot::kTotalIncome) = 50000;
    env.T(tslot::kAgi) = 50000 - c.adjustments;
    compute();
    EXPECT_EQ(F(kBenefits), c.benefits) << c.what;
    EXPECT_EQ(F(kAdjustments), c.adjustments) << c.what;
    EXPECT_EQ(F(kBaseAmount), c.base) << c.what;
    EXPECT_EQ(F(kExcess), c.excess) << c.what;
    EXPECT_EQ(F(kTaxableBenefits), c.taxable) << c.what;
    EXPECT_EQ(env.T(tslot::kSocialSecurityTaxable), c.taxable) << c.what;
    EXPECT_EQ(env.T(tslot::kSocialSecurityTotal), c.benefits) << c.what;
    EXPECT_EQ(livedApartMark(), c.mark) << c.what;
    EXPECT_EQ(f().at(kLivedApartMark), c.mark) << c.what;
  }
}

TEST_F(SocialSecurityTest, FourBenefitLinesAndTheHalves) {
  F(0) = 3001;
  F(1) = 2000;
  F(2) = 1000;
  F(3) = 1000;
  env.T(tslot::kIncomeForSocialSecurity) = 30000;
  compute();
  EXPECT_EQ(F(kBenefits), 7001);
  EXPECT_EQ(F(kHalfBenefits), 3501);  // one half of 7,001 rounds up
  EXPECT_EQ(F(kIncomeAndHalf), 33501);
  EXPECT_EQ(F(kHalfExcess), 4251);
  EXPECT_EQ(F(kTaxableBenefits), 3501);
}

// Left out, line 5 takes the adjustments other than the IRA deductions (T[29]), whatever
// IRA deduction the front page subtracted last.
TEST_F(SocialSecurityTest, TheFirstPassLeavesTheIraDeductionOut) {
  F(kFirstBenefits) = 20000;
  env.T(tslot::kIncomeForSocialSecurity) = 30000;
  env.T(tslot::kAdjustmentsBeforeIra) = 500;
  env.T(tslot::kTotalIncome) = 32000;
  env.T(tslot::kAgi) = 29500;  // 500 + an IRA deduction of 2,000
  ComputeSocialSecurity(env, f(), IraDeduction::kLeftOut);
  EXPECT_EQ(F(kAdjustments), 500);
  EXPECT_EQ(F(kTaxableBenefits), 7250);
  ComputeSocialSecurity(env, f(), IraDeduction::kIncluded);
  EXPECT_EQ(F(kAdjustments), 2500);
  EXPECT_EQ(F(kTaxableBenefits), 6250);
}

class SocialSecurityCalculationTest : public SocialSecurityTest {
 protected:
  void addW2(Amount dollars) {
    std::vector<Amount> w2(130, 0);
    w2[w2::kWages] = dollars * 100;
    store.records[recordKeyText("W010 A")] = {w2, "AT"};
  }
};

// Benefits of 40,000 and wages of 10,000, single, an IRA of 2,000 typed before the W-2:
// the IRA screen computed a deduction of 0 then (no compensation yet). Line 21b must be
// taxed after the deduction in the first calculation already: 20,000 + 10,000 - 2,000
// is 3,000 above the base, so 1,500 (not the 2,500 the income before the deduction gives).
TEST_F(SocialSecurityCalculationTest, OneCalculationIsFinalWithAnIraDeduction) {
  std::vector<Amount> benefits(130, 0);
  benefits[kFirstBenefits] = 40000;
  store.records[recordKeyText(kSocialSecurityCode)] = {benefits, ""};

  store.getRec(records.screen, kIraCode);
  records.screen.slots[ira::kPaidIn1992] = 2000;
  iraHandler(env, records.screen, ev::kRecompute);
  EXPECT_EQ(env.T(tslot::kIraDeduction), 0);
  records.screen.modified = true;
  store.putRec(records.screen, 0);

  addW2(10000);
  CompleteCalculation(env);
  const MemoryRecordStore::Stored* front = stored(kFrontPageCode);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->slots[f1040a::kIraYou], 2000);
  EXPECT_EQ(front->slots[f1040a::kSocialSecurityTotal], 40000);
  EXPECT_EQ(front->slots[f1040a::kSocialSecurityTaxable], 1500);
  EXPECT_EQ(front->slots[f1040a::kTotalIncome], 11500);
  EXPECT_EQ(front->slots[f1040a::kAgi], 9500);
  EXPECT_EQ(stored(kSocialSecurityCode)->slots[kAdjustments], 2000);
  // The IRA worksheet's income counted the benefits taxed before the deduction.
  EXPECT_EQ(stored(kIraCode)->slots[ira::kModifiedAgi], 12500);

  expectSecondCalculationChangesNothing();
}

// An active participant whose reduced deduction depends on the benefits: the second
// calculation still changes nothing.
TEST_F(SocialSecurityCalculationTest, AReducedDeductionIsFinalToo) {
  std::vector<Amount> benefits(130, 0);
  benefits[kFirstBenefits] = 12000;
  store.records[recordKeyText(kSocialSecurityCode)] = {benefits, ""};
  std::vector<Amount> contributions(130, 0);
  contributions[ira::kPaidIn1992] = 2000;
  store.records[recordKeyText(kIraCode)] = {contributions, "Y"};
  addW2(24000);
  CompleteCalculation(env);
  const MemoryRecordStore::Stored* front = stored(kFrontPageCode);
  ASSERT_NE(front, nullptr);
  // Before the deduction: 6,000 + 24,000 is 5,000 above the base, 2,500 taxable; the IRA
  // worksheet's income is 26,500, 8,500 below 35,000: 1,700. After it: 28,300 less the
  // base is 3,300, so 1,650 taxable.
  EXPECT_EQ(front->slots[f1040a::kIraYou], 1700);
  EXPECT_EQ(front->slots[f1040a::kSocialSecurityTaxable], 1650);
  expectSecondCalculationChangesNothing();
}

TEST_F(SocialSecurityTest, TheModuleBindsTheScreen) {
  EXPECT_EQ(formHandler(HandlerId::kSocialSecurity), &socialSecurityHandler);
}

}  // namespace
}  // namespace corv
