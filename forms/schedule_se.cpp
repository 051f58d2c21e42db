#include "forms/schedule_se.h"

#include <cstdint>
#include <string_view>

#include "forms/arithmetic.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"

namespace corv {

namespace {

using namespace schse;

// Rates.
constexpr Amount kEarningsFactor = 9235, kEarningsScale = 10000;  // 92.35%
constexpr Amount kSocialSecurityRate = 124;                       // 12.4%, in thousandths
constexpr Amount kMedicareRate = 29;                              // 2.9%, in thousandths
constexpr Amount kHalf = 500;
// The nonfarm optional method needs net profits below 72.189% of gross nonfarm income.
constexpr Amount kNonfarmShare = 72189, kNonfarmShareScale = 100000;

constexpr std::string_view kAllowedYes = "YES";
constexpr std::string_view kAllowedNo = "NO ";

Amount twoThirds(Amount x) {
  return MulDivRound(20, x, 30);
}

Amount reduced(Amount x) {
  return MulDivRound(kEarningsFactor, x, kEarningsScale);
}

void putAllowed(FormRecord& f, int position, bool allowed) {
  f.setText(position, allowed ? kAllowedYes : kAllowedNo, kAllowedWidth);
}

// Lines 1-4c with the optional methods (Part II).
void computeEarnings(FormEnv& env, FormRecord& f, int i) {
  Amount* s = f.slots.data();
  s[kFarmProfit] = env.T(tslot::kScheduleFNet + i);
  s[kFarmLine] = Sum(s[kFarmPartnership], s[kFarmProfit]);
  s[kNonfarmProfit] = env.T(tslot::kScheduleCSeNet + i);
  s[kNonfarmLine] = Sum(s[kNonfarmProfit], s[kOtherNonfarm]);
  env.T(tslot::kSeEarnings + i) = Sum(s[kFarmLine], s[kNonfarmLine]);
  Amount farm = NonNegative(s[kFarmLine]);
  Amount nonfarm = NonNegative(s[kNonfarmLine]);

  s[kFarmGrossCarried] = env.T(tslot::kScheduleFGross + i);
  s[kNonfarmGrossCarried] = env.T(tslot::kScheduleCSeGross + i);
  s[kFarmGross] = Sum(s[kFarmGrossOther], s[kFarmGrossCarried]);
  s[kNonfarmGross] = Sum(s[kNonfarmGrossCarried], s[kNonfarmGrossOther]);

  bool farmAllowed = s[kFarmGross] <= kFarmGrossLimit || farm < kProfitLimit;
  bool nonfarmAllowed = nonfarm < kProfitLimit &&
                        MulDivRound(kNonfarmShare, s[kNonfarmGross], kNonfarmShareScale) > nonfarm;
  putAllowed(f, kFarmAllowed, farmAllowed);
  putAllowed(f, kNonfarmAllowed, nonfarmAllowed);

  ClearSlots(f, kOptionalMaximum, kNonfarmOptional);
  s[kOptionalMaximum] = kOptionalLimit;
  if (farmAllowed && f.at(kFarmElected) == kYes) {
    // The gross income test admits a gross farm loss; it must not take from the maximum.
    s[kFarmOptional] = NonNegative(MinAmount(kOptionalLimit, twoThirds(s[kFarmGross])));
    s[kFarmLine] = 0;
  }
  if (nonfarmAllowed && f.at(kNonfarmElected) == kYes) {
    s[kOptionalLeft] = Diff(s[kOptionalMaximum], s[kFarmOptional]);
    s[kNonfarmOptional] = MinAmount(s[kOptionalLeft], twoThirds(s[kNonfarmGross]));
    s[kNonfarmLine] = 0;
  }

  s[kCombined] = Sum(s[kNonfarmLine], s[kFarmLine]);
  s[kReduced] = s[kCombined] > 0 ? reduced(s[kCombined]) : s[kCombined];
  s[kOptionalTotal] = Sum(s[kFarmOptional], s[kNonfarmOptional]);
  s[kSelfEmployment] = Sum(s[kOptionalTotal], s[kReduced]);
  if (s[kSelfEmployment] < kMinimumEarnings) s[kSelfEmployment] = 0;
}

// Lines 5a-15.
void computeTax(FormEnv& env, FormRecord& f, int i) {
  Amount* s = f.slots.data();
  s[kChurchIncome] = env.T(tslot::kChurchIncome + i);
  // The minimum applies to the exact product: 108 gives 99.74, which would round up to it.
  bool churchCounts =
      int64_t{s[kChurchIncome]} * kEarningsFactor >= int64_t{kMinimumChurch} * kEarningsScale;
  s[kChurchReduced] = churchCounts ? reduced(s[kChurchIncome]) : 0;
  s[kNetEarnings] = Sum(s[kSelfEmployment], s[kChurchReduced]);

  s[kWageBase] = kSocialSecurityWageBase;
  s[kW2SocialSecurityWages] = env.T(tslot::kSocialSecurityWages + i);
  s[kSocialSecurityWages] = Sum(s[kRrta], s[kW2SocialSecurityWages]);
  s[kSocialSecurityTips] = env.T(tslot::kTipsForSocialSecurity + i);
  s[kSocialSecurityTotal] = Sum(s[kSocialSecurityWages], s[kSocialSecurityTips]);
  s[kWageBaseLeft] = NonNegative(Diff(kSocialSecurityWageBase, s[kSocialSecurityTotal]));
  s[kSocialSecurityPart] =
      PermilleOf(kSocialSecurityRate, MinAmount(s[kNetEarnings], s[kWageBaseLeft]));

  s[kMedicareBase] = kMedicareWageBase;
  s[kW2MedicareWages] = env.T(tslot::kMedicareWages + i);
  s[kRrtaForMedicare] = s[kRrta];
  s[kMedicareWages] = Sum(s[kRrta], s[kW2MedicareWages]);
  s[kMedicareTips] = env.T(tslot::kTipsForMedicare + i);
  s[kMedicareTotal] = Sum(s[kMedicareWages], s[kMedicareTips]);
  s[kMedicareBaseLeft] = NonNegative(Diff(kMedicareWageBase, s[kMedicareTotal]));
  s[kMedicarePart] = PermilleOf(kMedicareRate, MinAmount(s[kNetEarnings], s[kMedicareBaseLeft]));

  s[kTax] = Sum(s[kSocialSecurityPart], s[kMedicarePart]);
}

}  // namespace

void ComputeScheduleSE(FormEnv& env, FormRecord& f) {
  int i = WhoseIndex(env, f.at(kSelector));
  computeEarnings(env, f, i);
  computeTax(env, f, i);
  env.T(tslot::kSelfEmploymentTax + i) = f.slots[kTax];
  env.T(tslot::kHalfSeTax + i) = PermilleOf(kHalf, f.slots[kTax]);
  if (f.slots[kTax] != 0 && !f.exists) f.modified = true;
  Amount earnings = Sum(f.slots[kCombined], f.slots[kOptionalTotal]);
  env.T(tslot::kSeEarningsForEic + i) = earnings;
  env.T(tslot::kSeEarningsFor2441 + i) = earnings;
}

Answer scheduleSEHandler(FormEnv& env, FormRecord& own, Event event) {
  static constexpr FormScreenParts kParts = {.compute = &ComputeScheduleSE,
                                             .selectorKind = kScheduleSEModule.selectorKind};
  return FormScreenEvent(env, own, event, kParts);
}

}  // namespace corv
