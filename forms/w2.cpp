#include "forms/w2.h"

#include "forms/arithmetic.h"
#include "forms/cents.h"
#include "forms/form_support.h"
#include "forms/warnings.h"

namespace corv {

namespace {

constexpr int kPersons = 2;
constexpr int64_t kCentsPerDollar = 100;

// The person of the W-2 as stored, without touching the spouse-on-non-joint flag.
int personOf(const FormRecord& f) {
  char c = f.at(w2::kPerson);
  return c == kSpouseSelector || c == 's' ? 1 : 0;
}

// Form 1040 line 7 per person: W-2 wages, Form 2106 excess reimbursements, Form 4137 tips.
void postLine7Wages(FormEnv& env) {
  for (int j = 0; j < kPersons; ++j) {
    env.T(tslot::kWages + j) =
        Sum(env.T(tslot::kW2Wages + j), env.T(tslot::kExcessReimbursements + j),
            env.T(tslot::kUnreportedTips + j));
  }
}

// The carry slots from the accumulators, plus the current W-2 (null: none) for person w.
void postCarries(FormEnv& env, const FormRecord* current, int w) {
  const W2Accumulators& acc = env.state.w2Cents;
  for (size_t k = 0; k < kW2Items.size(); ++k) {
    for (int j = 0; j < kPersons; ++j) {
      int64_t cents = acc[k][j];
      if (current != nullptr && j == w) cents += current->slots[kW2Items[k].slot];
      env.T(kW2Items[k].carry + j) = DollarsFromCents64(cents);
    }
  }
  postLine7Wages(env);
}

// The accumulators hold every other W-2: the carry slots less this one.
void loadAccumulators(FormEnv& env, const FormRecord& f) {
  int w = personOf(f);
  W2Accumulators& acc = env.state.w2Cents;
  for (size_t k = 0; k < kW2Items.size(); ++k) {
    for (int j = 0; j < kPersons; ++j) {
      acc[k][j] = kCentsPerDollar * env.T(kW2Items[k].carry + j);
      if (j == w) acc[k][j] -= f.slots[kW2Items[k].slot];
    }
  }
}

// The complete calculation: one more W-2, computed and added to its person's totals.
void addInstance(FormEnv& env, FormRecord& f) {
  int w = ComputeW2(env, f);
  if (env.state.spouseOnNonJoint) env.state.spouseW2OnNonJoint = true;
  for (size_t k = 0; k < kW2Items.size(); ++k) {
    env.state.w2Cents[k][w] += f.slots[kW2Items[k].slot];
  }
  if (f.slots[w2::kSocialSecurityTax] > f.slots[w2::kSocialSecurityMax] ||
      f.slots[w2::kMedicareTax] > f.slots[w2::kMedicareMax]) {
    Warn(env, warning::kExcessFica);
  }
}

// One person's block of the totals record from the carry slots.
void computeBlock(FormEnv& env, FormRecord& f, int b, int p) {
  using namespace w2t;
  Amount* s = f.slots.data() + b;
  s[kAdvanceEic] = env.T(tslot::kAdvanceEic + p);
  s[kFederalWithheld] = env.T(tslot::kFederalWithheld + p);
  s[kW2Wages] = env.T(tslot::kW2Wages + p);
  s[kExcessReimbursements] = env.T(tslot::kExcessReimbursements + p);
  s[kTipIncome] = env.T(tslot::kUnreportedTips + p);
  s[kLine7Wages] = SumSlots(f, b + kW2Wages, b + kTipIncome);
  s[kChurchIncome] = env.T(tslot::kChurchIncome + p);
  s[kSocialSecurityTax] = env.T(tslot::kSocialSecurityTax + p);
  s[kSocialSecurityWages] = env.T(tslot::kSocialSecurityWages + p);
  s[kMedicareWages] = env.T(tslot::kMedicareWages + p);
  s[kMedicareTax] = env.T(tslot::kMedicareTax + p);
  s[kStateWithheld] = env.T(tslot::kStateWithheld + p);
  s[kLocalWithheld] = env.T(tslot::kLocalWithheld + p);

  s[kTipsSocialSecurityTax] = env.T(tslot::kTipsSocialSecurityTax + p);
  s[kSocialSecurityPaid] =
      Sum(s[kSocialSecurityTax], s[kTipsSocialSecurityTax], s[kFurtherSocialSecurity]);
  s[kSocialSecurityMax] = kSocialSecurityMaxDollars;
  s[kExcessSocialSecurity] = NonNegative(Diff(s[kSocialSecurityPaid], s[kSocialSecurityMax]));

  s[kTipsMedicareTax] = env.T(tslot::kTipsMedicareTax + p);
  s[kMedicarePaid] = Sum(s[kTipsMedicareTax], s[kMedicareTax], s[kFurtherMedicare]);
  s[kMedicareMax] = kMedicareMaxDollars;
  s[kExcessMedicare] = NonNegative(Diff(s[kMedicarePaid], s[kMedicareMax]));

  s[kExcess] = Sum(s[kExcessSocialSecurity], s[kExcessMedicare]);
}

}  // namespace

int ComputeW2(FormEnv& env, FormRecord& f) {
  using namespace w2;
  int w = WhoseIndex(env, f.at(kPerson));
  const FormRecord& t = env.taxpayer();
  f.setText(kSsn, t.text(w == 1 ? tpos::kSpouseSsn : tpos::kSsn, kSsnWidth), kSsnWidth);
  f.slots[kSocialSecurityMax] = kSocialSecurityLimit;
  f.slots[kLimitedSocialSecurityTax] =
      MinAmount(f.slots[kSocialSecurityTax], f.slots[kSocialSecurityMax]);
  f.slots[kMedicareMax] = kMedicareLimit;
  f.slots[kLimitedMedicareTax] = MinAmount(f.slots[kMedicareTax], f.slots[kMedicareMax]);
  f.slots[kSocialSecurityTotal] = Sum(f.slots[kSocialSecurityWages], f.slots[kSocialSecurityTips]);
  return w;
}

void ComputeW2Totals(FormEnv& env, FormRecord& f) {
  using namespace w2t;
  computeBlock(env, f, kTaxpayerBase, 0);
  computeBlock(env, f, kSpouseBase, kSpouse);
  for (int k = kFirst; k <= kLast; ++k) {
    f.slots[kTotalBase + k] = Sum(f.slots[kTaxpayerBase + k], f.slots[kSpouseBase + k]);
  }
  env.T(tslot::kExcessSocialSecurity) = f.slots[kTotalBase + kExcess];
}

Answer w2Handler(FormEnv& env, FormRecord& own, Event event) {
  switch (event) {
    case ev::kEnter:
      env.state.instanceDescription = {w2::kEmployerName, w2::kEmployerNameWidth};
      return SelectorEvent(env, own, event, kW2Module.selectorKind);
    case ev::kSelect:
      return SelectorEvent(env, own, event, kW2Module.selectorKind);
    case ev::kLoaded:
      SelectorEvent(env, own, event, kW2Module.selectorKind);
      loadAccumulators(env, own);
      return Answer::kYes;
    case ev::kRecompute: {
      int w = ComputeW2(env, own);
      postCarries(env, &own, w);
      return Answer::kYes;
    }
    case ev::kErase:
      // The erased W-2 leaves the totals now, not only at the next complete calculation:
      // the load that follows the erase rebuilds the accumulators from the carry slots.
      postCarries(env, nullptr, 0);
      return Answer::kYes;
    case ev::kCalcBegin:
      env.state.w2Cents = {};
      env.state.spouseW2OnNonJoint = false;
      return Answer::kYes;
    case ev::kCalcInstance:
      addInstance(env, own);
      return Answer::kYes;
    case ev::kCalcFinish:
      postCarries(env, nullptr, 0);
      return Answer::kYes;
    default:
      return Answer::kYes;
  }
}

Answer w2TotalsHandler(FormEnv& env, FormRecord& own, Event event) {
  if (event == ev::kRecompute) ComputeW2Totals(env, own);
  return Answer::kYes;
}

}  // namespace corv
