#include "forms/form2119.h"

#include <array>

#include "forms/arithmetic.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"

namespace corv {

namespace {

using namespace f2119;

// The lines a sale may leave uncomputed: a compute that stops early leaves them 0.
constexpr std::array kClearedLines = {kExclusion,        kGainAfterExclusion, kAdjustedSalesPrice,
                                      kExclusionAndCost, kGainOverCost,       kTaxableGain,
                                      kPostponedGain,    kNewHomeBasis};

bool marked(const FormRecord& f, int p) {
  return f.at(p) == kYes;
}

// Part III applies when someone 55 or older owned and used the home 3 of the last 5 years
// and the exclusion is elected.
bool exclusionTaken(const FormRecord& f) {
  const bool aged = marked(f, kYouAged) || marked(f, kSpouseAged) || marked(f, kBothAged);
  return aged && marked(f, kOwnedAndUsed) && marked(f, kElectExclusion);
}

// Part IV with a new home: the gain is taxable only as far as the adjusted sales price
// exceeds what went into the new home; the rest is postponed and lowers its basis.
// Returns the taxable gain of line 14c.
Amount postponeIntoNewHome(FormRecord& f) {
  Amount* s = f.slots.data();
  s[kExclusionAndCost] = Sum(s[kNewHomeCost], s[kExclusion]);
  s[kAdjustedSalesPrice] = Diff(s[kAmountRealized], s[kFixingUp]);
  s[kGainOverCost] = NonNegative(Diff(s[kAdjustedSalesPrice], s[kExclusionAndCost]));
  s[kTaxableGain] = MinAmount(s[kGainAfterExclusion], s[kGainOverCost]);
  s[kPostponedGain] = Diff(s[kGainAfterExclusion], s[kTaxableGain]);
  s[kNewHomeBasis] = Diff(s[kNewHomeCost], s[kPostponedGain]);
  return s[kTaxableGain];
}

}  // namespace

void ComputeForm2119(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  env.T(tslot::kForm2119ShortTerm) = 0;
  env.T(tslot::kForm2119LongTerm) = 0;
  for (int n : kClearedLines) s[n] = 0;
  f.at(kComputedStatus) = static_cast<char>('1' + env.state.filing.index);

  s[kAmountRealized] = Diff(s[kSellingPrice], s[kExpenseOfSale]);
  s[kGain] = NonNegative(Diff(s[kAmountRealized], s[kBasis]));
  Amount gain = s[kGain];
  const bool newHome = marked(f, kNewHome);
  // No gain, or a home still to be bought within the replacement period: nothing is
  // taxable this year.
  if (gain == 0 || (!newHome && marked(f, kPlanToReplace))) return;

  bool longTerm = !marked(f, kShortTerm);
  if (exclusionTaken(f)) {
    const Amount limit = env.state.filing.separate ? kSeparateExclusionLimit : kExclusionLimit;
    s[kExclusion] = MinAmount(gain, limit);
    gain = NonNegative(Diff(gain, s[kExclusion]));
    // Three years' ownership make any gain left long-term.
    longTerm = true;
  }
  s[kGainAfterExclusion] = gain;
  if (gain > 0 && newHome) gain = postponeIntoNewHome(f);
  if (marked(f, kInstallmentSale)) return;
  env.T(longTerm ? tslot::kForm2119LongTerm : tslot::kForm2119ShortTerm) = gain;
}

Answer form2119Handler(FormEnv& env, FormRecord& own, Event event) {
  static constexpr FormScreenParts kParts = {.compute = &ComputeForm2119};
  return FormScreenEvent(env, own, event, kParts);
}

}  // namespace corv
