#include "forms/form4137.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "forms/complete_calculation.h"
#include "forms/form1040.h"
#include "forms/w2.h"
#include "forms/warnings.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace f4137;
using SlotValues = std::vector<std::pair<int, Amount>>;

constexpr Amount kMax = std::numeric_limits<Amount>::max();
constexpr Amount kMin = std::numeric_limits<Amount>::min();
constexpr Amount kUntouched = -7;  // the other person's carries keep it

class Form4137Test : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override { setStatus('2'); }

  static std::string key(char person) {
    std::string k = recordKeyText(kForm4137Code);
    k[5] = person;
    return k;
  }
  // Person's form with the entries typed, computed as its screens compute it.
  FormRecord& compute(char person, const SlotValues& entries) {
    ctx.key = {'4', '1', '3', '7', 'A', person};
    ctx.record = &records.screen;
    store.getRec(records.screen, key(person));
    form4137Handler(env, records.screen, ev::kLoaded);
    for (auto [slot, x] : entries) records.screen.slots[slot] = x;
    form4137Handler(env, records.screen, ev::kRecompute);
    return records.screen;
  }
  // Person's form as its screens leave it in the return.
  void storeForm(char person, const SlotValues& entries) {
    FormRecord& f = compute(person, entries);
    f.modified = true;
    store.putRec(f, 0);
  }
  // A W-2 of person written as it stands (amounts in dollars, stored in cents), leaving the
  // carry slots as they were: the next complete calculation must find it.
  void writeW2(char letter, char person, Amount wages) {
    std::vector<Amount> s(130, 0);
    s[w2::kWages] = 100 * wages;
    s[w2::kSocialSecurityWages] = 100 * wages;
    s[w2::kMedicareWages] = 100 * wages;
    std::string k = recordKeyText(kW2Code);
    k[5] = letter;
    store.records[k] = {s, std::string{letter, person}};
  }
};

struct Case {
  const char* what;
  Amount socialSecurityWages;  // the person's W-2 totals, T[144] and T[148]
  Amount medicareWages;
  SlotValues entries;
  SlotValues expected;
};

