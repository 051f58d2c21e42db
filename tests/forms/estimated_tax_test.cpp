#include "forms/estimated_tax.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/arithmetic.h"
#include "forms/complete_calculation.h"
#include "forms/taxpayer_record.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace est;
using SlotValues = std::vector<std::pair<int, Amount>>;
constexpr Amount kMaxAmount = std::numeric_limits<Amount>::max();

class EstimatedTaxTest : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override {
    store.getRec(records.screen, kEstimatedTaxCode);
    ctx.record = &records.screen;
  }
  FormRecord& f() { return records.screen; }
  Amount& F(int n) { return records.screen.slots[n]; }
  // The entries, then the compute the screens run after every field.
  void compute(const SlotValues& entries, std::string_view answers = "") {
    for (auto [n, x] : entries) F(n) = x;
    for (size_t i = 0; i < answers.size(); ++i) f().at(kYou65 + static_cast<int>(i)) = answers[i];
    estimatedTaxHandler(env, f(), ev::kRecompute);
  }
  std::vector<Amount> payments() {
    return {F(kFirstPayment), F(kFirstPayment + 1), F(kFirstPayment + 2), F(kLastPayment)};
  }
};

// The schedules apply to the exact amount in cents, rounded to the dollar at the end.
TEST(Tax1993Test, RateSchedulesOnTheExactAmount) {
  struct Case {
    Amount x;
    int status;
    Amount tax;
  };
  const Case cases[] = {
      {0, 1, 0},
      {-5000, 1, 0},      // nothing below 0
      {3, 1, 0},          // 0.45
      {4, 1, 1},          // 0.60: no table bracket makes it 0
      {21450, 1, 3218},   // 3,217.50 at the top of the 15% bracket
      {51900, 1, 11744},  // 3,217.50 + 28% of 30,450
      {100000, 1, 26655},
      {100000, 2, 23751},  // 19,566 + 31% of 13,500
      {100000, 5, 23751},  // widow(er): the joint schedule
      {40000, 3, 8873},    // 2,685 + 28% of 22,100
      {40000, 4, 7463},    // 4,312.50 + 28% of 11,250
      {100000, 0, 26655},  // an unknown status is single
      {kMaxAmount, 1, 665715585},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " status " + std::to_string(c.status));
    EXPECT_EQ(Tax1993(c.x, c.status), c.tax);
  }
}

// 12.4% and 2.9% of the net earnings (92.35%) within what the wages leave of each base.
TEST(EstimatedSeTaxTest, WagesUseUpTheBases) {
  struct Case {
    const char* what;
    Amount wages, income, tax;
  };
  const Case cases[] = {
      {"no wages: 12.4% of 9,235 is 1,145.14, 2.9% is 267.82", 0, 10000, 1413},
      {"wages leave 5,500 of the social security base", 50000, 10000, 682 + 268},
      {"wages above the social security base leave Medicare", 60000, 10000, 268},
      {"wages above both bases", 200000, 10000, 0},
      {"a loss", 0, -10000, 0},
      {"no income", 30000, 0, 0},
      // Negative wages are none: the earnings never pass the bases.
      {"negative wages", -100000, 100000, 6882 + 2678},
      {"the largest entries", 999999999, 999999999, 0},
      {"the largest income alone", 0, 999999999, 6882 + 3776},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(EstimatedSeTax(c.wages, c.income), c.tax);
  }
}

