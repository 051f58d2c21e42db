#include "forms/form8615.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "forms/arithmetic.h"
#include "forms/form_support.h"
#include "forms/schedule_d.h"
#include "forms/taxpayer_record.h"
#include "forms/warnings.h"

namespace corv {

namespace {

using namespace f8615;

constexpr Amount kWhole = 100;  // line 12b in hundredths: 100 is 1.00

// A sum of typed amounts held at the ends of what a slot can keep rather than wrapped
// around: nine-digit entries can add up past 32 bits.
Amount Saturate(int64_t x) {
  constexpr int64_t lo = std::numeric_limits<Amount>::min();
  constexpr int64_t hi = std::numeric_limits<Amount>::max();
  return static_cast<Amount>(std::clamp(x, lo, hi));
}

// Line 12b: part ÷ whole in hundredths, rounded. A whole that is not positive (line 7
// typed negative) divides nothing and gives 0, and the child's share is never more than
// all of line 11.
Amount ShareInHundredths(Amount part, int64_t whole) {
  if (whole <= 0 || part <= 0) return 0;
  return static_cast<Amount>(std::min<int64_t>(kWhole, MulDivRound64(kWhole, part, whole)));
}

bool itemizes(FormEnv& env) {
  return env.taxpayer().at(tpos::kItemizes) == kYes;
}

bool validStatus(Amount s) {
  return s >= status::kSingle && s <= status::kCount;
}

// Step 1, lines 1-3: the child's investment income less the amount taxed at the child's
// rate.
void netInvestmentIncome(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  s[kTotalIncome] = env.T(tslot::kTotalIncome);
  s[kWages] = env.T(tslot::kWages);
  s[kBusinessIncome] = Saturate(int64_t{env.T(tslot::kScheduleCNet)} + env.T(tslot::kScheduleFNet));
  s[kEarlyWithdrawal] = env.T(tslot::kEarlyWithdrawal);
  int64_t earned = 0;
  for (int n = kFirstEarned; n <= kLastEarned; ++n) earned += s[n];
  s[kEarnedTotal] = Saturate(earned);
  s[kInvestmentIncome] = Saturate(int64_t{s[kTotalIncome]} - s[kEarnedTotal]);

  const Amount standard = kSubtractions[EditionIndex(env.edition)].standard;
  const Amount half = kSubtractions[EditionIndex(env.edition)].half;
  s[kStandardAmount] = 0;
  s[kHalfAmount] = 0;
  s[kSubtracted] = 0;
  s[kNetInvestment] = 0;
  if (s[kInvestmentIncome] <= standard) return;
  if (itemizes(env)) {
    s[kHalfAmount] = half;
    s[kSubtracted] = MaxAmount(standard, Saturate(int64_t{s[kConnectedDeductions]} + half));
  } else {
    s[kStandardAmount] = standard;
    s[kSubtracted] = standard;
  }
  s[kNetInvestment] = NonNegative(Saturate(int64_t{s[kInvestmentIncome]} - s[kSubtracted]));
}

// Steps 2 and 3, lines 4-18.
void childsTax(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  ClearSlots(f, kFirstStep2, kLastStep2);
  ClearSlots(f, kFirstStep3, kLastStep3);
  if (s[kNetInvestment] <= 0) return;
  const int childStatus = env.T(tslot::kFilingStatus);

  s[kChildTaxable] = NonNegative(env.T(tslot::kLine35LessLine36));
  s[kSmaller] = MinAmount(s[kNetInvestment], s[kChildTaxable]);

  s[kParentTaxable] = NonNegative(s[kParentTaxable]);
  s[kParentTotal] = Saturate(int64_t{s[kOtherChildren]} + s[kSmaller] + s[kParentTaxable]);
  s[kParentTotalTax] = CapitalGainTax(s[kParentTotal], s[kParentStatus], s[kParentShortTerm],
                                      s[kParentLongTerm], s[kParentGainUsed]);
  // A tax is never negative: a negative line 10 would take more than line 9.
  s[kParentExtraTax] = NonNegative(Diff(s[kParentTotalTax], NonNegative(s[kParentTax])));
  if (s[kOtherChildren] != 0) {
    const int64_t children = int64_t{s[kOtherChildren]} + s[kSmaller];
    s[kChildrenTotal] = Saturate(children);
    s[kChildShare] = ShareInHundredths(s[kSmaller], children);
    s[kChildShareTax] = MulDivRound(s[kParentExtraTax], s[kChildShare], kWhole);
  } else {
    s[kChildShareTax] = s[kParentExtraTax];
  }

  s[kRest] = Diff(s[kChildTaxable], s[kSmaller]);
  s[kRestTax] =
      CapitalGainTax(s[kRest], childStatus, s[kRestShortTerm], s[kRestLongTerm], s[kRestGainUsed]);
  s[kTentativeTax] = Sum(s[kRestTax], s[kChildShareTax]);
  Amount unused = 0;
  s[kChildRateTax] = CapitalGainTax(s[kChildTaxable], childStatus, env.T(tslot::kShortTermNet),
                                    env.T(tslot::kLongTermNet), unused);
  s[kTax] = MaxAmount(s[kTentativeTax], s[kChildRateTax]);
}

Answer accepted(FormEnv& env, const FormRecord&) {
  if (!env.field || !env.entry) return Answer::kYes;
  if (env.field->notify == kNotifyParentStatus && !validStatus(env.entry->enteredAmount)) {
    env.ctx.errorMessage = kParentStatusMessage;
  }
  return Answer::kYes;
}

constexpr FormScreenParts kScreen = {.compute = &ComputeForm8615, .accepted = &accepted};

}  // namespace

void ComputeForm8615(FormEnv& env, FormRecord& f) {
  if (!f.exists && !f.modified) {
    env.T(tslot::kForm8615Tax) = 0;
    return;
  }
  // A status the field never accepts (a loaded record's) is no status either.
  if (!validStatus(f.slots[kParentStatus])) Warn(env, warning::kParentStatus8615);
  netInvestmentIncome(env, f);
  childsTax(env, f);
  env.T(tslot::kForm8615Tax) = f.slots[kTax];
  if (env.T(tslot::kFilingStatus) != status::kSingle) Warn(env, warning::kForm8615Single);
}

Answer form8615Handler(FormEnv& env, FormRecord& own, Event event) {
  return FormScreenEvent(env, own, event, kScreen);
}

}  // namespace corv
