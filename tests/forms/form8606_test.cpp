#include "forms/form8606.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "forms/complete_calculation.h"
#include "forms/form1040.h"
#include "forms/form_modules.h"
#include "forms/form_support.h"
#include "forms/ira.h"
#include "forms/w2.h"
#include "forms/warnings.h"
#include "forms_fixture.h"
#include "screens/field_entry.h"

namespace corv {
namespace {

using namespace f8606;
using SlotValues = std::vector<std::pair<int, Amount>>;

class Form8606Test : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override { setStatus('2'); }

  // person's instance ('T' or 'S') as its screen computes it, with the entries given.
  FormRecord& compute(char person, const SlotValues& entries) {
    std::string k = recordKeyText(kForm8606Code);
    k[5] = person;
    store.getRec(records.screen, k);
    ctx.record = &records.screen;
    records.screen.at(kSelector) = person;
    for (auto [n, x] : entries) records.screen.slots[n] = x;
    form8606Handler(env, records.screen, ev::kRecompute);
    return records.screen;
  }
  Amount F(int n) const { return records.screen.slots[n]; }
  bool present() { return hasBits(env.T(tslot::kFormsPresent), present::kForm8606); }
  // Stores person's form as its screen leaves it.
  void storeForm(char person, const SlotValues& entries) {
    FormRecord& f = compute(person, entries);
    f.modified = true;
    store.putRec(f, 0);
  }
};

struct LinesCase {
  const char* what;
  Amount nondeductible;  // T[116], from the IRA worksheet
  SlotValues entries;
  SlotValues expected;
};

// Lines 1-14 and the taxable amount, by hand.
TEST_F(Form8606Test, TheBasisIsSharedBetweenTheDistributionsAndTheIras) {
  const std::vector<LinesCase> cases = {
      {"no distributions carry line 4 to line 14",
       2000,
       {{kIraValue, 30000}, {kPriorBasis, 3000}, {kPaidIn1993, 500}},
       {{kNondeductible, 2000},
        {kTotalBasis, 5000},
        {kDistributions, 0},
        {kBasisBefore1993, 0},
        {kValuePlusDistributions, 0},
        {kNontaxableShare, 0},
        {kNontaxable, 0},
        {kPaidIn1993Copy, 0},
        {kBasisCarried, 5000},
        {kTaxable, 0}}},
      // 9,000 / 50,000 is 0.18 of the 5,000 distributed.
      {"the basis before the 1993 contributions shared",
       2000,
       {{kIraValue, 40000},
        {kPriorBasis, 8000},
        {kPaidIn1993, 1000},
        {kOutstandingRollovers, 5000},
        {kReceived, 6000},
        {kRolledOver, 1000}},
       {{kTotalBasis, 10000},
        {kBasisBefore1993, 9000},
        {kIraValueCopy, 40000},
        {kValueAndRollovers, 45000},
        {kDistributions, 5000},
        {kValuePlusDistributions, 50000},
        {kNontaxableShare, 18},
        {kNontaxable, 900},
        {kBasisAt1992End, 8100},
        {kPaidIn1993Copy, 1000},
        {kBasisCarried, 9100},
        {kTaxable, 4100},
        {kReceivedCopy, 6000}}},
      {"a basis above line 9 makes all of line 8 nontaxable (1.00)",
       0,
       {{kPriorBasis, 2000}, {kReceived, 1000}},
       {{kBasisBefore1993, 2000},
        {kValuePlusDistributions, 1000},
        {kNontaxableShare, 100},
        {kNontaxable, 1000},
        {kBasisAt1992End, 1000},
        {kTaxable, 0}}},
      // 1,234 / 10,000 is 0.1234: two places keep 0.12.
      {"the decimal rounded to two places",
       0,
       {{kIraValue, 9000}, {kPriorBasis, 1234}, {kReceived, 1000}},
       {{kNontaxableShare, 12}, {kNontaxable, 120}, {kBasisAt1992End, 1114}, {kTaxable, 880}}},
      // 995 / 1,000 rounds up to 1.00, which would make 1,000 nontaxable out of a basis of
      // 995 and leave a basis of -5.
      {"no more nontaxable than the basis when the decimal rounds up",
       0,
       {{kPriorBasis, 995}, {kReceived, 1000}},
       {{kNontaxableShare, 100}, {kNontaxable, 995}, {kBasisAt1992End, 0}, {kTaxable, 5}}},
      {"all rolled over is no distribution, but line 16a shows it",
       0,
       {{kIraValue, 20000}, {kPriorBasis, 4000}, {kReceived, 3000}, {kRolledOver, 3000}},
       {{kDistributions, 0},
        {kNontaxable, 0},
        {kBasisCarried, 4000},
        {kTaxable, 0},
        {kReceivedCopy, 3000}}},
      // Records loaded as they were written, past the screen's checks.
      {"1993 contributions above the basis share nothing",
       0,
       {{kIraValue, 5000}, {kPriorBasis, 100}, {kPaidIn1993, 900}, {kReceived, 1000}},
       {{kBasisBefore1993, -800}, {kNontaxableShare, 0}, {kNontaxable, 0}, {kTaxable, 1000}}},
      {"a negative value leaves the basis to cover the distributions",
       0,
       {{kIraValue, -5000}, {kPriorBasis, 700}, {kReceived, 1000}},
       {{kValuePlusDistributions, -4000},
        {kNontaxableShare, 100},
        {kNontaxable, 700},
        {kTaxable, 300}}},
      // Line 9 is 2,999,999,997: held at the largest amount, the decimal from the exact sum.
      {"nine-digit entries do not wrap around",
       0,
       {{kIraValue, 999999999},
        {kOutstandingRollovers, 999999999},
        {kPriorBasis, 999999999},
        {kReceived, 999999999}},
       {{kValueAndRollovers, 1999999998},
        {kValuePlusDistributions, INT_MAX},
        {kNontaxableShare, 33},
        {kNontaxable, 330000000},
        {kBasisAt1992End, 669999999},
        {kTaxable, 669999999}}},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.what);
    store.records.clear();
    records.screen.clear();
    env.T(tslot::kNondeductibleIra) = c.nondeductible;
    compute(kTaxpayerSelector, c.entries);
    for (auto [slot, x] : c.expected) EXPECT_EQ(F(slot), x) << "slot " << slot;
    EXPECT_EQ(env.T(tslot::kIraDistributions), F(kReceived));
    EXPECT_EQ(env.T(tslot::kIraTaxable), F(kTaxable));
  }
}