// A joint return, yourself 65: wages and the spouse's business, a capital gain, a 1992
// tax that limits the required payment, withholding and an overpayment applied.
TEST_F(EstimatedTaxTest, WholeWorksheet) {
  compute({{kStatus, 2},
           {kYourWages, 30000},
           {kSpouseSelfEmployment, 20000},
           {kLongTermGain, 5000},
           {kShortTermGain, -1000},
           {kOtherIncome, 2000},
           {kExemptionCount, 2},
           {kCredits, 100},
           {kPriorYearTax, 4000},
           {kWithholding, 1000},
           {kOverpayment, 300}},
          "Y");
  const SlotValues expected = {
      {kWages, 30000},
      {kSelfEmployment, 20000},
      {kCapitalGains, 4000},
      {kAgi, 56000},
      {kStandardDeduction, 6000},
      {kAdditionalAmounts, 700},
      {kStandardTotal, 6700},
      {kDeduction, 6700},
      {kAgiLessDeduction, 49300},
      {kExemptionAmount, 4600},
      {kTaxableIncome, 44700},
      {kTax, 7862},  // 5,370 + 28% of 8,900; the gain is below the 28% threshold
      {kTaxTotal, 7862},
      {kTaxAfterCredits, 7762},
      {kYourSeTax, 0},
      {kSpouseSeTax, 2826},  // 2,290.28 + 535.63 on 18,470
      {kSeTax, 2826},
      {kTotalTax, 10588},
      {kEstimatedTax, 10588},
      {kAdjustedEstimate, 10588},
      {kPercentOfEstimate, 9529},
      {kRequiredPayment, 4000},
      {kBalance, 3000},
  };
  for (auto [n, x] : expected) EXPECT_EQ(F(n), x) << "slot " << n;
  // 750 less the 300 applied, then each payment brings the total to the next quarter.
  EXPECT_EQ(payments(), (std::vector<Amount>{450, 750, 750, 750}));
  EXPECT_EQ(f().at(kPriorYearCaution), ' ');
}

