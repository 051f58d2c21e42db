#include "forms/form8615.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "forms/arithmetic.h"
#include "forms/complete_calculation.h"
#include "forms/form1040.h"
#include "forms/form_modules.h"
#include "forms/schedule_d.h"
#include "forms/tax_table.h"
#include "forms/warnings.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace f8615;
using SlotValues = std::vector<std::pair<int, Amount>>;

class Form8615Test : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override {
    setStatus('1');
    store.getRec(records.screen, kForm8615Code);
    ctx.record = &records.screen;
    f().modified = true;  // the user is entering the form
  }
  FormRecord& f() { return records.screen; }
  Amount& F(int n) { return records.screen.slots[n]; }
  void compute() { form8615Handler(env, f(), ev::kRecompute); }
  bool warned(int n) const { return env.state.warnings.contains(n); }

  // The child of the usual case: 5,000 of interest and nothing earned, taxable income
  // 4,450 after the dependent's 550 standard deduction; the parents file jointly with
  // 60,000 of taxable income and 12,153 of tax.
  void interestChild() {
    env.T(tslot::kTotalIncome) = 5000;
    env.T(tslot::kLine35LessLine36) = 4450;
    F(kParentStatus) = status::kJoint;
    F(kParentTaxable) = 60000;
    F(kParentTax) = 12153;
  }
};

// Lines 1-18 for a child with interest income, by hand: line 3 is 5,000 - 1,100 = 3,900,
// all of it within taxable income (line 5). The parents' tax on 63,900 is 13,245 (the
// bracket's midpoint 63,925: 5,370 + 28% of 28,125), 1,092 more than their own; the
// child's 550 left is taxed 84 (15% of 562.50), so line 16 is 1,176, more than the 671
// of line 17 (15% of 4,475).
TEST_F(Form8615Test, TheChildsInvestmentIncomeIsTaxedAtTheParentsRate) {
  interestChild();
  compute();
  const SlotValues expected = {
      {kInvestmentIncome, 5000},
      {kStandardAmount, 1100},
      {kHalfAmount, 0},
      {kSubtracted, 1100},
      {kNetInvestment, 3900},
      {kChildTaxable, 4450},
      {kSmaller, 3900},
      {kParentTotal, 63900},
      {kParentTotalTax, 13245},
      {kParentGainUsed, 0},
      {kParentExtraTax, 1092},
      {kChildrenTotal, 0},
      {kChildShare, 0},
      {kChildShareTax, 1092},
      {kRest, 550},
      {kRestTax, 84},
      {kTentativeTax, 1176},
      {kChildRateTax, 671},
      {kTax, 1176},
  };
  for (auto [slot, x] : expected) EXPECT_EQ(F(slot), x) << "slot " << slot;
  EXPECT_EQ(env.T(tslot::kForm8615Tax), 1176);
}

// The earned income comes off total income; the typed part with what the return shows.
TEST_F(Form8615Test, EarnedIncomeIsNotInvestmentIncome) {
  env.T(tslot::kTotalIncome) = 9000;
  env.T(tslot::kWages) = 2000;
  env.T(tslot::kScheduleCNet) = 700;
  env.T(tslot::kScheduleFNet) = -200;
  env.T(tslot::kEarlyWithdrawal) = 100;
  F(kOtherEarned) = 400;
  compute();
  EXPECT_EQ(F(kTotalIncome), 9000);
  EXPECT_EQ(F(kWages), 2000);
  EXPECT_EQ(F(kBusinessIncome), 500);
  EXPECT_EQ(F(kEarlyWithdrawal), 100);
  EXPECT_EQ(F(kEarnedTotal), 3000);
  EXPECT_EQ(F(kInvestmentIncome), 6000);
}