// Every case is computed for the taxpayer and, from the spouse's carry slots, for the
// spouse, whose instance must read and post only the spouse's amounts.
TEST_F(Form4137Test, Lines) {
  const std::vector<Case> cases = {
      {"wages of 55,000 leave 500 of the social security base; 14.5 rounds up",
       55000,
       55000,
       {{kTipsReceived, 1000}},
       {{kUnreportedTips, 1000},
        {kTaxableTips, 1000},
        {kSocialSecurityBase, 55500},
        {kW2SocialSecurityWages, 55000},
        {kSocialSecurityWages, 55000},
        {kSocialSecurityLeft, 500},
        {kTipsForSocialSecurity, 500},
        {kSocialSecurityTax, 31},
        {kMedicareBase, 130200},
        {kW2MedicareWages, 55000},
        {kMedicareWages, 55000},
        {kMedicareLeft, 75200},
        {kTipsForMedicare, 1000},
        {kMedicareTax, 15},
        {kTax, 46}}},
      {"tips above what the social security base leaves; the months under $20 untaxed",
       50000,
       50000,
       {{kTipsReceived, 12000}, {kTipsReported, 2000}, {kSmallMonths, 400}},
       {{kUnreportedTips, 10000},
        {kTaxableTips, 9600},
        {kSocialSecurityLeft, 5500},
        {kTipsForSocialSecurity, 5500},
        {kSocialSecurityTax, 341},
        {kMedicareLeft, 80200},
        {kTipsForMedicare, 9600},
        {kMedicareTax, 139},
        {kTax, 480}}},
      {"wages above both bases: the tips are income but untaxed",
       60000,
       140000,
       {{kTipsReceived, 3000}},
       {{kUnreportedTips, 3000},
        {kSocialSecurityLeft, 0},
        {kTipsForSocialSecurity, 0},
        {kSocialSecurityTax, 0},
        {kMedicareLeft, 0},
        {kTipsForMedicare, 0},
        {kMedicareTax, 0},
        {kTax, 0}}},
      {"railroad retirement compensation counts as wages for each tax",
       0,
       0,
       {{kTipsReceived, 2000}, {kRailroad, 54000}, {kMedicareRailroad, 129000}},
       {{kSocialSecurityWages, 54000},
        {kSocialSecurityLeft, 1500},
        {kTipsForSocialSecurity, 1500},
        {kSocialSecurityTax, 93},
        {kMedicareWages, 129000},
        {kMedicareLeft, 1200},
        {kTipsForMedicare, 1200},
        {kMedicareTax, 17},
        {kTax, 110}}},
      {"only months under $20: income, no tax",
       10000,
       10000,
       {{kTipsReceived, 150}, {kSmallMonths, 150}},
       {{kUnreportedTips, 150}, {kTaxableTips, 0}, {kTipsForMedicare, 0}, {kTax, 0}}},
      {"more reported than received leaves no unreported tips, and no lower wages",
       10000,
       10000,
       {{kTipsReceived, 500}, {kTipsReported, 800}},
       {{kUnreportedTips, 0}, {kTaxableTips, 0}, {kTax, 0}}},
      {"negative entries never add tips or take wages below none",
       0,
       0,
       {{kTipsReceived, 1000},
        {kTipsReported, -500},
        {kSmallMonths, -300},
        {kRailroad, -70000},
        {kMedicareRailroad, -200000}},
       {{kUnreportedTips, 1000},
        {kTaxableTips, 1000},
        {kSocialSecurityWages, -70000},
        {kSocialSecurityLeft, 55500},
        {kTipsForSocialSecurity, 1000},
        {kSocialSecurityTax, 62},
        {kMedicareWages, -200000},
        {kMedicareLeft, 130200},
        {kTipsForMedicare, 1000},
        {kMedicareTax, 15},
        {kTax, 77}}},
      {"negative tips received are none",
       0,
       0,
       {{kTipsReceived, -1000}},
       {{kUnreportedTips, 0}, {kTaxableTips, 0}, {kTax, 0}}},
      {"the largest entries the fields take: each tax at its 1992 most",
       0,
       0,
       {{kTipsReceived, 999999999}},
       {{kUnreportedTips, 999999999},
        {kTaxableTips, 999999999},
        {kTipsForSocialSecurity, 55500},
        {kSocialSecurityTax, 3441},
        {kTipsForMedicare, 130200},
        {kMedicareTax, 1888},
        {kTax, 5329}}},
      {"slots at the 32-bit extremes (a loaded file) never wrap",
       kMax,
       kMin,
       {{kTipsReceived, kMax},
        {kTipsReported, kMin},
        {kSmallMonths, kMin},
        {kRailroad, kMax},
        {kMedicareRailroad, kMin}},
       {{kUnreportedTips, kMax},
        {kTaxableTips, kMax},
        {kSocialSecurityWages, kMax},
        {kSocialSecurityLeft, 0},
        {kTipsForSocialSecurity, 0},
        {kMedicareWages, kMin},
        {kMedicareLeft, 130200},
        {kTipsForMedicare, 130200},
        {kMedicareTax, 1888},
        {kTax, 1888}}},
  };
  for (const Case& c : cases) {
    for (int s = 0; s <= kSpouse; ++s) {
      SCOPED_TRACE(std::string(c.what) + (s == 0 ? " (taxpayer)" : " (spouse)"));
      const int other = kSpouse - s;
      env.T(tslot::kSocialSecurityWages + s) = c.socialSecurityWages;
      env.T(tslot::kMedicareWages + s) = c.medicareWages;
      env.T(tslot::kSocialSecurityWages + other) = 0;
      env.T(tslot::kMedicareWages + other) = 0;
      for (int n :
           {tslot::kUnreportedTips, tslot::kTipsForSocialSecurity, tslot::kTipsSocialSecurityTax,
            tslot::kTipsForMedicare, tslot::kTipsMedicareTax}) {
        env.T(n + other) = kUntouched;
      }
      records.screen = FormRecord(130, 769, true);
      const FormRecord& f = compute(s == 0 ? kTaxpayerSelector : kSpouseSelector, c.entries);
      for (auto [n, x] : c.expected) EXPECT_EQ(f.slots[n], x) << "slot " << n;
      EXPECT_EQ(env.T(tslot::kUnreportedTips + s), f.slots[kUnreportedTips]);
      EXPECT_EQ(env.T(tslot::kTipsForSocialSecurity + s), f.slots[kTipsForSocialSecurity]);
      EXPECT_EQ(env.T(tslot::kTipsSocialSecurityTax + s), f.slots[kSocialSecurityTax]);
      EXPECT_EQ(env.T(tslot::kTipsForMedicare + s), f.slots[kTipsForMedicare]);
      EXPECT_EQ(env.T(tslot::kTipsMedicareTax + s), f.slots[kMedicareTax]);
      EXPECT_EQ(env.T(tslot::kUnreportedTips + other), kUntouched);
      EXPECT_EQ(env.T(tslot::kTipsMedicareTax + other), kUntouched);
    }
  }
}

TEST_F(Form4137Test, EnterDeclaresTheTaxpayerSpouseInstances) {
  EXPECT_EQ(form4137Handler(env, *env.ctx.record, ev::kEnter), Answer::kHasInstances);
}