// The spouse's form reads and posts the spouse's slots only.
TEST_F(Form8606Test, EachPersonHasOwnSlots) {
  env.T(tslot::kNondeductibleIra) = 1500;
  env.T(tslot::kNondeductibleIra + kSpouse) = 700;
  env.T(tslot::kIraDistributions) = 11;
  env.T(tslot::kIraTaxable) = 12;
  compute(kSpouseSelector, {{kReceived, 2000}, {kIraValue, 8000}, {kPriorBasis, 1300}});
  EXPECT_EQ(F(kNondeductible), 700);
  EXPECT_EQ(F(kNontaxableShare), 20);  // 2,000 / 10,000
  EXPECT_EQ(env.T(tslot::kIraDistributions + kSpouse), 2000);
  EXPECT_EQ(env.T(tslot::kIraTaxable + kSpouse), 1600);
  EXPECT_EQ(env.T(tslot::kIraDistributions), 11);
  EXPECT_EQ(env.T(tslot::kIraTaxable), 12);
}

// Bit 28 of T[55] serves both persons' forms: the spouse's empty instance, computed after
// the taxpayer's, leaves it set.
TEST_F(Form8606Test, ThePresentBitHoldsWhileEitherPersonsFormIsStored) {
  struct Case {
    const char* what;
    bool yours, spouses;
  };
  const Case cases[] = {
      {"neither", false, false},
      {"yours only", true, false},
      {"the spouse's only", false, true},
      {"both", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.records.clear();
    if (c.yours) storeForm(kTaxpayerSelector, {{kPriorBasis, 100}});
    if (c.spouses) storeForm(kSpouseSelector, {{kPriorBasis, 200}});
    records.screen.clear();
    compute(kTaxpayerSelector, {});
    EXPECT_EQ(present(), c.yours || c.spouses) << "after yours";
    records.screen.clear();
    compute(kSpouseSelector, {});
    EXPECT_EQ(present(), c.yours || c.spouses) << "after the spouse's";
  }
  // Other forms' bits stay as they were.
  store.records.clear();
  env.T(tslot::kFormsPresent) = static_cast<Amount>(present::kForm6251);
  compute(kTaxpayerSelector, {});
  EXPECT_EQ(env.T(tslot::kFormsPresent), static_cast<Amount>(present::kForm6251));
}

// Nondeductible contributions need the form: a person's form not stored yet is kept as
// modified, and only the one the calculation makes carries its mark.
TEST_F(Form8606Test, ContributionsKeepTheForm) {
  env.T(tslot::kNondeductibleIra) = 800;
  FormRecord& onScreen = compute(kTaxpayerSelector, {});
  EXPECT_TRUE(onScreen.modified);
  EXPECT_EQ(onScreen.at(kMadeBy), ' ');
  EXPECT_TRUE(present());
  records.screen.clear();
  {
    CalculatingScope calc(env);
    FormRecord& made = compute(kTaxpayerSelector, {});
    EXPECT_TRUE(made.modified);
    EXPECT_EQ(made.at(kMadeBy), kMadeByCalculation);
  }
  records.screen.clear();
  env.T(tslot::kNondeductibleIra) = 0;
  EXPECT_FALSE(compute(kTaxpayerSelector, {}).modified);
  EXPECT_FALSE(present());
}

TEST_F(Form8606Test, TypedAmountsAreNeverNegative) {
  CurrentField field;
  FieldEntryState entry;
  env.field = &field;
  env.entry = &entry;
  const struct {
    int notify;
    Amount x;
    bool refused;
  } cases[] = {
      {kNotifyAmount, -1, true},
      {kNotifyAmount, 0, false},
      {kNotifyAmount, 999999999, false},
      {0, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    field.notify = c.notify;
    entry.enteredAmount = c.x;
    ctx.errorMessage.reset();
    EXPECT_EQ(form8606Handler(env, records.screen, ev::kAccepted), Answer::kYes);
    EXPECT_EQ(ctx.errorMessage.has_value(), c.refused);
    if (c.refused) {
      EXPECT_EQ(*ctx.errorMessage, kNegativeAmountMessage);
    }
  }
  env.field = nullptr;
  env.entry = nullptr;
}

TEST_F(Form8606Test, TheModuleBindsTheScreen) {
  EXPECT_EQ(formHandler(HandlerId::kForm8606), &form8606Handler);
  EXPECT_EQ(formErasePrompt(HandlerId::kForm8606), "ERASE ALL OF FORM 8606");
  EXPECT_EQ(kForm8606Module.selectorKind, kPersonSelectors);
}

// The complete calculation over a return with IRA contributions and distributions.
class Form8606CalculationTest : public Form8606Test {
 protected:
  void addW2(char person, Amount dollars) {
    std::vector<Amount> w2(130, 0);
    w2[w2::kWages] = dollars * 100;
    std::string key = recordKeyText(kW2Code);
    key[5] = person == kTaxpayerSelector ? 'A' : 'B';
    store.records[key] = {w2, std::string(1, key[5]) + person};
  }
  // The IRA worksheet as its screen leaves it: 2,000 paid by each person given, an active
  // participant in a retirement plan.
  void storeIra(Amount yours, Amount spouses) {
    std::vector<Amount> w(130, 0);
    w[ira::kPaidIn1992] = yours;
    w[ira::kPaidIn1992 + ira::kSpouseColumn] = spouses;
    store.records[recordKeyText(kIraCode)] = {w, "Y"};
  }
  const MemoryRecordStore::Stored* form(char person) {
    std::string code = std::string(kForm8606Code) + person;
    return stored(code);
  }
};

// Single, wages of 20,000, 2,000 paid to an IRA while covered by a plan, and 10,000
// distributed from IRAs worth 16,000 with a basis of 4,000. The deduction's income limit
// counts the distributions taxed as if all 2,000 were nondeductible: 6,000 / 26,000 is
// 0.23, 2,300 nontaxable, 7,700 taxable, income 27,700. 35,000 - 27,700 = 7,300 allows 20%,
// 1,460; 540 is nondeductible. Form 8606 then has a basis of 4,540: 0.17 (4,540 / 26,000),
// 1,700 nontaxable, 8,300 taxable. Taxed with the previous calculation's figures instead,
// each calculation would move the deduction again (2,000, 1,300, 1,360 ...).
TEST_F(Form8606CalculationTest, OneCalculationIsFinalWithDistributionsAndABasis) {
  setStatus('1');
  addW2(kTaxpayerSelector, 20000);
  storeIra(2000, 0);
  storeForm(kTaxpayerSelector, {{kIraValue, 16000}, {kPriorBasis, 4000}, {kReceived, 10000}});
  CompleteCalculation(env);

  EXPECT_EQ(stored(kIraCode)->slots[ira::kModifiedAgi], 27700);
  EXPECT_EQ(stored(kIraCode)->slots[ira::kDeductible], 1460);
  EXPECT_EQ(stored(kIraCode)->slots[ira::kNondeductible], 540);
  ASSERT_NE(form(kTaxpayerSelector), nullptr);
  EXPECT_EQ(form(kTaxpayerSelector)->slots[kNondeductible], 540);
  EXPECT_EQ(form(kTaxpayerSelector)->slots[kNontaxableShare], 17);
  EXPECT_EQ(form(kTaxpayerSelector)->slots[kNontaxable], 1700);
  EXPECT_EQ(form(kTaxpayerSelector)->slots[kBasisCarried], 2840);
  const MemoryRecordStore::Stored* front = stored(kFrontPageCode);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->slots[f1040a::kIraTotal], 10000);
  EXPECT_EQ(front->slots[f1040a::kIraTaxable], 8300);
  EXPECT_EQ(front->slots[f1040a::kTotalIncome], 28300);
  EXPECT_EQ(front->slots[f1040a::kAgi], 26840);
  EXPECT_FALSE(env.state.warnings.contains(warning::kCompleteForm8606));
  expectSecondCalculationChangesNothing();
}

// Contributions without a Form 8606: the calculation makes the form, and warning 6 asks
// for it on every calculation until the person has had it on the screen.
TEST_F(Form8606CalculationTest, TheFormTheCalculationMakesIsAskedForUntilSeen) {
  setStatus('2');
  addW2(kTaxpayerSelector, 60000);
  addW2(kSpouseSelector, 10000);
  storeIra(0, 2000);  // 70,000 is above 50,000: nothing deductible
  CompleteCalculation(env);
  EXPECT_TRUE(env.state.warnings.contains(warning::kCompleteForm8606));
  EXPECT_EQ(form(kTaxpayerSelector), nullptr);
  const MemoryRecordStore::Stored* made = form(kSpouseSelector);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->slots[kNondeductible], 2000);
  EXPECT_EQ(made->slots[kBasisCarried], 2000);
  EXPECT_EQ(made->strings.substr(0, 2), "SC");
  EXPECT_TRUE(present());
  expectSecondCalculationChangesNothing();
  EXPECT_TRUE(env.state.warnings.contains(warning::kCompleteForm8606));

  // The spouse opens the form: the screen takes it up.
  records.screen.clear();
  FormRecord& seen = compute(kSpouseSelector, {{kPriorBasis, 500}});
  seen.modified = true;
  store.putRec(seen, 0);
  CompleteCalculation(env);
  EXPECT_FALSE(env.state.warnings.contains(warning::kCompleteForm8606));
  EXPECT_EQ(form(kSpouseSelector)->slots[kBasisCarried], 2500);
  expectSecondCalculationChangesNothing();
}

// A spouse's form on a return that is not joint is reported.
TEST_F(Form8606CalculationTest, TheSpousesFormOnASeparateReturnIsReported) {
  setStatus('1');
  storeForm(kSpouseSelector, {{kPriorBasis, 300}});
  CompleteCalculation(env);
  EXPECT_TRUE(env.state.warnings.contains(warning::kSpouseForm8606));
  expectSecondCalculationChangesNothing();
  store.records.erase(recordKeyText(std::string(kForm8606Code) + kSpouseSelector));
  CompleteCalculation(env);
  EXPECT_FALSE(env.state.warnings.contains(warning::kSpouseForm8606));
}

}  // namespace
}  // namespace corv
