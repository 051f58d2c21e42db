#include "forms/social_security.h"

#include <array>

#include "forms/arithmetic.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"

namespace corv {

namespace {

using namespace ssw;

constexpr Amount kHalf = 500;  // in thousandths

// Line 7 by status index; a separate filer who lived apart all year has the single base.
constexpr std::array<Amount, status::kCount> kBaseAmounts = {25000, 32000, 0, 25000, 25000};
constexpr Amount kSeparateApartBase = 25000;

void computeOnScreen(FormEnv& env, FormRecord& f) {
  ComputeSocialSecurity(env, f, IraDeduction::kIncluded);
}

}  // namespace

void ComputeSocialSecurity(FormEnv& env, FormRecord& f, IraDeduction ira) {
  Amount* s = f.slots.data();
  s[kBenefits] = SumSlots(f, kFirstBenefits, kLastBenefits);
  s[kHalfBenefits] = PermilleOf(kHalf, s[kBenefits]);
  s[kOtherIncome] = env.T(tslot::kIncomeForSocialSecurity);
  s[kIncomeAndHalf] = Sum(s[kHalfBenefits], s[kOtherIncome]);
  s[kAdjustments] = ira == IraDeduction::kIncluded
                        ? Diff(env.T(tslot::kTotalIncome), env.T(tslot::kAgi))
                        : env.T(tslot::kAdjustmentsBeforeIra);
  s[kIncomeLessAdjustments] = Diff(s[kIncomeAndHalf], s[kAdjustments]);

  const bool apart = env.state.filing.separate && f.at(kLivedApart) == kYes;
  FormRecord& t = env.taxpayer();
  t.at(tpos::kLivedApart) = apart ? kLivedApartAllYear : ' ';
  f.at(kLivedApartMark) = t.at(tpos::kLivedApart);

  s[kBaseAmount] = apart ? kSeparateApartBase : kBaseAmounts[env.state.filing.index];
  s[kExcess] = NonNegative(Diff(s[kIncomeLessAdjustments], s[kBaseAmount]));
  s[kHalfExcess] = PermilleOf(kHalf, s[kExcess]);
  // Benefits of 0 or less (repayments larger than the year's benefits) tax nothing.
  s[kTaxableBenefits] = NonNegative(MinAmount(s[kHalfBenefits], s[kHalfExcess]));

  env.T(tslot::kSocialSecurityTotal) = s[kBenefits];
  env.T(tslot::kSocialSecurityTaxable) = s[kTaxableBenefits];
}

Answer socialSecurityHandler(FormEnv& env, FormRecord& own, Event event) {
  static constexpr FormScreenParts kParts = {.compute = &computeOnScreen};
  return FormScreenEvent(env, own, event, kParts);
}

}  // namespace corv
