#include "forms/form4137.h"

#include <cstdint>
#include <limits>

#include "forms/arithmetic.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"

namespace corv {

namespace {

using namespace f4137;

constexpr Amount kSocialSecurityRate = 62;                 // 6.2%, in thousandths
constexpr Amount kMedicareRate = 145, kRateScale = 10000;  // 1.45%

// A line formed in 64 bits, kept within what a slot holds: large entries stay large
// instead of wrapping to a small or negative amount.
Amount Bounded(int64_t x) {
  constexpr int64_t kLow = std::numeric_limits<Amount>::min();
  constexpr int64_t kHigh = std::numeric_limits<Amount>::max();
  return static_cast<Amount>(x < kLow ? kLow : x > kHigh ? kHigh : x);
}

// a less b, where a b below 0 takes nothing off and a result below 0 is none.
Amount RemainderOf(Amount a, Amount b) {
  return NonNegative(Bounded(int64_t{a} - NonNegative(b)));
}

}  // namespace

void ComputeForm4137(FormEnv& env, FormRecord& f) {
  const int s = WhoseIndex(env, f.at(kSelector));
  Amount* x = f.slots.data();
  x[kSocialSecurityBase] = kSocialSecurityWageBase;
  x[kW2SocialSecurityWages] = env.T(tslot::kSocialSecurityWages + s);
  x[kMedicareBase] = kMedicareWageBase;
  x[kW2MedicareWages] = env.T(tslot::kMedicareWages + s);

  // Tips reported beyond those received are no unreported tips, and must not lower the
  // wages of Form 1040 line 7.
  x[kUnreportedTips] = RemainderOf(x[kTipsReceived], x[kTipsReported]);
  x[kTaxableTips] = RemainderOf(x[kUnreportedTips], x[kSmallMonths]);

  x[kSocialSecurityWages] = Bounded(int64_t{x[kW2SocialSecurityWages]} + x[kRailroad]);
  x[kSocialSecurityLeft] = RemainderOf(kSocialSecurityWageBase, x[kSocialSecurityWages]);
  x[kTipsForSocialSecurity] = MinAmount(x[kTaxableTips], x[kSocialSecurityLeft]);
  x[kSocialSecurityTax] = PermilleOf(kSocialSecurityRate, x[kTipsForSocialSecurity]);

  x[kMedicareWages] = Bounded(int64_t{x[kW2MedicareWages]} + x[kMedicareRailroad]);
  x[kMedicareLeft] = RemainderOf(kMedicareWageBase, x[kMedicareWages]);
  x[kTipsForMedicare] = MinAmount(x[kTaxableTips], x[kMedicareLeft]);
  x[kMedicareTax] = MulDivRound(kMedicareRate, x[kTipsForMedicare], kRateScale);

  x[kTax] = Sum(x[kMedicareTax], x[kSocialSecurityTax]);

  env.T(tslot::kUnreportedTips + s) = x[kUnreportedTips];
  env.T(tslot::kTipsForSocialSecurity + s) = x[kTipsForSocialSecurity];
  env.T(tslot::kTipsSocialSecurityTax + s) = x[kSocialSecurityTax];
  env.T(tslot::kTipsForMedicare + s) = x[kTipsForMedicare];
  env.T(tslot::kTipsMedicareTax + s) = x[kMedicareTax];
}

Answer form4137Handler(FormEnv& env, FormRecord& own, Event event) {
  static constexpr FormScreenParts kParts = {.compute = &ComputeForm4137,
                                             .selectorKind = kForm4137Module.selectorKind};
  return FormScreenEvent(env, own, event, kParts);
}

}  // namespace corv
