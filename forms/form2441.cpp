#include "forms/form2441.h"

#include <string_view>

#include "forms/arithmetic.h"
#include "forms/form6251.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"
#include "forms/warnings.h"

namespace corv {

namespace {

using namespace f2441;

// Line 13: the decimal amount starts at .30 and loses one hundredth for every 2,000 or part
// of 2,000 of income above 10,000, down to .20 above 28,000.
constexpr Amount kDecimalBase = 34;
constexpr Amount kDecimalStep = 2000;
constexpr Amount kDecimalLowIncome = 10000, kDecimalHighIncome = 30000;

// Hundredths to thousandths for PermilleOf.
constexpr Amount kPermillePerHundredth = 10;

// The worksheet's test of line 9: 24% of the income above the exemption.
constexpr Amount kMinimumTaxRate = 240;

constexpr char kBusinessYes[] = "YES";
constexpr char kBusinessNo[] = "NO ";

// Earned income of the taxpayer (spouse = 0) or the spouse (spouse = 1): the part posted
// from the wages and Schedule SE, plus the user's adjustment.
Amount earnedIncome(const FormRecord& f, int spouse) {
  return spouse == 0 ? Sum(f.slots[kYourPostedEarned], f.slots[kYourEarnedAdjustment])
                     : Sum(f.slots[kSpousePostedEarned], f.slots[kSpouseEarnedAdjustment]);
}

void postEarnedIncome(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  s[kYourPostedEarned] = Sum(env.T(tslot::kWages), -int64_t{env.T(tslot::kHalfSeTax)},
                             env.T(tslot::kSeEarningsFor2441));
  s[kSpousePostedEarned] =
      Sum(env.T(tslot::kWages + kSpouse), -int64_t{env.T(tslot::kHalfSeTax + kSpouse)},
          env.T(tslot::kSeEarningsFor2441 + kSpouse));
}

void computePartI(FormRecord& f) {
  Amount* s = f.slots.data();
  int64_t paid = 0;
  for (int slot : kProviderPaid) paid += s[slot];
  s[kTotalPaid] = WrapAmount(paid);
  s[kQualifiedPaid] = NonNegative(Diff(s[kTotalPaid], s[kNotQualifying]));
}

// Part III. Benefits received count even without qualified expenses: then none of them
// is excluded and all of line 19 is taxable.
void computePartIII(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  // Benefits forfeited beyond those received leave nothing, never a negative amount.
  s[kNetBenefits] = NonNegative(Diff(s[kBenefits], s[kForfeited]));
  s[kBenefitExpenses] = s[kQualifiedPaid];
  s[kSmallerBenefits] = MinAmount(s[kNetBenefits], s[kBenefitExpenses]);
  for (int n : {kYourEarnedIII, kSpouseEarnedIII, kEarnedLimit, kExcluded, kTaxableBenefits}) {
    s[n] = 0;
  }
  if (s[kNetBenefits] <= 0) return;
  s[kYourEarnedIII] = earnedIncome(f, 0);
  if (env.state.filing.joint) {
    s[kSpouseEarnedIII] = earnedIncome(f, kSpouse);
    s[kEarnedLimit] = MinAmount(s[kYourEarnedIII], s[kSpouseEarnedIII]);
  } else {
    s[kEarnedLimit] = s[kYourEarnedIII];
  }
  const Amount limit = env.state.filing.separate ? kExclusionLimitSeparate : kExclusionLimit;
  // A loss for earned income excludes nothing.
  s[kExcluded] =
      MinAmount(MinAmount(NonNegative(s[kSmallerBenefits]), NonNegative(s[kEarnedLimit])), limit);
  s[kTaxableBenefits] = Diff(s[kNetBenefits], s[kExcluded]);
}

// Part II, lines 5 to 15: the credit before the limit of the worksheet.
void computePartII(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  const Amount persons = s[kQualifyingPersons];
  s[kDollarLimit] = persons >= 2 ? kTwoPersonsLimit : persons == 1 ? kOnePersonLimit : 0;
  s[kLimitLeft] = NonNegative(Diff(s[kDollarLimit], s[kExcluded]));
  s[kSmallerExpenses] = MinAmount(s[kExpensesPaid], s[kLimitLeft]);
  for (int n : {kYourEarned, kSpouseEarned, kSmallest, kAgi, kDecimal, kCurrentCredit}) s[n] = 0;
  if (s[kSmallerExpenses] > 0) {
    s[kYourEarned] = earnedIncome(f, 0);
    Amount smallest = MinAmount(s[kSmallerExpenses], s[kYourEarned]);
    if (env.state.filing.joint) {
      s[kSpouseEarned] = earnedIncome(f, kSpouse);
      smallest = MinAmount(smallest, s[kSpouseEarned]);
    }
    // A loss for earned income leaves no expenses to take the credit on.
    s[kSmallest] = NonNegative(smallest);
    s[kAgi] = env.T(tslot::kAgi);
    s[kDecimal] = CareCreditPercent(s[kAgi]);
    s[kCurrentCredit] = PermilleOf(kPermillePerHundredth * s[kDecimal], s[kSmallest]);
  }
  // The 1991 decimal amount is kept within what 1991 allowed, whatever a loaded file holds.
  const Amount prior =
      MinAmount(NonNegative(s[kPriorDecimal]), kHighestPriorDecimal) * kPermillePerHundredth;
  s[kPriorCredit] = PermilleOf(prior, NonNegative(s[kPriorExpenses]));
  s[kTentativeCredit] = Sum(s[kPriorCredit], s[kCurrentCredit]);
}

// The worksheet of line 16: with business income, or income above the phase-out threshold
// of the minimum tax's exemption, or a credit larger than the tax above 24% of the income
// over the exemption, the credit cannot take the tax below the tentative minimum tax.
void creditLimit(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  const int index = env.state.filing.index;
  const bool business = AnyBusinessIncome(env);
  f.setText(kBusinessIncome, business ? kBusinessYes : kBusinessNo, kBusinessIncomeWidth);
  s[kWsThreshold] = Form6251PhaseOutThreshold(index);
  s[kWsTotalIncome] = env.T(tslot::kTotalIncome);
  s[kWsForm6251Line6b] = env.T(tslot::kForm6251Second);
  s[kWsForm6251Line2] = env.T(tslot::kForm6251First);
  s[kWsSum] = Sum(s[kWsTotalIncome], s[kWsForm6251Line6b], s[kWsForm6251Line2]);
  ClearSlots(f, kWsFirstTested, kWsLastTested);
  s[kWsReduction] = 0;

  bool limited = business || s[kWsSum] > s[kWsThreshold];
  if (!limited) {
    s[kWsExemption] = Form6251Exemption(index);
    s[kWsAboveExemption] = Diff(s[kWsSum], s[kWsExemption]);
    if (s[kWsAboveExemption] > 0) {
      s[kWsTax] = env.T(tslot::kLine40);
      s[kWsMinimumRate] = PermilleOf(kMinimumTaxRate, s[kWsAboveExemption]);
      s[kWsTaxLeft] = NonNegative(Diff(s[kWsTax], s[kWsMinimumRate]));
      limited = s[kWsTaxLeft] < s[kTentativeCredit];
    }
  }
  if (!limited) return;

  // Before the back page of this calculation the tax and the minimum tax are the previous
  // calculation's: only a visit after it may ask for the form.
  if (env.state.backPageComputed && (f.exists || f.modified) &&
      !hasBits(env.T(tslot::kFormsPresent), present::kForm6251)) {
    Warn(env, warning::kForm6251For2441);
  }
  s[kWsLimitTax] = env.T(tslot::kLine40);
  s[kWsMinimumTax] = env.T(tslot::kTentativeMinimumTax);
  s[kWsCreditLimit] = NonNegative(Diff(s[kWsLimitTax], s[kWsMinimumTax]));
  s[kWsReduction] = NonNegative(Diff(s[kTentativeCredit], s[kWsCreditLimit]));
}

void post(FormEnv& env, const FormRecord& f) {
  env.T(tslot::kDependentCareBenefits) = f.slots[kTaxableBenefits];
  env.T(tslot::kChildCareCredit) = f.slots[kCredit];
  const bool reduced = f.slots[kWsReduction] != 0 && f.slots[kCredit] != 0;
  env.taxpayer().at(tpos::kChildCareLimited) = reduced ? kYes : ' ';
}

Answer accepted(FormEnv& env, const FormRecord&) {
  if (env.field == nullptr || env.entry == nullptr) return Answer::kYes;
  if (env.field->notify == kNotifyPriorDecimal) {
    const Amount x = env.entry->enteredAmount;
    if (x != 0 && (x < kLowestPriorDecimal || x > kHighestPriorDecimal)) {
      env.ctx.errorMessage = kBadPriorDecimal;
    }
  }
  return Answer::kYes;
}

}  // namespace

Amount CareCreditPercent(Amount agi) {
  if (agi <= 0) return 0;
  const Amount m = MaxAmount(kDecimalLowIncome, MinAmount(agi, kDecimalHighIncome));
  return kDecimalBase + (1 - m) / kDecimalStep;
}

void ComputeForm2441(FormEnv& env, FormRecord& f) {
  postEarnedIncome(env, f);
  computePartI(f);
  computePartIII(env, f);
  computePartII(env, f);
  creditLimit(env, f);
  f.slots[kCredit] = Diff(f.slots[kTentativeCredit], f.slots[kWsReduction]);
  post(env, f);
}

Answer form2441Handler(FormEnv& env, FormRecord& own, Event event) {
  if (event == ev::kErase) {
    // The erased form leaves Form 1040 lines 7 and 41 at once; the standard erase follows.
    env.T(tslot::kDependentCareBenefits) = 0;
    env.T(tslot::kChildCareCredit) = 0;
    env.taxpayer().at(tpos::kChildCareLimited) = ' ';
    return Answer::kYes;
  }
  static constexpr FormScreenParts kParts = {.compute = &ComputeForm2441, .accepted = &accepted};
  return FormScreenEvent(env, own, event, kParts);
}

}  // namespace corv
