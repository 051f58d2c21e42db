#include "forms/schedule_b.h"

#include "forms/arithmetic.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"
#include "forms/warnings.h"

namespace corv {

void ComputeScheduleBInterest(FormEnv& env, FormRecord& f) {
  using namespace schb1;
  f.slots[kListed] = SumSlots(f, kFirstAmount, kFirstAmount + kPayerRows - 1);
  // The amounts include their tax-exempt parts, which line 2 leaves out.
  f.slots[kLessTaxExempt] = Diff(0, SumSlots(f, kFirstTaxExempt, kFirstTaxExempt + kPayerRows - 1));
  f.slots[kLine2] = Sum(f.slots[kLessTaxExempt], f.slots[kListed]);
  f.slots[kTaxable] = Diff(f.slots[kLine2], f.slots[kSavingsBonds]);
  env.T(tslot::kInterestListed) = f.slots[kListed];
  env.T(tslot::kTaxExemptInterest) = Diff(0, f.slots[kLessTaxExempt]);
  env.T(tslot::kTaxableInterest) = f.slots[kTaxable];
}

void ComputeScheduleBDividends(FormEnv& env, FormRecord& f) {
  using namespace schb2;
  f.slots[kGross] = SumSlots(f, kFirstAmount, kFirstAmount + kPayerRows - 1);
  f.slots[kNontaxable] = SumSlots(f, kFirstNontaxable, kFirstNontaxable + kPayerRows - 1);
  f.slots[kLine9] = Sum(f.slots[kNontaxable], f.slots[kCapitalGainDistributions]);
  f.slots[kDividends] = Diff(f.slots[kGross], f.slots[kLine9]);
  env.T(tslot::kDividendsListed) = f.slots[kGross];
  env.T(tslot::kDividends) = f.exists || f.modified ? f.slots[kDividends] : 0;
  env.T(tslot::kCapitalGainDistributions) = f.slots[kCapitalGainDistributions];
}

void CheckScheduleBPartIII(FormEnv& env, const FormRecord& f) {
  using namespace schb3;
  bool unanswered = f.at(kForeignAccount) == ' ' || f.at(kForeignTrust) == ' ';
  bool required = env.T(tslot::kInterestListed) > kPartIIIThreshold ||
                  env.T(tslot::kDividendsListed) > kPartIIIThreshold;
  if (unanswered && required) Warn(env, warning::kScheduleBPartIII);
}

Answer scheduleBInterestHandler(FormEnv& env, FormRecord& own, Event event) {
  static constexpr FormScreenParts kParts = {.compute = &ComputeScheduleBInterest};
  return FormScreenEvent(env, own, event, kParts);
}

Answer scheduleBDividendsHandler(FormEnv& env, FormRecord& own, Event event) {
  static constexpr FormScreenParts kParts = {.compute = &ComputeScheduleBDividends};
  return FormScreenEvent(env, own, event, kParts);
}

Answer scheduleBPartIIIHandler(FormEnv& env, FormRecord& own, Event event) {
  static constexpr FormScreenParts kParts = {
      .compute = [](FormEnv& e, FormRecord& f) { CheckScheduleBPartIII(e, f); }};
  return FormScreenEvent(env, own, event, kParts);
}

}  // namespace corv
