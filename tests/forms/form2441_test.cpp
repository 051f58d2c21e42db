#include "forms/form2441.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "forms/arithmetic.h"
#include "forms/complete_calculation.h"
#include "forms/form1040.h"
#include "forms/form_modules.h"
#include "forms/schedule_c.h"
#include "forms/w2.h"
#include "forms/warnings.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace f2441;
using SlotValues = std::vector<std::pair<int, Amount>>;

constexpr Amount kMax = std::numeric_limits<Amount>::max();

TEST(CareCreditPercent, FallsOneHundredthPerTwoThousandAboveTenThousand) {
  const std::vector<std::pair<Amount, Amount>> cases = {
      {0, 0},      {-5000, 0},  {1, 30},     {10000, 30}, {10001, 29}, {12000, 29},  {12001, 28},
      {15000, 27}, {20000, 25}, {28000, 21}, {28001, 20}, {30000, 20}, {100000, 20}, {kMax, 20},
  };
  for (auto [agi, decimal] : cases) EXPECT_EQ(CareCreditPercent(agi), decimal) << agi;
}

class Form2441Test : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override {
    store.getRec(records.screen, kForm2441Code);
    ctx.record = &records.screen;
  }
  FormRecord& f() { return records.screen; }
  Amount& F(int n) { return records.screen.slots[n]; }
  Amount& T(int n) { return records.taxpayer.slots[n]; }
  void compute() { form2441Handler(env, f(), ev::kRecompute); }
  bool warned(int n) const { return env.state.warnings.contains(n); }
  // A fresh form with the entries, on a return whose earned income and adjusted gross
  // income are those given.
  void fill(const SlotValues& entries, Amount yourWages, Amount spouseWages, Amount agi) {
    f() = FormRecord(130, 769, true);
    for (auto [n, x] : entries) F(n) = x;
    T(tslot::kWages) = yourWages;
    T(tslot::kWages + kSpouse) = spouseWages;
    T(tslot::kAgi) = agi;
  }
};

