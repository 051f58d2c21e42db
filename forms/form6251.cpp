#include "forms/form6251.h"

#include <array>

#include "forms/arithmetic.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"
#include "forms/warnings.h"

namespace corv {

namespace {

using namespace f6251;

// By status index: single, married filing jointly, married filing separately, head of
// household, qualifying widow(er).
constexpr std::array<Amount, status::kCount> kExemptions = {30000, 40000, 20000, 30000, 40000};
constexpr std::array<Amount, status::kCount> kPhaseOutThresholds = {112500, 150000, 75000, 112500,
                                                                    150000};

// Rates in thousandths.
constexpr Amount kMedicalRate = 25;      // 5b: 2 1/2% of adjusted gross income
constexpr Amount kEnergyLimit = 400;     // 8: at most 40% of line 7
constexpr Amount kPhaseOutRate = 250;    // 15: 25% of line 14
constexpr Amount kMinimumTaxRate = 240;  // 18: 24% of line 17

bool presentOrChanged(const FormRecord& f) {
  return f.exists || f.modified;
}

// Lines 1-4. Lines 5b-5d add back the itemized deductions as they stood before the overall
// limitation, so the part of them the limitation already took comes off on line 3.
void computeStart(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  s[kTaxableIncome] = env.T(tslot::kLine35);
  s[kNetOperatingLoss] = AbsAmount(s[kNetOperatingLoss]);
  s[kItemizedLimitation] = Diff(0, AbsAmount(env.T(tslot::kItemizedReduction)));
  env.T(tslot::kForm6251First) = s[kNetOperatingLoss];
  s[kCombined] = SumSlots(f, kTaxableIncome, kItemizedLimitation);
}

// Lines 5a-5d: the deductions of Schedule A the minimum tax does not allow, or the
// standard deduction of a return that does not itemize. A Schedule A total on such a
// return is left out, and said so.
void computeDeductions(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  ClearSlots(f, kStandardDeduction, kTaxes);
  if (env.taxpayer().at(tpos::kItemizes) == kYes) {
    s[kMedical] = MinAmount(env.T(tslot::kMedicalDeduction),
                            PermilleOf(kMedicalRate, NonNegative(env.T(tslot::kAgi))));
    s[kMiscellaneous] = env.T(tslot::kMiscellaneousDeductions);
    s[kTaxes] = env.T(tslot::kScheduleATaxes);
  } else {
    s[kStandardDeduction] = env.T(tslot::kStandardDeduction);
    if (presentOrChanged(f) && env.T(tslot::kItemizedDeductions) != 0) {
      Warn(env, warning::kForm6251Lines4);
    }
  }
}

// Lines 5t-11. A refund of taxes counted in income for the regular tax comes off, whatever
// sign it was typed with; the energy preference only ever lowers the income, by at most 40%
// of a positive line 7.
void computeMinimumTaxableIncome(FormEnv&, FormRecord& f) {
  Amount* s = f.slots.data();
  s[kTaxRefund] = Diff(0, AbsAmount(s[kTaxRefund]));
  s[kAdjustments] = Sum(SumSlots(f, kFirstAdjustment, kLastAdjustment), s[kBeneficiaries]);
  s[kPreferences] = Sum(SumSlots(f, kFirstPreference, kLastPreference),
                        SumSlots(f, kFirstLaterPreference, kLastLaterPreference));
  s[kBeforeEnergy] = Sum(s[kAdjustments], s[kPreferences], s[kCombined]);
  s[kEnergyClaimed] = AbsAmount(s[kEnergyClaimed]);
  s[kEnergyAdjustment] =
      MinAmount(PermilleOf(kEnergyLimit, NonNegative(s[kBeforeEnergy])), s[kEnergyClaimed]);
  s[kAfterEnergy] = Diff(s[kBeforeEnergy], s[kEnergyAdjustment]);
  s[kAlternativeNol] = AbsAmount(s[kAlternativeNol]);
  s[kAfterAlternativeNol] = Diff(s[kAfterEnergy], s[kAlternativeNol]);
  s[kMinimumTaxableIncome] = Sum(s[kAfterAlternativeNol], s[kSeparateAddition]);
}

// Lines 12-18: the exemption loses a quarter of the income above the threshold; the
// exemption as changed for a child under 14 is never below 0.
void computeTentativeTax(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  const int index = env.state.filing.index;
  s[kExemption] = Form6251Exemption(index);
  s[kPhaseOutThreshold] = Form6251PhaseOutThreshold(index);
  s[kAboveThreshold] = NonNegative(Diff(s[kMinimumTaxableIncome], s[kPhaseOutThreshold]));
  s[kPhaseOut] = PermilleOf(kPhaseOutRate, s[kAboveThreshold]);
  s[kExemptionLeft] = NonNegative(Diff(s[kExemption], s[kPhaseOut]));
  s[kReducedExemption] = NonNegative(Sum(s[kExemptionLeft], s[kExemptionChange]));
  s[kAboveExemption] = NonNegative(Diff(s[kMinimumTaxableIncome], s[kReducedExemption]));
  s[kTentativeTax] = PermilleOf(kMinimumTaxRate, s[kAboveExemption]);
  env.T(tslot::kTentativeMinimumTax) = s[kTentativeTax];
}

// Lines 19-22: the credit only lowers the tentative minimum tax, and neither the regular
// tax nor the minimum tax is ever below 0.
void computeMinimumTax(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  s[kForeignTaxCredit] = AbsAmount(s[kForeignTaxCredit]);
  s[kTentativeMinimumTax] = Diff(s[kTentativeTax], s[kForeignTaxCredit]);
  s[kTaxLessForeignCredit] =
      NonNegative(Diff(env.T(tslot::kTaxWith8814), env.T(tslot::kForeignTaxCredit)));
  s[kRegularTax] = NonNegative(Sum(s[kTaxLessForeignCredit], s[kRegularTaxAddition]));
  s[kExcessMinimumTax] = NonNegative(Diff(s[kTentativeMinimumTax], s[kRegularTax]));
  s[kAlternativeMinimumTax] = NonNegative(Sum(s[kExcessMinimumTax], s[kMinimumTaxChange]));
}

}  // namespace

Amount Form6251Exemption(int statusIndex) {
  return statusIndex >= 0 && statusIndex < status::kCount ? kExemptions[statusIndex] : 0;
}

Amount Form6251PhaseOutThreshold(int statusIndex) {
  return statusIndex >= 0 && statusIndex < status::kCount ? kPhaseOutThresholds[statusIndex] : 0;
}

void ComputeForm6251(FormEnv& env, FormRecord& f) {
  computeStart(env, f);
  computeDeductions(env, f);
  computeMinimumTaxableIncome(env, f);
  env.T(tslot::kForm6251Second) = f.slots[kPrivateActivityBonds];
  computeTentativeTax(env, f);
  computeMinimumTax(env, f);

  const Amount tax = f.slots[kAlternativeMinimumTax];
  if (presentOrChanged(f)) {
    env.T(tslot::kAlternativeMinimumTax) = tax;
  } else {
    if (tax != 0) Warn(env, warning::kMayNeedForm6251);
    env.T(tslot::kAlternativeMinimumTax) = 0;
  }
  SetFormFlag(env, f, env.T(tslot::kFormsPresent), present::kForm6251);
}

Answer form6251Handler(FormEnv& env, FormRecord& own, Event event) {
  static constexpr FormScreenParts kParts = {.compute = &ComputeForm6251};
  return FormScreenEvent(env, own, event, kParts);
}

}  // namespace corv