// An erased form is recomputed empty (the erase reloads and recomputes the screen): its
// tips and taxes leave the person's carries at once.
TEST_F(Form4137Test, AnEmptyFormPostsNothing) {
  compute(kSpouseSelector, {{kTipsReceived, 4000}});
  ASSERT_EQ(env.T(tslot::kUnreportedTips + kSpouse), 4000);
  records.screen = FormRecord(130, 769, true);
  compute(kSpouseSelector, {});
  for (int n : {tslot::kUnreportedTips, tslot::kTipsForSocialSecurity,
                tslot::kTipsSocialSecurityTax, tslot::kTipsForMedicare, tslot::kTipsMedicareTax}) {
    EXPECT_EQ(env.T(n + kSpouse), 0) << n;
  }
}

// The calculation visits Form 4137 after the W-2 totals are final: a W-2 changed since the
// last calculation gives the right tax at the first calculation, the tips reach Form 1040
// line 7 through the W-2 totals in the same calculation, and a second one changes nothing.
TEST_F(Form4137Test, OneCalculationIsFinalAfterAW2Changes) {
  writeW2('A', kTaxpayerSelector, 48000);
  writeW2('B', kSpouseSelector, 20000);
  storeForm(kTaxpayerSelector, {{kTipsReceived, 9000}, {kTipsReported, 1000}});
  storeForm(kSpouseSelector, {{kTipsReceived, 500}});
  store.records[recordKeyText(kW2TotalsCode)] = {std::vector<Amount>(130, 0), ""};  // opened once
  CompleteCalculation(env);
  const MemoryRecordStore::Stored* taxpayers = stored("4137AT");
  ASSERT_NE(taxpayers, nullptr);
  EXPECT_EQ(taxpayers->slots[kSocialSecurityWages], 48000);
  EXPECT_EQ(taxpayers->slots[kTipsForSocialSecurity], 7500);

  // Raised to 53,000 as a W-2 written as it stands (a loaded file): only the calculation
  // posts its wages.
  writeW2('A', kTaxpayerSelector, 53000);
  CompleteCalculation(env);
  taxpayers = stored("4137AT");
  ASSERT_NE(taxpayers, nullptr);
  EXPECT_EQ(taxpayers->slots[kSocialSecurityWages], 53000);
  EXPECT_EQ(taxpayers->slots[kSocialSecurityLeft], 2500);
  EXPECT_EQ(taxpayers->slots[kTipsForSocialSecurity], 2500);
  EXPECT_EQ(taxpayers->slots[kSocialSecurityTax], 155);
  EXPECT_EQ(taxpayers->slots[kMedicareLeft], 77200);
  EXPECT_EQ(taxpayers->slots[kMedicareTax], 116);  // 1.45% of 8,000
  const MemoryRecordStore::Stored* spouses = stored("4137AS");
  ASSERT_NE(spouses, nullptr);
  EXPECT_EQ(spouses->slots[kTax], 31 + 7);  // 6.2% and 1.45% of 500

  // Line 7 holds the W-2 wages and the tips of each person.
  EXPECT_EQ(env.T(tslot::kWages), 53000 + 8000);
  EXPECT_EQ(env.T(tslot::kWages + kSpouse), 20000 + 500);
  const MemoryRecordStore::Stored* totals = stored(kW2TotalsCode);
  ASSERT_NE(totals, nullptr);
  EXPECT_EQ(totals->slots[w2t::kTaxpayerBase + w2t::kTipIncome], 8000);
  EXPECT_EQ(totals->slots[w2t::kTaxpayerBase + w2t::kLine7Wages], 61000);
  EXPECT_EQ(totals->slots[w2t::kTaxpayerBase + w2t::kTipsSocialSecurityTax], 155);
  EXPECT_EQ(totals->slots[w2t::kSpouseBase + w2t::kTipsMedicareTax], 7);
  EXPECT_EQ(stored(kFrontPageCode)->slots[f1040a::kWages], 81500);
  EXPECT_EQ(stored(kBackPageCode)->slots[f1040b::kTipsTax], 155 + 116 + 38);

  expectSecondCalculationChangesNothing();
}

// Warning 17: a spouse's stored form on a return that is not joint; never the taxpayer's,
// nor a spouse's form that is not stored.
TEST_F(Form4137Test, SpousesFormOnANonJointReturn) {
  struct Case {
    char status;
    bool spousesForm;
    bool warned;
  };
  for (const Case& c : {Case{'1', true, true}, Case{'3', true, true}, Case{'2', true, false},
                        Case{'1', false, false}}) {
    FormsFixture f;
    f.setStatus(c.status);
    std::vector<Amount> slots(130, 0);
    slots[kTipsReceived] = 300;
    f.store.records[key(kTaxpayerSelector)] = {slots, "T"};
    if (c.spousesForm) f.store.records[key(kSpouseSelector)] = {slots, "S"};
    CompleteCalculation(f.env);
    EXPECT_EQ(f.env.state.warnings.contains(warning::kSpouseForm4137), c.warned)
        << c.status << " " << c.spousesForm;
  }
}

}  // namespace
}  // namespace corv