// Part II from the entries: the dollar limits of line 5, the earned income limits and the
// decimal amount of line 13.
TEST_F(Form2441Test, PartIICredit) {
  struct Case {
    const char* what;
    char status;
    SlotValues entries;
    Amount yourWages, spouseWages, agi;
    SlotValues expected;
  };
  const std::vector<Case> cases = {
      {"one person, 3,000 paid, income 15,000: 27% of 2,400",
       '1',
       {{kQualifyingPersons, 1}, {kExpensesPaid, 3000}},
       20000,
       0,
       15000,
       {{kDollarLimit, 2400},
        {kLimitLeft, 2400},
        {kSmallerExpenses, 2400},
        {kYourEarned, 20000},
        {kSpouseEarned, 0},
        {kSmallest, 2400},
        {kAgi, 15000},
        {kDecimal, 27},
        {kCurrentCredit, 648},
        {kTentativeCredit, 648},
        {kCredit, 648}}},
      {"three persons are limited like two",
       '1',
       {{kQualifyingPersons, 3}, {kExpensesPaid, 9000}},
       40000,
       0,
       40000,
       {{kDollarLimit, 4800}, {kSmallest, 4800}, {kDecimal, 20}, {kCredit, 960}}},
      {"two persons, expenses below the limit",
       '4',
       {{kQualifyingPersons, 2}, {kExpensesPaid, 3100}},
       30000,
       0,
       9000,
       {{kDollarLimit, 4800}, {kSmallerExpenses, 3100}, {kDecimal, 30}, {kCredit, 930}}},
      {"joint: the spouse's smaller earned income limits line 11",
       '2',
       {{kQualifyingPersons, 1}, {kExpensesPaid, 3000}, {kSpouseEarnedAdjustment, 300}},
       50000,
       1200,
       51200,
       {{kSpousePostedEarned, 1200}, {kSpouseEarned, 1500}, {kSmallest, 1500}, {kCredit, 300}}},
      {"not joint: the spouse's earned income is left out",
       '3',
       {{kQualifyingPersons, 1}, {kExpensesPaid, 3000}},
       50000,
       1200,
       50000,
       {{kSpouseEarned, 0}, {kSmallest, 2400}, {kCredit, 480}}},
      {"no qualifying person: no credit",
       '1',
       {{kQualifyingPersons, 0}, {kExpensesPaid, 3000}},
       20000,
       0,
       15000,
       {{kDollarLimit, 0}, {kSmallerExpenses, 0}, {kYourEarned, 0}, {kCredit, 0}}},
      {"a negative count counts no one",
       '1',
       {{kQualifyingPersons, -2}, {kExpensesPaid, 3000}},
       20000,
       0,
       15000,
       {{kDollarLimit, 0}, {kLimitLeft, 0}, {kCredit, 0}}},
      {"negative expenses skip lines 9-14",
       '1',
       {{kQualifyingPersons, 1}, {kExpensesPaid, -700}},
       20000,
       0,
       15000,
       {{kSmallerExpenses, -700}, {kYourEarned, 0}, {kCurrentCredit, 0}, {kCredit, 0}}},
      {"a loss for earned income leaves no credit, never a negative one",
       '1',
       {{kQualifyingPersons, 1}, {kExpensesPaid, 3000}, {kYourEarnedAdjustment, -25000}},
       20000,
       0,
       15000,
       {{kYourEarned, -5000}, {kSmallest, 0}, {kCurrentCredit, 0}, {kCredit, 0}}},
      {"the 1991 expenses at their own decimal amount",
       '1',
       {{kQualifyingPersons, 1},
        {kExpensesPaid, 3000},
        {kPriorExpenses, 1000},
        {kPriorDecimal, 25}},
       20000,
       0,
       15000,
       {{kPriorCredit, 250}, {kTentativeCredit, 898}, {kCredit, 898}}},
      {"a stored 1991 decimal beyond .30 and negative 1991 expenses are held sound",
       '1',
       {{kPriorExpenses, 1000}, {kPriorDecimal, 9999}},
       20000,
       0,
       15000,
       {{kPriorCredit, 300}, {kCredit, 300}}},
      {"negative 1991 expenses give no credit",
       '1',
       {{kPriorExpenses, -1000}, {kPriorDecimal, 30}},
       20000,
       0,
       15000,
       {{kPriorCredit, 0}, {kCredit, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setStatus(c.status);
    fill(c.entries, c.yourWages, c.spouseWages, c.agi);
    T(tslot::kChildCareCredit) = -1;
    compute();
    for (auto [n, x] : c.expected) EXPECT_EQ(F(n), x) << "slot " << n;
    EXPECT_EQ(T(tslot::kChildCareCredit), F(kCredit));
  }
}

// Earned income is the wages less half the self-employment tax plus the net earnings
// Schedule SE posts for the form, for each person.
TEST_F(Form2441Test, EarnedIncomeIncludesSelfEmployment) {
  setStatus('2');
  fill({{kQualifyingPersons, 2}, {kExpensesPaid, 5000}}, 0, 30000, 40000);
  T(tslot::kSeEarningsFor2441) = 9000;
  T(tslot::kHalfSeTax) = 636;
  T(tslot::kHalfSeTax + kSpouse) = 0;
  compute();
  EXPECT_EQ(F(kYourPostedEarned), 8364);
  EXPECT_EQ(F(kSpousePostedEarned), 30000);
  EXPECT_EQ(F(kSmallest), 4800);
  EXPECT_EQ(F(kCredit), 960);
}

// Part III: the exclusion and the taxable benefits that reach Form 1040 line 7, and line 6
// of Part II that follows from it.
TEST_F(Form2441Test, PartIIIBenefits) {
  struct Case {
    const char* what;
    char status;
    SlotValues entries;
    Amount yourWages, spouseWages;
    SlotValues expected;
  };
  const std::vector<Case> cases = {
      {"6,000 of benefits: 5,000 excluded, 1,000 taxable, nothing left for the credit",
       '1',
       {{kProviderPaid[0], 4000},
        {kProviderPaid[1], 3000},
        {kBenefits, 6000},
        {kQualifyingPersons, 2},
        {kExpensesPaid, 1000}},
       40000,
       0,
       {{kTotalPaid, 7000},
        {kQualifiedPaid, 7000},
        {kNetBenefits, 6000},
        {kBenefitExpenses, 7000},
        {kSmallerBenefits, 6000},
        {kYourEarnedIII, 40000},
        {kEarnedLimit, 40000},
        {kExcluded, 5000},
        {kExcludedBenefits, 5000},
        {kTaxableBenefits, 1000},
        {kDollarLimit, 4800},
        {kLimitLeft, 0},
        {kSmallerExpenses, 0},
        {kCredit, 0}}},
      {"married filing separately: 2,500 excluded",
       '3',
       {{kProviderPaid[0], 7000}, {kBenefits, 6000}},
       40000,
       0,
       {{kExcluded, 2500}, {kTaxableBenefits, 3500}}},
      {"benefits of 3,000 with no expenses are all taxable",
       '1',
       {{kBenefits, 3000}},
       40000,
       0,
       {{kNetBenefits, 3000},
        {kSmallerBenefits, 0},
        {kYourEarnedIII, 40000},
        {kExcluded, 0},
        {kTaxableBenefits, 3000}}},
      {"the part of line 2 that is not for qualified care is left out",
       '1',
       {{kProviderPaid[3], 3000}, {kNotQualifying, 1200}, {kBenefits, 3000}},
       40000,
       0,
       {{kTotalPaid, 3000}, {kQualifiedPaid, 1800}, {kExcluded, 1800}, {kTaxableBenefits, 1200}}},
      {"joint: the smaller earned income limits the exclusion, and the remaining limit the credit",
       '2',
       {{kProviderPaid[0], 6000},
        {kBenefits, 4000},
        {kForfeited, 500},
        {kQualifyingPersons, 2},
        {kExpensesPaid, 2500}},
       40000,
       2000,
       {{kNetBenefits, 3500},
        {kSpouseEarnedIII, 2000},
        {kEarnedLimit, 2000},
        {kExcluded, 2000},
        {kTaxableBenefits, 1500},
        {kLimitLeft, 2800},
        {kSmallerExpenses, 2500},
        {kSmallest, 2000}}},
      {"forfeited beyond the benefits: nothing taxable, nothing negative",
       '1',
       {{kProviderPaid[0], 6000}, {kBenefits, 1000}, {kForfeited, 1500}},
       40000,
       0,
       {{kNetBenefits, 0}, {kExcluded, 0}, {kTaxableBenefits, 0}}},
      {"a loss for earned income excludes nothing",
       '1',
       {{kProviderPaid[0], 6000}, {kBenefits, 1000}, {kYourEarnedAdjustment, -50000}},
       40000,
       0,
       {{kYourEarnedIII, -10000}, {kExcluded, 0}, {kTaxableBenefits, 1000}}},
      {"no benefits: lines 22-26 stay 0",
       '2',
       {{kProviderPaid[0], 6000}},
       40000,
       2000,
       {{kYourEarnedIII, 0}, {kSpouseEarnedIII, 0}, {kExcluded, 0}, {kTaxableBenefits, 0}}},
      {"the largest entries the fields take",
       '1',
       {{kProviderPaid[0], 99999999},
        {kProviderPaid[1], 99999999},
        {kProviderPaid[2], 99999999},
        {kProviderPaid[3], 99999999},
        {kBenefits, 99999999}},
       99999999,
       0,
       {{kTotalPaid, 399999996}, {kExcluded, 5000}, {kTaxableBenefits, 99994999}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setStatus(c.status);
    fill(c.entries, c.yourWages, c.spouseWages, 40000);
    compute();
    for (auto [n, x] : c.expected) EXPECT_EQ(F(n), x) << "slot " << n;
    EXPECT_EQ(T(tslot::kDependentCareBenefits), F(kTaxableBenefits));
  }
}

// The worksheet of line 16: business income, or income above the threshold, or a credit
// above what 24% of the income over the exemption leaves of the tax, limits the credit to
// the tax above the tentative minimum tax.
TEST_F(Form2441Test, CreditLimitWorksheet) {
  struct Case {
    const char* what;
    char status;
    bool business;
    Amount totalIncome, line6b, line2, tax, minimumTax;
    SlotValues expected;
    char limitedMark;
  };
  const std::vector<Case> cases = {
      {"no business income, income below the exemption: not limited",
       '1',
       false,
       25000,
       0,
       0,
       3000,
       0,
       {{kWsSum, 25000},
        {kWsThreshold, 112500},
        {kWsExemption, 30000},
        {kWsAboveExemption, -5000},
        {kWsTax, 0},
        {kWsReduction, 0},
        {kCredit, 648}},
       ' '},
      {"above the exemption, the tax left covers the credit: not limited",
       '2',
       false,
       50000,
       0,
       0,
       4000,
       0,
       {{kWsExemption, 40000},
        {kWsAboveExemption, 10000},
        {kWsTax, 4000},
        {kWsMinimumRate, 2400},
        {kWsTaxLeft, 1600},
        {kWsLimitTax, 0},
        {kWsReduction, 0},
        {kCredit, 648}},
       ' '},
      {"above the exemption, the tax left is below the credit: limited",
       '1',
       false,
       40000,
       500,
       1000,
       2900,
       2500,
       {{kWsSum, 41500},
        {kWsAboveExemption, 11500},
        {kWsMinimumRate, 2760},
        {kWsTaxLeft, 140},
        {kWsLimitTax, 2900},
        {kWsMinimumTax, 2500},
        {kWsCreditLimit, 400},
        {kWsReduction, 248},
        {kCredit, 400}},
       'Y'},
      {"business income: limited whatever the income",
       '1',
       true,
       20000,
       0,
       0,
       2000,
       1500,
       {{kWsExemption, 0}, {kWsCreditLimit, 500}, {kWsReduction, 148}, {kCredit, 500}},
       'Y'},
      {"income above the threshold of a separate return, minimum tax above the tax: no credit",
       '3',
       false,
       75001,
       0,
       0,
       9000,
       12000,
       {{kWsThreshold, 75000},
        {kWsExemption, 0},
        {kWsCreditLimit, 0},
        {kWsReduction, 648},
        {kCredit, 0}},
       ' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setStatus(c.status);
    fill({{kQualifyingPersons, 1}, {kExpensesPaid, 3000}}, 20000, 20000, 15000);
    T(tslot::kScheduleCNet) = c.business ? 100 : 0;
    T(tslot::kTotalIncome) = c.totalIncome;
    T(tslot::kForm6251Second) = c.line6b;
    T(tslot::kForm6251First) = c.line2;
    T(tslot::kLine40) = c.tax;
    T(tslot::kTentativeMinimumTax) = c.minimumTax;
    compute();
    EXPECT_EQ(f().text(kBusinessIncome, kBusinessIncomeWidth), c.business ? "YES" : "NO ");
    EXPECT_EQ(F(kTentativeCredit), 648);
    for (auto [n, x] : c.expected) EXPECT_EQ(F(n), x) << "slot " << n;
    EXPECT_EQ(T(tslot::kChildCareCredit), F(kCredit));
    EXPECT_EQ(records.taxpayer.at(tpos::kChildCareLimited), c.limitedMark);
  }
}

// Warning 8 asks for Form 6251 only once the back page of the calculation has been
// computed, for a form the return has, while Form 6251 is missing.
TEST_F(Form2441Test, Warning8OnlyAfterTheBackPage) {
  setStatus('1');
  fill({{kQualifyingPersons, 1}, {kExpensesPaid, 3000}}, 20000, 0, 15000);
  T(tslot::kScheduleCNet) = 5000;
  f().modified = true;
  CalculatingScope scope(env);
  compute();  // the first visit of the calculation
  EXPECT_FALSE(warned(warning::kForm6251For2441));
  env.state.backPageComputed = true;
  compute();
  EXPECT_TRUE(warned(warning::kForm6251For2441));

  env.state.warnings.clear();
  f().modified = false;
  compute();  // neither stored nor changed
  EXPECT_FALSE(warned(warning::kForm6251For2441));
  f().exists = true;
  T(tslot::kFormsPresent) = static_cast<Amount>(present::kForm6251);
  compute();
  EXPECT_FALSE(warned(warning::kForm6251For2441));
  env.state.backPageComputed = false;
}

TEST_F(Form2441Test, The1991DecimalMustBeFromTwentyToThirtyHundredths) {
  CurrentField field;
  field.notify = kNotifyPriorDecimal;
  FieldEntryState entry;
  env.field = &field;
  env.entry = &entry;
  for (auto [typed, ok] : std::vector<std::pair<Amount, bool>>{
           {0, true}, {20, true}, {25, true}, {30, true}, {19, false}, {31, false}, {-25, false}}) {
    SCOPED_TRACE(typed);
    ctx.errorMessage.reset();
    entry.enteredAmount = typed;
    form2441Handler(env, f(), ev::kAccepted);
    EXPECT_EQ(ctx.errorMessage.has_value(), !ok);
    if (!ok) {
      EXPECT_EQ(*ctx.errorMessage, kBadPriorDecimal);
    }
  }
  env.field = nullptr;
  env.entry = nullptr;
}

TEST_F(Form2441Test, AnErasedFormLeavesForm1040AtOnce) {
  EXPECT_EQ(formErasePrompt(HandlerId::kForm2441), "ERASE ALL OF FORM 2441");
  T(tslot::kChildCareCredit) = 648;
  T(tslot::kDependentCareBenefits) = 1000;
  records.taxpayer.at(tpos::kChildCareLimited) = kYes;
  EXPECT_EQ(form2441Handler(env, f(), ev::kErase), Answer::kYes);
  EXPECT_EQ(T(tslot::kChildCareCredit), 0);
  EXPECT_EQ(T(tslot::kDependentCareBenefits), 0);
  EXPECT_EQ(records.taxpayer.at(tpos::kChildCareLimited), ' ');
}

// The complete calculation of a single return with 20,000 of wages and one child in day
// care: 25% of 2,400 is a credit of 600 on Form 1040 line 41.
class Form2441CalculationTest : public Form2441Test {
 protected:
  void SetUp() override {
    setStatus('1');
    std::vector<Amount> w2(130, 0);
    w2[w2::kWages] = 2000000;
    store.records[recordKeyText("W010 A")] = {w2, "AT"};
    storeForm({{kProviderPaid[0], 3000}, {kQualifyingPersons, 1}, {kExpensesPaid, 3000}});
  }
  void storeForm(const SlotValues& entries) {
    std::vector<Amount> slots(130, 0);
    for (auto [n, x] : entries) slots[n] = x;
    store.records[recordKeyText(kForm2441Code)] = {slots, ""};
  }
};

TEST_F(Form2441CalculationTest, TheCreditReachesLine41) {
  CompleteCalculation(env);
  const MemoryRecordStore::Stored* r = stored(kForm2441Code);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->slots[kAgi], 20000);
  EXPECT_EQ(r->slots[kDecimal], 25);
  EXPECT_EQ(r->slots[kCredit], 600);
  EXPECT_EQ(stored(kBackPageCode)->slots[f1040b::kChildCareCredit], 600);
  EXPECT_FALSE(warned(warning::kForm6251For2441));
  expectSecondCalculationChangesNothing();
}

// Taxable benefits raise the wages of line 7 and with them the adjusted gross income, in
// one calculation.
TEST_F(Form2441CalculationTest, TaxableBenefitsReachLine7) {
  storeForm({{kProviderPaid[0], 9000},
             {kBenefits, 6000},
             {kQualifyingPersons, 2},
             {kExpensesPaid, 3000}});
  CompleteCalculation(env);
  EXPECT_EQ(stored(kFrontPageCode)->slots[f1040a::kDependentCareBenefits], 1000);
  const MemoryRecordStore::Stored* r = stored(kForm2441Code);
  EXPECT_EQ(r->slots[kTaxableBenefits], 1000);
  EXPECT_EQ(stored("0010")->slots[tslot::kAgi], 21000);
  EXPECT_EQ(r->slots[kLimitLeft], 0);  // 4,800 less the 5,000 excluded leaves nothing
  EXPECT_EQ(r->slots[kCredit], 0);
  expectSecondCalculationChangesNothing();
}

// The first visit reads the total income the previous calculation left: far above the
// threshold here, although the return's own is 20,000. It may not ask for Form 6251.
TEST_F(Form2441CalculationTest, StaleFiguresRaiseNoWarning) {
  T(tslot::kTotalIncome) = 500000;
  T(tslot::kLine40) = 100;
  CompleteCalculation(env);
  EXPECT_FALSE(warned(warning::kForm6251For2441));
  EXPECT_EQ(stored(kForm2441Code)->slots[kWsReduction], 0);
  EXPECT_EQ(stored(kForm2441Code)->slots[kCredit], 600);
}

// With business income the worksheet limits the credit and, without Form 6251, asks for it.
TEST_F(Form2441CalculationTest, BusinessIncomeNeedsForm6251) {
  std::vector<Amount> business(130, 0);
  business[schc::kGrossReceipts] = 40000;
  store.records[recordKeyText("C010 A")] = {business, "AT"};
  CompleteCalculation(env);
  EXPECT_TRUE(warned(warning::kForm6251For2441));
  const MemoryRecordStore::Stored* r = stored(kForm2441Code);
  const Amount limit = NonNegative(r->slots[kWsLimitTax] - r->slots[kWsMinimumTax]);
  EXPECT_EQ(r->slots[kWsLimitTax], stored("0010")->slots[tslot::kLine40]);
  EXPECT_EQ(r->slots[kWsReduction], NonNegative(r->slots[kTentativeCredit] - limit));
  EXPECT_EQ(r->slots[kCredit], r->slots[kTentativeCredit] - r->slots[kWsReduction]);
  expectSecondCalculationChangesNothing();
}

// Without a stored form the calculation clears stale carries and stores nothing.
TEST_F(Form2441CalculationTest, NoFormNoCredit) {
  store.records.erase(recordKeyText(kForm2441Code));
  T(tslot::kChildCareCredit) = 700;
  T(tslot::kDependentCareBenefits) = 900;
  CompleteCalculation(env);
  EXPECT_EQ(stored(kForm2441Code), nullptr);
  EXPECT_EQ(stored(kBackPageCode)->slots[f1040b::kChildCareCredit], 0);
  EXPECT_EQ(stored(kFrontPageCode)->slots[f1040a::kDependentCareBenefits], 0);
}

}  // namespace
}  // namespace corv