// The 28% limit is on the net capital gain: the long-term gain, no more than the net gain.
TEST_F(EstimatedTaxTest, TheCapitalGainLimitUsesTheLongTermGain) {
  struct Case {
    const char* what;
    Amount longTerm, shortTerm, tax;
  };
  const Case cases[] = {
      // 11,744 on the 51,900 threshold plus 28% of the 48,100 above it, not 26,655.
      {"long-term gain of 50,000", 50000, 0, 25212},
      {"a short-term gain is taxed at the rates", 0, 50000, 26655},
      // The net gain is 20,000: 28% of it above 80,000 (whose tax is 20,454.50).
      {"a short-term loss reduces the net gain", 50000, -30000, 20455 + 5600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taxable income 100,000 for a single filer without exemptions.
    compute({{kStatus, 1},
             {kYourWages, 103600 - c.longTerm - c.shortTerm},
             {kLongTermGain, c.longTerm},
             {kShortTermGain, c.shortTerm}});
    ASSERT_EQ(F(kTaxableIncome), 100000);
    EXPECT_EQ(F(kTax), c.tax);
  }
}

// Line 14c, the required payment, and the four payments of line 17.
TEST_F(EstimatedTaxTest, PaymentSchedule) {
  struct Case {
    const char* what;
    SlotValues entries;
    std::string_view answers;
    Amount required;
    std::vector<Amount> payments;
  };
  const Case cases[] = {
      // 90% of 8,000; a blank 1992 tax sets no limit.
      {"no 1992 tax", {{kAdditionalTaxes, 8000}}, "", 7200, {1800, 1800, 1800, 1800}},
      {"the 1992 tax is smaller",
       {{kAdditionalTaxes, 8000}, {kPriorYearTax, 6000}},
       "",
       6000,
       {1500, 1500, 1500, 1500}},
      {"a negative 1992 tax sets no limit either",
       {{kAdditionalTaxes, 8000}, {kPriorYearTax, -6000}},
       "",
       7200,
       {1800, 1800, 1800, 1800}},
      {"farmer or fisherman: two thirds of 8,000",
       {{kAdditionalTaxes, 8000}},
       "    Y",
       5333,
       {1333, 1334, 1333, 1333}},
      {"the overpayment covers the first payment and part of the second",
       {{kAdditionalTaxes, 8000}, {kOverpayment, 2000}},
       "",
       7200,
       {0, 1600, 1800, 1800}},
      {"an overpayment larger than the balance",
       {{kAdditionalTaxes, 8000}, {kOverpayment, 9000}},
       "",
       7200,
       {0, 0, 0, 0}},
      {"the estimate less withholding is 499: no payments",
       {{kAdditionalTaxes, 1499}, {kWithholding, 1000}},
       "",
       1349,
       {0, 0, 0, 0}},
      // 350 in quarters: 87.50 rounds to 88, the totals to 175, 263 and 350.
      {"the estimate less withholding is 500",
       {{kAdditionalTaxes, 1500}, {kWithholding, 1000}},
       "",
       1350,
       {88, 87, 88, 87}},
      {"the adjustment raises the estimate",
       {{kAdditionalTaxes, 8000}, {kAdjustment, 800}},
       "",
       7920,
       {1980, 1980, 1980, 1980}},
      {"an adjustment below the estimate leaves nothing",
       {{kAdditionalTaxes, 8000}, {kAdjustment, -9000}},
       "",
       0,
       {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f().clear();
    compute(c.entries, c.answers);
    EXPECT_EQ(F(kRequiredPayment), c.required);
    EXPECT_EQ(payments(), c.payments);
  }
}

TEST_F(EstimatedTaxTest, DeductionExemptionsAndStatus) {
  struct Case {
    const char* what;
    SlotValues entries;
    std::string_view answers;
    Amount deduction, exemptions;
  };
  const Case cases[] = {
      {"no status: single", {{kStatus, 0}, {kExemptionCount, 1}}, "", 3600, 2300},
      {"a status above 5 is the widow(er)'s", {{kStatus, 9}}, "", 6000, 0},
      {"a negative status is single", {{kStatus, -2}}, "", 3600, 0},
      {"four boxes, joint", {{kStatus, 2}}, "YYYY", 6000 + 4 * 700, 0},
      {"head of household, blind", {{kStatus, 4}}, " Y", 5250 + 900, 0},
      {"itemized deductions replace the standard one", {{kItemized, 9000}}, "Y", 9000, 0},
      {"negative itemized deductions are none", {{kItemized, -9000}}, "", 3600, 0},
      {"a negative number of exemptions is none", {{kExemptionCount, -3}}, "", 3600, 0},
      // 2,501 above the threshold is two steps started: 4% off.
      {"single phase-out", {{kExemptionCount, 1}, {kOtherIncome, 107751}}, "", 3600, 2208},
      // Separate returns step by 1,250: 1,250 above is one step.
      {"separate phase-out",
       {{kStatus, 3}, {kExemptionCount, 1}, {kOtherIncome, 80200}},
       "",
       3000,
       2254},
      {"phased out entirely", {{kExemptionCount, 2}, {kOtherIncome, 300000}}, "", 3600, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f().clear();
    compute(c.entries, c.answers);
    EXPECT_EQ(F(kDeduction), c.deduction);
    EXPECT_EQ(F(kExemptionAmount), c.exemptions);
    EXPECT_EQ(F(kTaxableIncome), NonNegative(F(kAgi) - F(kDeduction) - F(kExemptionAmount)));
  }
}

TEST_F(EstimatedTaxTest, CapitalLossLimitAndPriorYearCaution) {
  struct Case {
    const char* what;
    SlotValues entries;
    Amount gains;
    char caution;
  };
  const Case cases[] = {
      {"a loss is limited to 3,000", {{kStatus, 1}, {kLongTermGain, -10000}}, -3000, ' '},
      {"to 1,500 when separate", {{kStatus, 3}, {kShortTermGain, -10000}}, -1500, ' '},
      {"income over 75,000 and 90% above the 1992 tax",
       {{kStatus, 1}, {kYourWages, 75001}, {kPriorYearTax, 100}},
       0,
       'Y'},
      {"income of 75,000 is not over", {{kStatus, 1}, {kYourWages, 75000}}, 0, ' '},
      {"separate: over 37,500", {{kStatus, 3}, {kYourWages, 37501}}, 0, 'Y'},
      {"the 1992 tax covers 90%",
       {{kStatus, 1}, {kYourWages, 200000}, {kPriorYearTax, 900000}},
       0,
       ' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f().clear();
    compute(c.entries);
    EXPECT_EQ(F(kCapitalGains), c.gains);
    EXPECT_EQ(f().at(kPriorYearCaution), c.caution);
  }
}

// The largest entries on every field, and negative ones where the worksheet subtracts:
// totals hold at the largest amount, nothing wraps, and a negative entry never adds.
TEST_F(EstimatedTaxTest, LargeAndNegativeEntries) {
  constexpr Amount kBig = 999999999;
  compute({{kStatus, 1},
           {kYourWages, kBig},
           {kSpouseWages, kBig},
           {kYourSelfEmployment, kBig},
           {kSpouseSelfEmployment, kBig},
           {kLongTermGain, kBig},
           {kShortTermGain, kBig},
           {kOtherIncome, kBig},
           {kExemptionCount, 99},
           {kAdditionalTaxes, kBig},
           {kOtherTaxes, kBig},
           {kAdjustment, kBig}});
  EXPECT_EQ(F(kWages), 2 * kBig);
  EXPECT_EQ(F(kCapitalGains), 2 * kBig);
  EXPECT_EQ(F(kAgi), kMaxAmount);
  EXPECT_EQ(F(kExemptionAmount), 0);
  EXPECT_EQ(F(kTaxableIncome), kMaxAmount - 3600);
  EXPECT_GT(F(kTax), 0);
  EXPECT_EQ(F(kEstimatedTax), kMaxAmount);
  EXPECT_EQ(F(kAdjustedEstimate), kMaxAmount);
  Amount paid = 0;
  for (Amount p : payments()) {
    EXPECT_GT(p, 0);
    paid += p;
  }
  EXPECT_EQ(paid, F(kBalance));

  f().clear();
  compute({{kAdditionalTaxes, 8000},
           {kCredits, -kBig},
           {kEarnedIncomeCredit, -kBig},
           {kWithholding, -kBig},
           {kOverpayment, -kBig}});
  EXPECT_EQ(F(kTaxAfterCredits), 8000);
  EXPECT_EQ(F(kEstimatedTax), 8000);
  EXPECT_EQ(F(kBalance), 7200);
  EXPECT_EQ(payments(), (std::vector<Amount>{1800, 1800, 1800, 1800}));

  f().clear();
  compute({{kYourWages, -kBig}, {kSpouseWages, -kBig}, {kOtherIncome, -kBig}});
  EXPECT_EQ(F(kAgi), std::numeric_limits<Amount>::min());
  EXPECT_EQ(F(kTaxableIncome), 0);
  EXPECT_EQ(F(kTax), 0);
}

// A retyped entry leaves nothing of the earlier compute behind.
TEST_F(EstimatedTaxTest, EveryComputeStartsAfresh) {
  compute({{kAdditionalTaxes, 8000}, {kYourWages, 90000}, {kPriorYearTax, 100}});
  EXPECT_EQ(f().at(kPriorYearCaution), kYes);
  compute({{kAdditionalTaxes, 0}, {kYourWages, 0}, {kPriorYearTax, 0}});
  EXPECT_EQ(f().at(kPriorYearCaution), ' ');
  EXPECT_EQ(payments(), (std::vector<Amount>{0, 0, 0, 0}));
  EXPECT_EQ(F(kTax), 0);
  EXPECT_EQ(F(kAgi), 0);
}

// The complete calculation leaves the worksheet as its screens computed it, and a second
// calculation changes no record.
TEST_F(EstimatedTaxTest, TheCalculationLeavesTheWorksheet) {
  compute({{kStatus, 2}, {kYourWages, 40000}, {kAdditionalTaxes, 8000}}, "Y");
  std::string strings(f().strings.begin(), f().strings.end() - 1);
  while (!strings.empty() && strings.back() == ' ') strings.pop_back();
  store.records[recordKeyText(kEstimatedTaxCode)] = {f().slots, strings};
  const auto worksheet = store.records[recordKeyText(kEstimatedTaxCode)];
  CompleteCalculation(env);
  EXPECT_EQ(store.records.at(recordKeyText(kEstimatedTaxCode)).slots, worksheet.slots);
  EXPECT_EQ(store.records.at(recordKeyText(kEstimatedTaxCode)).strings, worksheet.strings);
  expectSecondCalculationChangesNothing();
}

}  // namespace
}  // namespace corv
