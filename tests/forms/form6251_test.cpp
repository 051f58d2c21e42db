#include "forms/form6251.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "forms/arithmetic.h"
#include "forms/complete_calculation.h"
#include "forms/form1040.h"
#include "forms/form_modules.h"
#include "forms/form_support.h"
#include "forms/schedule_a.h"
#include "forms/schedule_r.h"
#include "forms/warnings.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace f6251;
using SlotValues = std::vector<std::pair<int, Amount>>;

class Form6251Test : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override {
    store.getRec(records.screen, kForm6251Code);
    ctx.record = &records.screen;
  }
  FormRecord& f() { return records.screen; }
  Amount& F(int n) { return records.screen.slots[n]; }
  // The form as the user has it on screen: typed into, so present.
  void typed(const SlotValues& entries) {
    for (auto [n, x] : entries) F(n) = x;
    f().modified = true;
  }
  void compute() { form6251Handler(env, f(), ev::kRecompute); }
  bool warned(int n) const { return env.state.warnings.contains(n); }
  unsigned flags() { return static_cast<unsigned>(env.T(tslot::kFormsPresent)); }
};

// Lines 7 to 22 from the income of line 7: the energy preference held to 40% of line 7,
// the exemption of the filing status losing a quarter of the income above its threshold,
// 24% of the rest, and the excess over the regular tax.
TEST_F(Form6251Test, FromLine7ToTheMinimumTax) {
  struct Case {
    const char* what;
    char status;
    SlotValues entries;  // line 7 comes from line 6a alone
    Amount regularTax;   // T[40]
    SlotValues expected;
  };
  const std::vector<Case> cases = {
      {"the energy preference at most 40% of line 7",
       '1',
       {{kCharitableDeduction, 100000}, {kEnergyClaimed, 50000}},
       0,
       {{kBeforeEnergy, 100000}, {kEnergyAdjustment, 40000}, {kAfterEnergy, 60000}}},
      {"a smaller claim is taken whole",
       '1',
       {{kCharitableDeduction, 100000}, {kEnergyClaimed, 15000}},
       0,
       {{kEnergyAdjustment, 15000}, {kAfterEnergy, 85000}}},
      {"single, 120,000: the exemption phased out",
       '1',
       {{kCharitableDeduction, 120000}},
       20000,
       {{kMinimumTaxableIncome, 120000},
        {kExemption, 30000},
        {kPhaseOutThreshold, 112500},
        {kAboveThreshold, 7500},
        {kPhaseOut, 1875},
        {kExemptionLeft, 28125},
        {kReducedExemption, 28125},
        {kAboveExemption, 91875},
        {kTentativeTax, 22050},  // 24% of 91,875
        {kTentativeMinimumTax, 22050},
        {kRegularTax, 20000},
        {kExcessMinimumTax, 2050},
        {kAlternativeMinimumTax, 2050}}},
      {"joint, below the threshold: the whole exemption",
       '2',
       {{kCharitableDeduction, 150000}},
       0,
       {{kExemption, 40000},
        {kAboveThreshold, 0},
        {kReducedExemption, 40000},
        {kAboveExemption, 110000},
        {kTentativeTax, 26400}}},
      {"separate: 20,000 and 75,000; the exemption gone at 155,000",
       '3',
       {{kCharitableDeduction, 160000}},
       0,
       {{kExemption, 20000},
        {kPhaseOutThreshold, 75000},
        {kPhaseOut, 21250},
        {kExemptionLeft, 0},
        {kAboveExemption, 160000},
        {kTentativeTax, 38400}}},
      {"head of household as single",
       '4',
       {{kCharitableDeduction, 112500}},
       0,
       {{kExemption, 30000}, {kPhaseOutThreshold, 112500}, {kAboveExemption, 82500}}},
      {"qualifying widow(er) as joint",
       '5',
       {{kCharitableDeduction, 30000}},
       0,
       {{kExemption, 40000},
        {kPhaseOutThreshold, 150000},
        {kAboveExemption, 0},
        {kTentativeTax, 0}}},
      {"the regular tax above the tentative minimum tax: no minimum tax",
       '1',
       {{kCharitableDeduction, 60000}},
       9000,
       {{kTentativeTax, 7200}, {kExcessMinimumTax, 0}, {kAlternativeMinimumTax, 0}}},
      {"the foreign tax credit and the additions of lines 11, 16, 21 and 22",
       '1',
       {{kCharitableDeduction, 100000},
        {kSeparateAddition, 2000},
        {kExemptionChange, -3000},
        {kForeignTaxCredit, 500},
        {kRegularTaxAddition, 400},
        {kMinimumTaxChange, -100}},
       5000,
       {{kAfterAlternativeNol, 100000},
        {kMinimumTaxableIncome, 102000},
        {kExemptionLeft, 30000},
        {kReducedExemption, 27000},
        {kAboveExemption, 75000},
        {kTentativeTax, 18000},
        {kTentativeMinimumTax, 17500},
        {kRegularTax, 5400},
        {kExcessMinimumTax, 12100},
        {kAlternativeMinimumTax, 12000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormsFixture fx;
    fx.setStatus(c.status);
    FormRecord& r = fx.records.screen;
    fx.store.getRec(r, kForm6251Code);
    fx.ctx.record = &r;
    for (auto [n, x] : c.entries) r.slots[n] = x;
    r.modified = true;
    fx.env.T(tslot::kTaxWith8814) = c.regularTax;
    form6251Handler(fx.env, r, ev::kRecompute);
    for (auto [n, x] : c.expected) EXPECT_EQ(r.slots[n], x) << "slot " << n;
    EXPECT_EQ(fx.env.T(tslot::kTentativeMinimumTax), r.slots[kTentativeTax]);
    EXPECT_EQ(fx.env.T(tslot::kAlternativeMinimumTax), r.slots[kAlternativeMinimumTax]);
  }
}

// Lines 1 to 6g from Form 1040 and Schedule A and what was typed: a return that itemizes
// adds back the medical deduction above 2 1/2% of AGI, the miscellaneous deductions and the
// taxes, and takes off what the overall limitation took; one that does not adds back its
// standard deduction.
TEST_F(Form6251Test, LinesOneToSevenFromTheReturn) {
  setStatus('2');
  env.T(tslot::kLine35) = 150000;
  env.T(tslot::kAgi) = 200000;
  env.T(tslot::kStandardDeduction) = 6000;
  env.T(tslot::kItemizedReduction) = 2850;
  env.T(tslot::kMedicalDeduction) = 7000;  // 2 1/2% of AGI is 5,000
  env.T(tslot::kMiscellaneousDeductions) = 1200;
  env.T(tslot::kScheduleATaxes) = 9000;
  env.T(tslot::kItemizedDeductions) = 50000;
  env.taxpayer().at(tpos::kItemizes) = kYes;
  typed({{kNetOperatingLoss, -4000},  // typed with a sign: still a positive amount
         {kTaxRefund, 700},
         {kMortgageInterest, 300},
         {kPassiveActivities, -1000},
         {kBeneficiaries, 250},
         {kPrivateActivityBonds, 8000},
         {kIntangibleDrilling, 1500}});
  compute();
  EXPECT_EQ(F(kTaxableIncome), 150000);
  EXPECT_EQ(F(kNetOperatingLoss), 4000);
  EXPECT_EQ(F(kItemizedLimitation), -2850);
  EXPECT_EQ(F(kCombined), 151150);
  EXPECT_EQ(F(kStandardDeduction), 0);
  EXPECT_EQ(F(kMedical), 5000);
  EXPECT_EQ(F(kMiscellaneous), 1200);
  EXPECT_EQ(F(kTaxes), 9000);
  EXPECT_EQ(F(kTaxRefund), -700);
  EXPECT_EQ(F(kAdjustments), 5000 + 1200 + 9000 - 700 + 300 - 1000 + 250);
  EXPECT_EQ(F(kPreferences), 9500);
  EXPECT_EQ(F(kBeforeEnergy), 151150 + 14050 + 9500);
  EXPECT_EQ(env.T(tslot::kForm6251First), 4000);
  EXPECT_EQ(env.T(tslot::kForm6251Second), 8000);

  // The medical deduction below the floor is taken whole.
  env.T(tslot::kMedicalDeduction) = 3000;
  compute();
  EXPECT_EQ(F(kMedical), 3000);

  // The standard deduction instead: lines 5b-5d are 0.
  env.taxpayer().at(tpos::kItemizes) = kNo;
  compute();
  EXPECT_EQ(F(kStandardDeduction), 6000);
  EXPECT_EQ(F(kMedical), 0);
  EXPECT_EQ(F(kMiscellaneous), 0);
  EXPECT_EQ(F(kTaxes), 0);
  EXPECT_EQ(F(kAdjustments), 6000 - 700 + 300 - 1000 + 250);
}

// Warning 19 keeps its text: a Schedule A total on a return that does not itemize is left
// out, and said so, once the form is on the return.
TEST_F(Form6251Test, Warning19WhenScheduleAIsNotUsed) {
  EXPECT_EQ(kWarningTexts[warning::kForm6251Lines4],
            "Form 6251 Lines 4b, 4c & 4d set to zero since Sch A not applicable");
  setStatus('1');
  env.taxpayer().at(tpos::kItemizes) = kNo;
  env.T(tslot::kItemizedDeductions) = 2500;
  env.T(tslot::kScheduleATaxes) = 2500;
  CalculatingScope scope(env);
  compute();  // neither stored nor changed
  EXPECT_FALSE(warned(warning::kForm6251Lines4));
  f().exists = true;
  compute();
  EXPECT_TRUE(warned(warning::kForm6251Lines4));
  EXPECT_EQ(F(kTaxes), 0);

  env.state.warnings.clear();
  env.taxpayer().at(tpos::kItemizes) = kYes;
  compute();
  EXPECT_FALSE(warned(warning::kForm6251Lines4));
  EXPECT_EQ(F(kTaxes), 2500);
}

// The minimum tax reaches Form 1040 only from a form the user has been on; before that it
// is reported as warning 7 and posts 0. The credit limits' amounts are posted either way,
// and bit 24 of T[55] follows the record.
TEST_F(Form6251Test, TheTaxIsPostedOnlyFromAFormOnTheReturn) {
  setStatus('1');
  env.taxpayer().at(tpos::kItemizes) = kNo;
  env.T(tslot::kLine35) = 90000;
  env.T(tslot::kStandardDeduction) = 3600;
  env.T(tslot::kTaxWith8814) = 5000;
  env.T(tslot::kAlternativeMinimumTax) = 777;  // left over
  env.T(tslot::kFormsPresent) = static_cast<Amount>(present::kForm6251 | present::kForm2210);
  CalculatingScope scope(env);
  compute();
  EXPECT_EQ(F(kAlternativeMinimumTax), 10264);  // 24% of 93,600 less 30,000, less 5,000
  EXPECT_EQ(env.T(tslot::kAlternativeMinimumTax), 0);
  EXPECT_TRUE(warned(warning::kMayNeedForm6251));
  EXPECT_EQ(env.T(tslot::kTentativeMinimumTax), 15264);
  EXPECT_EQ(flags(), present::kForm2210);

  env.state.warnings.clear();
  f().modified = true;
  compute();
  EXPECT_EQ(env.T(tslot::kAlternativeMinimumTax), 10264);
  EXPECT_FALSE(warned(warning::kMayNeedForm6251));
  EXPECT_EQ(flags(), present::kForm6251 | present::kForm2210);

  // No tax: nothing to warn about.
  env.state.warnings.clear();
  f().modified = false;
  env.T(tslot::kTaxWith8814) = 20000;
  compute();
  EXPECT_EQ(env.T(tslot::kAlternativeMinimumTax), 0);
  EXPECT_FALSE(warned(warning::kMayNeedForm6251));
}

// Entries typed with the wrong sign, or that would turn a line around, give the form's
// result: deductions and credits only ever lower the minimum tax, the refund of line 5e
// always comes off, and lines 16, 21 and 22 are never below 0.
TEST_F(Form6251Test, WrongSignsAndLargeEntries) {
  setStatus('1');
  env.T(tslot::kTaxWith8814) = 1000;
  typed({{kCharitableDeduction, 100000},
         {kTaxRefund, -500},
         {kEnergyClaimed, -10000},
         {kAlternativeNol, -2000},
         {kForeignTaxCredit, -300},
         {kExemptionChange, -50000},
         {kRegularTaxAddition, -5000},
         {kMinimumTaxChange, -90000}});
  compute();
  EXPECT_EQ(F(kTaxRefund), -500);
  EXPECT_EQ(F(kEnergyAdjustment), 10000);
  EXPECT_EQ(F(kAfterEnergy), 89500);
  EXPECT_EQ(F(kAlternativeNol), 2000);
  EXPECT_EQ(F(kMinimumTaxableIncome), 87500);
  EXPECT_EQ(F(kReducedExemption), 0);
  EXPECT_EQ(F(kTentativeTax), 21000);
  EXPECT_EQ(F(kTentativeMinimumTax), 20700);
  EXPECT_EQ(F(kRegularTax), 0);
  EXPECT_EQ(F(kAlternativeMinimumTax), 0);

  // A negative line 7 claims no energy preference, and the income stays negative.
  ClearSlots(f(), 0, f().slotCount() - 1);
  typed({{kPassiveActivities, -20000}, {kEnergyClaimed, 5000}});
  compute();
  EXPECT_EQ(F(kBeforeEnergy), -20000);
  EXPECT_EQ(F(kEnergyAdjustment), 0);
  EXPECT_EQ(F(kMinimumTaxableIncome), -20000);
  EXPECT_EQ(F(kAboveExemption), 0);
  EXPECT_EQ(F(kAlternativeMinimumTax), 0);

  // The largest amount every field takes, in every entered slot: the sums stay exact.
  constexpr Amount kLargest = 9999999;
  ClearSlots(f(), 0, f().slotCount() - 1);
  SlotValues all;
  for (int n = kFirstAdjustment + 5; n <= kLastAdjustment; ++n) all.push_back({n, kLargest});
  for (int n :
       {kNetOperatingLoss, kBeneficiaries, kCharitableDeduction, kPrivateActivityBonds, kDepletion,
        kRealPropertyDepreciation, kLeasedPropertyDepreciation, kIntangibleDrilling,
        kSeparateAddition, kExemptionChange, kRegularTaxAddition, kMinimumTaxChange}) {
    all.push_back({n, kLargest});
  }
  typed(all);
  compute();
  const Amount income = 21 * kLargest;  // 13 adjustments, 5s, 6a-6f and line 2
  EXPECT_EQ(F(kBeforeEnergy), income);
  EXPECT_EQ(F(kMinimumTaxableIncome), income + kLargest);
  EXPECT_EQ(F(kAboveExemption), income);  // the exemption is gone; 16 is its change alone
  EXPECT_EQ(F(kTentativeTax), 50399995);  // 24% of 209,999,979
  EXPECT_GT(F(kAlternativeMinimumTax), 0);
}

TEST_F(Form6251Test, TheScreensAskToEraseAllOfForm6251) {
  EXPECT_EQ(formErasePrompt(HandlerId::kForm6251), "ERASE ALL OF FORM 6251");
  EXPECT_EQ(formHandler(HandlerId::kForm6251), &form6251Handler);
  EXPECT_EQ(Form6251Exemption(-1), 0);
  EXPECT_EQ(Form6251PhaseOutThreshold(status::kCount), 0);
}

// A whole return through the complete calculation: a single taxpayer aged 65 with 12,000 of
// rents (Schedule E, so business income for Schedule R's worksheet) and 40,000 of
// tax-exempt interest from private activity bonds on Form 6251 line 6b.
//   Form 1040: AGI 12,000; standard deduction 3,600; line 35 8,400; one exemption 2,300;
//     taxable income 6,100; tax on the midpoint 6,125: 918.75 -> 919 (line 38, line 40)
//   Form 6251: 1 8,400; 5a 3,600; 6b 40,000; 7 and 11 52,000; 12 30,000; 17 22,000;
//     18 and 20 5,280; 21 919; 22 4,361 (Form 1040 line 48)
//   Schedule R, box 1: 5,000 less half of 4,500 above 7,500 is 2,750; 15% is 413. The
//     worksheet's lines 1-3 are 12,000 + 40,000 + 0 = 52,000, over 30,000: line 6 919 less
//     the tentative minimum tax 5,280 leaves nothing, so the credit is 0 (line 42)
//   Form 1040: 46 919; 48 4,361; 53 total tax 5,280
class Form6251CalculationTest : public Form6251Test {
 protected:
  void SetUp() override {
    setStatus('1');
    env.T(tslot::kScheduleETotal) = 12000;
    std::vector<Amount> none(130, 0);
    store.records[recordKeyText(kFrontPageCode)] = {none, "Y"};  // 6a: yourself
    store.records[recordKeyText(kScheduleRCode)] = {none, "Y"};  // 65 or older
    std::vector<Amount> amt(130, 0);
    amt[kPrivateActivityBonds] = 40000;
    store.records[recordKeyText(kForm6251Code)] = {amt, ""};
  }
};

TEST_F(Form6251CalculationTest, TheMinimumTaxReachesLine48AndLimitsScheduleR) {
  CompleteCalculation(env);
  const MemoryRecordStore::Stored* amt = stored(kForm6251Code);
  ASSERT_NE(amt, nullptr);
  EXPECT_EQ(amt->slots[kTaxableIncome], 8400);
  EXPECT_EQ(amt->slots[kStandardDeduction], 3600);
  EXPECT_EQ(amt->slots[kMinimumTaxableIncome], 52000);
  EXPECT_EQ(amt->slots[kTentativeTax], 5280);
  EXPECT_EQ(amt->slots[kRegularTax], 919);
  EXPECT_EQ(amt->slots[kAlternativeMinimumTax], 4361);

  const MemoryRecordStore::Stored* r = stored(kScheduleRCode);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->slots[schr::kTentativeCredit], 413);
  EXPECT_EQ(r->slots[schr::kWsSum], 52000);
  EXPECT_EQ(r->slots[schr::kWsTaxLessCareCredit], 919);
  EXPECT_EQ(r->slots[schr::kWsMinimumTax], 5280);
  EXPECT_EQ(r->slots[schr::kCredit], 0);

  const MemoryRecordStore::Stored* back = stored(kBackPageCode);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->slots[f1040b::kTax], 919);
  EXPECT_EQ(back->slots[f1040b::kElderlyCredit], 0);
  EXPECT_EQ(back->slots[f1040b::kAlternativeMinimumTax], 4361);
  EXPECT_EQ(back->slots[f1040b::kTotalTax], 5280);
  EXPECT_FALSE(warned(warning::kForm6251ForScheduleR));
  EXPECT_FALSE(warned(warning::kMayNeedForm6251));
  EXPECT_TRUE(hasBits(stored("0010")->slots[tslot::kFormsPresent], present::kForm6251));
}

// An itemizer whose minimum tax comes from Form 1040 and Schedule A alone: 100,000 of rents,
// 40,000 of real estate taxes on Schedule A.
//   Form 1040: AGI 100,000; itemized 40,000; line 35 60,000; taxable income 57,700; tax on
//     the midpoint 57,725: 11,743.50 + 31% of 5,825 = 13,549.25 -> 13,549
//   Form 6251: 1 60,000; 5d 40,000; 11 100,000; 17 70,000; 18 16,800; 22 3,251
// Until the form is on the return the tax is only reported (warning 7), and Schedule R,
// whose worksheet needs the form, asks for it (warning 9); a form with nothing typed but
// the refund's description posts it to line 48.
TEST_F(Form6251CalculationTest, AnItemizersMinimumTaxIsReportedUntilTheFormIsOnTheReturn) {
  store.records.erase(recordKeyText(kForm6251Code));
  env.T(tslot::kScheduleETotal) = 100000;
  std::vector<Amount> scheduleA(130, 0);
  scheduleA[scha::kRealEstateTaxes] = 40000;
  store.records[recordKeyText(kScheduleACode)] = {scheduleA, ""};
  CompleteCalculation(env);
  EXPECT_EQ(stored(kForm6251Code), nullptr);
  EXPECT_EQ(stored(kBackPageCode)->slots[f1040b::kTax], 13549);
  EXPECT_EQ(stored(kBackPageCode)->slots[f1040b::kAlternativeMinimumTax], 0);
  EXPECT_EQ(stored("0010")->slots[tslot::kTentativeMinimumTax], 16800);
  EXPECT_TRUE(warned(warning::kMayNeedForm6251));
  EXPECT_TRUE(warned(warning::kForm6251ForScheduleR));

  store.records[recordKeyText(kForm6251Code)] = {std::vector<Amount>(130, 0),
                                                 std::string(20, ' ') + "STATE REFUND"};
  CompleteCalculation(env);
  const MemoryRecordStore::Stored* amt = stored(kForm6251Code);
  ASSERT_NE(amt, nullptr);
  EXPECT_EQ(amt->slots[kTaxes], 40000);
  EXPECT_EQ(amt->slots[kMinimumTaxableIncome], 100000);
  EXPECT_EQ(amt->slots[kAlternativeMinimumTax], 3251);
  EXPECT_EQ(stored(kBackPageCode)->slots[f1040b::kAlternativeMinimumTax], 3251);
  EXPECT_EQ(stored(kBackPageCode)->slots[f1040b::kTotalTax], 16800);
  EXPECT_FALSE(warned(warning::kMayNeedForm6251));
  EXPECT_FALSE(warned(warning::kForm6251ForScheduleR));
}

TEST_F(Form6251CalculationTest, ASecondCalculationChangesNothing) {
  CompleteCalculation(env);
  expectSecondCalculationChangesNothing();
}

}  // namespace
}  // namespace corv