// Line 2 and the stop at line 3.
TEST_F(Form8615Test, TheAmountTaxedAtTheChildsRate) {
  struct Case {
    const char* what;
    Amount income;
    bool itemizes;
    Amount connected;
    Amount standard, half, subtracted, net;
  };
  const Case cases[] = {
      {"1,100 stops at line 1", 1100, false, 0, 0, 0, 0, 0},
      {"1,101 leaves 1", 1101, false, 0, 1100, 0, 1100, 1},
      {"itemizing with 1,000 directly connected", 5000, true, 1000, 0, 550, 1550, 3450},
      {"itemizing with 200 directly connected", 5000, true, 200, 0, 550, 1100, 3900},
      {"itemizing with a negative entry", 5000, true, -5000, 0, 550, 1100, 3900},
      {"deductions above the income", 5000, true, 9000, 0, 550, 9550, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    interestChild();
    env.T(tslot::kTotalIncome) = c.income;
    records.taxpayer.at(tpos::kItemizes) = c.itemizes ? kYes : kNo;
    F(kConnectedDeductions) = c.connected;
    compute();
    EXPECT_EQ(F(kStandardAmount), c.standard);
    EXPECT_EQ(F(kHalfAmount), c.half);
    EXPECT_EQ(F(kSubtracted), c.subtracted);
    EXPECT_EQ(F(kNetInvestment), c.net);
    if (c.net == 0) {
      // Nothing is taxed at the parent's rate: lines 4-18 stay empty.
      for (int n = kFirstStep2; n <= kLastStep3; ++n) {
        if (n != kParentTaxable && n != kOtherChildren && n != kParentTax) {
          EXPECT_EQ(F(n), 0) << n;
        }
      }
      EXPECT_EQ(env.T(tslot::kForm8615Tax), 0);
    }
  }
}

// The final edition's line 2 (1992 Form 8615: $1,200, or $600 plus the directly connected
// deductions for a child who itemizes): the child who itemizes 1,000 of connected
// deductions subtracts 1,600 where the preliminary edition subtracts 1,550.
TEST_F(Form8615Test, TheFinalEditionSubtracts1200Or600PlusTheConnectedDeductions) {
  struct Case {
    const char* what;
    Edition edition;
    Amount income;
    bool itemizes;
    Amount connected;
    Amount standard, half, subtracted, net;
  };
  const Case cases[] = {
      {"final: 1,200 stops at line 1", Edition::kFinal, 1200, false, 0, 0, 0, 0, 0},
      {"final: 1,201 leaves 1", Edition::kFinal, 1201, false, 0, 1200, 0, 1200, 1},
      {"final: itemizing with 1,000", Edition::kFinal, 5000, true, 1000, 0, 600, 1600, 3400},
      {"final: itemizing with 500", Edition::kFinal, 5000, true, 500, 0, 600, 1200, 3800},
      {"preliminary: itemizing with 1,000", Edition::kPreliminary, 5000, true, 1000, 0, 550, 1550,
       3450},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    env.edition = c.edition;
    interestChild();
    env.T(tslot::kTotalIncome) = c.income;
    records.taxpayer.at(tpos::kItemizes) = c.itemizes ? kYes : kNo;
    F(kConnectedDeductions) = c.connected;
    compute();
    EXPECT_EQ(F(kStandardAmount), c.standard);
    EXPECT_EQ(F(kHalfAmount), c.half);
    EXPECT_EQ(F(kSubtracted), c.subtracted);
    EXPECT_EQ(F(kNetInvestment), c.net);
  }
}

// Line 13 is the child's share of line 11 when the parent has other children under 14:
// with line 5 = 1,000 and line 7 = 3,000, line 12b is 0.25. The parents, single, have
// 40,000 of taxable income and 8,419 of tax; on 44,000 it is 9,539 (midpoint 44,025:
// 3,217.50 + 28% of 22,575), so line 11 is 1,120 and line 13 is 280.
TEST_F(Form8615Test, OtherChildrenShareTheParentsExtraTax) {
  env.T(tslot::kTotalIncome) = 2100;
  env.T(tslot::kLine35LessLine36) = 1550;
  F(kParentStatus) = status::kSingle;
  F(kParentTaxable) = 40000;
  F(kParentTax) = 8419;
  F(kOtherChildren) = 3000;
  compute();
  EXPECT_EQ(F(kSmaller), 1000);
  EXPECT_EQ(F(kParentTotal), 44000);
  EXPECT_EQ(F(kParentTotalTax), 9539);
  EXPECT_EQ(F(kParentExtraTax), 1120);
  EXPECT_EQ(F(kChildrenTotal), 4000);
  EXPECT_EQ(F(kChildShare), 25);
  EXPECT_EQ(F(kChildShareTax), 280);
  EXPECT_EQ(F(kRestTax), 84);        // 550
  EXPECT_EQ(F(kChildRateTax), 234);  // 15% of 1,562.50
  EXPECT_EQ(F(kTax), 364);

  F(kOtherChildren) = 0;
  compute();
  EXPECT_EQ(F(kChildrenTotal), 0);
  EXPECT_EQ(F(kChildShare), 0);
  EXPECT_EQ(F(kChildShareTax), F(kParentExtraTax));
}

// Line 7 is typed: a negative one can make line 12a zero or negative, which divides
// nothing (line 12b is 0), and a share is never more than all of line 11.
TEST_F(Form8615Test, LineTwelveADividesOnlyWhenPositive) {
  struct Case {
    Amount otherChildren;
    Amount total, share;
  };
  const Case cases[] = {
      {-1000, 0, 0},
      {-3000, -2000, 0},
      {-500, 500, 100},
      {1000, 2000, 50},
      {999999999, 1000000999, 0},
      {3000, 4000, 25},
      {-999999999, -999998999, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.otherChildren);
    env.T(tslot::kTotalIncome) = 2100;
    env.T(tslot::kLine35LessLine36) = 1550;
    F(kParentStatus) = status::kSingle;
    F(kParentTaxable) = 40000;
    F(kParentTax) = 0;
    F(kOtherChildren) = c.otherChildren;
    compute();
    EXPECT_EQ(F(kChildrenTotal), c.total);
    EXPECT_EQ(F(kChildShare), c.share);
    EXPECT_EQ(F(kChildShareTax), MulDivRound(F(kParentExtraTax), c.share, 100));
    EXPECT_LE(F(kChildShareTax), F(kParentExtraTax));
    EXPECT_GE(F(kTax), F(kChildRateTax));
  }
}

// Nine-digit entries add up past 32 bits: the sums stop at the largest amount instead of
// turning negative, and a negative parent's income or tax counts as 0.
TEST_F(Form8615Test, LargeEntriesDoNotWrapAround) {
  env.T(tslot::kTotalIncome) = 2000000000;
  env.T(tslot::kLine35LessLine36) = 500000000;
  F(kOtherEarned) = -999999999;
  F(kParentStatus) = status::kSingle;
  F(kParentTaxable) = 999999999;
  F(kOtherChildren) = 999999999;
  F(kParentTax) = -999999999;
  compute();
  EXPECT_EQ(F(kInvestmentIncome), INT32_MAX);
  EXPECT_EQ(F(kSmaller), 500000000);
  EXPECT_EQ(F(kParentTotal), INT32_MAX);
  EXPECT_EQ(F(kParentTotalTax), TaxFromTable(INT32_MAX, status::kSingle));
  EXPECT_EQ(F(kParentExtraTax), F(kParentTotalTax));  // a negative line 10 counts as 0
  EXPECT_EQ(F(kChildrenTotal), 1499999999);
  EXPECT_EQ(F(kChildShare), 33);
  EXPECT_GT(F(kTax), 0);

  F(kParentTaxable) = -5000;
  F(kOtherChildren) = 0;
  compute();
  EXPECT_EQ(F(kParentTaxable), 0);
  EXPECT_EQ(F(kParentTotal), 500000000);
}

// A child with a trust's capital gains and parents with their own: every tax of the form
// takes its net capital gain at 28% where the income passes the status's threshold.
// The parent (single, 80,000 of taxable income with a 10,000 long-term gain) pays
// 28% on the gain on line 9; the child's 60,100 of line 14 holds an 8,000 gain taxed at
// 28% on line 15; line 17 taxes the child's whole 20,000 Schedule D gain at 28%, as
// Schedule D Part IV would.
TEST_F(Form8615Test, CapitalGainsAreTaxedAtTheMaximumRate) {
  env.T(tslot::kTotalIncome) = 125000;
  env.T(tslot::kWages) = 64000;
  env.T(tslot::kLine35LessLine36) = 120000;
  env.T(tslot::kShortTermNet) = -1000;
  env.T(tslot::kLongTermNet) = 21000;
  F(kParentStatus) = status::kSingle;
  F(kParentTaxable) = 80000;
  F(kParentLongTerm) = 10000;
  Amount unused = 0;
  F(kParentTax) = CapitalGainTax(80000, status::kSingle, 0, 10000, unused);
  F(kRestLongTerm) = 8000;
  compute();
  EXPECT_EQ(F(kInvestmentIncome), 61000);
  EXPECT_EQ(F(kSmaller), 59900);
  EXPECT_EQ(F(kParentTotal), 139900);
  EXPECT_EQ(F(kParentTotalTax), TaxFromTable(129900, status::kSingle) + 2800);
  EXPECT_EQ(F(kParentGainUsed), 10000);
  EXPECT_EQ(F(kParentExtraTax),
            TaxFromTable(129900, status::kSingle) - TaxFromTable(70000, status::kSingle));
  EXPECT_EQ(F(kRest), 60100);
  EXPECT_EQ(F(kRestTax), TaxFromTable(52100, status::kSingle) + 2240);
  EXPECT_EQ(F(kRestGainUsed), 8000);
  EXPECT_EQ(F(kChildRateTax), TaxFromTable(100000, status::kSingle) + 5600);
  EXPECT_EQ(F(kTax), MaxAmount(F(kTentativeTax), F(kChildRateTax)));
  EXPECT_LT(F(kParentTotalTax), TaxFromTable(139900, status::kSingle));

  // Without the parent's gain the regular rates apply and no gain is shown.
  F(kParentLongTerm) = 0;
  compute();
  EXPECT_EQ(F(kParentTotalTax), TaxFromTable(139900, status::kSingle));
  EXPECT_EQ(F(kParentGainUsed), 0);
}

// Without the record nothing is posted, and no warning comes of it; with it, the parent's
// filing status must be there and the child's must be single.
TEST_F(Form8615Test, WarningsAndTheAbsentForm) {
  CalculatingScope scope(env);
  interestChild();
  f().modified = false;
  env.T(tslot::kForm8615Tax) = 999;
  compute();
  EXPECT_EQ(env.T(tslot::kForm8615Tax), 0);
  EXPECT_EQ(F(kTax), 0);
  EXPECT_EQ(env.state.warnings.count, 0);

  f().exists = true;
  compute();
  EXPECT_EQ(env.T(tslot::kForm8615Tax), 1176);
  EXPECT_EQ(env.state.warnings.count, 0);

  for (Amount parent : {0, 6, -1}) {
    env.state.warnings.clear();
    F(kParentStatus) = parent;
    compute();
    EXPECT_TRUE(warned(warning::kParentStatus8615)) << parent;
    EXPECT_EQ(F(kParentTotalTax), 0) << parent;
  }

  env.state.warnings.clear();
  F(kParentStatus) = status::kJoint;
  setStatus('2');
  compute();
  EXPECT_TRUE(warned(warning::kForm8615Single));
  EXPECT_FALSE(warned(warning::kParentStatus8615));
}

TEST_F(Form8615Test, TheParentsFilingStatusFieldTakesOnly1Thru5) {
  CurrentField field;
  field.notify = kNotifyParentStatus;
  FieldEntryState entry;
  env.field = &field;
  env.entry = &entry;
  for (Amount x : {-1, 0, 1, 2, 3, 4, 5, 6, 9}) {
    entry.enteredAmount = x;
    ctx.errorMessage.reset();
    EXPECT_EQ(form8615Handler(env, f(), ev::kAccepted), Answer::kYes);
    if (x >= 1 && x <= 5) {
      EXPECT_FALSE(ctx.errorMessage) << x;
    } else {
      EXPECT_EQ(ctx.errorMessage, "MUST BE 1 thru 5") << x;
    }
  }
  // Other fields are not the handler's to check.
  field.notify = 0;
  entry.enteredAmount = 9;
  ctx.errorMessage.reset();
  form8615Handler(env, f(), ev::kAccepted);
  EXPECT_FALSE(ctx.errorMessage);
}

TEST_F(Form8615Test, TheScreensAskToEraseAllOfForm8615) {
  EXPECT_EQ(formErasePrompt(HandlerId::kForm8615), "ERASE ALL OF FORM 8615");
  EXPECT_EQ(formHandler(HandlerId::kForm8615), &form8615Handler);
}

// A child's whole return through the complete calculation: a dependent with 5,000 of
// interest; Form 8615's 1,176 becomes the tax of Form 1040 line 38 with its box.
class Form8615CalculationTest : public Form8615Test {
 protected:
  void SetUp() override {
    setStatus('1');
    env.T(tslot::kTaxableInterest) = 5000;  // Schedule B's carry, as stored
    std::string back(20, ' ');
    back[f1040b::kDependent - 1] = kYes;
    store.records[recordKeyText(kBackPageCode)] = {std::vector<Amount>(130, 0), back};
    std::vector<Amount> form(130, 0);
    form[kParentStatus] = status::kJoint;
    form[kParentTaxable] = 60000;
    form[kParentTax] = 12153;
    store.records[recordKeyText(kForm8615Code)] = {form, ""};
  }
};

TEST_F(Form8615CalculationTest, TheTaxReachesLine38) {
  CompleteCalculation(env);
  const MemoryRecordStore::Stored* r = stored(kForm8615Code);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->slots[kInvestmentIncome], 5000);
  EXPECT_EQ(r->slots[kChildTaxable], 4450);
  EXPECT_EQ(r->slots[kTax], 1176);
  const MemoryRecordStore::Stored* back = stored(kBackPageCode);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->slots[f1040b::kTaxableIncome], 4450);
  EXPECT_EQ(back->slots[f1040b::kForm8615Tax], 1176);
  EXPECT_EQ(back->slots[f1040b::kTax], 1176);
  EXPECT_EQ(back->strings[f1040b::kForm8615Box - 1], kYes);
  EXPECT_EQ(stored("0010")->slots[tslot::kForm8615Tax], 1176);
  EXPECT_FALSE(warned(warning::kForm8615Single));
  EXPECT_FALSE(warned(warning::kParentStatus8615));
}

// With a Schedule D gain above the threshold: line 17 is Schedule D's own Part IV tax, and
// a second calculation changes no record and no warning.
TEST_F(Form8615CalculationTest, ASecondCalculationChangesNothing) {
  env.T(tslot::kTaxableInterest) = 40000;
  std::vector<Amount> longTerm(130, 0);
  longTerm[schd::kSalesPrice] = 30000;
  store.records[recordKeyText(kScheduleDLongTermCode)] = {longTerm, ""};
  store.records[recordKeyText(kForm8615Code)].slots[kParentStatus] = 0;  // warning 22
  CompleteCalculation(env);
  const MemoryRecordStore::Stored* r = stored(kForm8615Code);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->slots[kChildTaxable], 69450);
  EXPECT_GT(env.T(tslot::kScheduleDTax), 0);
  EXPECT_EQ(r->slots[kChildRateTax], env.T(tslot::kScheduleDTax));
  EXPECT_EQ(stored(kBackPageCode)->slots[f1040b::kTax], r->slots[kTax]);
  EXPECT_TRUE(warned(warning::kParentStatus8615));

  expectSecondCalculationChangesNothing();
}

}  // namespace
}  // namespace corv
