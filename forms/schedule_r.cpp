#include "forms/schedule_r.h"

#include <array>

#include "forms/arithmetic.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"
#include "forms/warnings.h"

namespace corv {

namespace {

using namespace schr;

// By box 1-9 (entry 0, no box, is never used): line 10 and line 15.
constexpr std::array<Amount, kLastBox + 1> kInitialAmounts = {0,    5000, 5000, 7500, 5000,
                                                              7500, 7500, 5000, 3750, 3750};
constexpr std::array<Amount, kLastBox + 1> kIncomeThresholds = {0,     7500,  7500,  10000, 10000,
                                                                10000, 10000, 10000, 5000,  5000};

// Added to the disabled spouse's income on line 11 for box 6.
constexpr Amount kBox6Addition = 5000;

constexpr Amount kCreditRate = 150;  // 15%, in thousandths

// The worksheet's limit of lines 1-3 by status index.
constexpr std::array<Amount, status::kCount> kWorksheetLimits = {30000, 40000, 20000, 30000, 40000};

constexpr char kBusinessYes[] = "YES";
constexpr char kBusinessNo[] = "NO ";

// How many of the two spouses of a joint return an answer counts.
constexpr int kNeither = 0, kOne = 1, kBoth = 2;

bool marked(const FormRecord& f, int p) {
  return f.at(p) == kYes;
}

// Whether the answers count a person as 65 or older, or else as under 65 and disabled.
bool aged(const FormRecord& f, int agePosition) {
  return marked(f, agePosition);
}
bool disabled(const FormRecord& f, int agePosition, int disabledPosition) {
  return !marked(f, agePosition) && marked(f, disabledPosition);
}

// The boxes of filers retired on disability: line 11 applies to them.
bool disabilityBox(int box) {
  return box == kBoxSingleDisabled || box == kBoxJointOneDisabled || box == kBoxJointBothDisabled ||
         box == kBoxJointAgedDisabled || box == kBoxSeparateDisabled;
}

// Line 11: the taxable disability income of the disabled. Only a person under 65 and
// retired on disability has disability income that counts, so on a joint return with one
// such spouse (boxes 4 and 6) it is that spouse's income alone, whatever the other typed.
Amount disabilityIncome(const FormRecord& f, int box) {
  Amount yours = f.slots[kYourDisabilityIncome];
  Amount spouses = f.slots[kSpouseDisabilityIncome];
  switch (box) {
    case kBoxJointBothDisabled:
      return Sum(yours, spouses);
    case kBoxJointOneDisabled:
    case kBoxJointAgedDisabled: {
      Amount income = disabled(f, kSpouse65, kSpouseDisabled) ? spouses : yours;
      return Sum(income, f.slots[kBox6Amount]);
    }
    default:
      return yours;
  }
}

void computePartIII(FormEnv& env, FormRecord& f, int box) {
  Amount* s = f.slots.data();
  s[kInitialAmount] = kInitialAmounts[box];
  if (disabilityBox(box)) {
    if (box == kBoxJointAgedDisabled) s[kBox6Amount] = kBox6Addition;
    s[kDisabilityIncome] = disabilityIncome(f, box);
    s[kSmallerAmount] = MinAmount(s[kInitialAmount], s[kDisabilityIncome]);
  } else {
    s[kSmallerAmount] = s[kInitialAmount];
  }
  s[kNontaxableSocialSecurity] =
      Diff(env.T(tslot::kSocialSecurityTotal), env.T(tslot::kSocialSecurityTaxable));
  s[kNontaxableTotal] = Sum(s[kNontaxableSocialSecurity], s[kOtherNontaxable]);
  s[kAgi] = NonNegative(env.T(tslot::kAgi));
  s[kIncomeThreshold] = kIncomeThresholds[box];
  s[kExcessIncome] = NonNegative(Diff(s[kAgi], s[kIncomeThreshold]));
  s[kHalfExcess] = s[kExcessIncome] / 2;
  s[kReductions] = Sum(s[kHalfExcess], s[kNontaxableTotal]);
  s[kCreditBase] = NonNegative(Diff(s[kSmallerAmount], s[kReductions]));
  s[kTentativeCredit] = PermilleOf(kCreditRate, s[kCreditBase]);
}

// The worksheet of line 21: with business income and lines 1-3 above the limit of the
// filing status, the credit cannot take the tax below the tentative minimum tax.
void creditLimit(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  bool business = AnyBusinessIncome(env);
  f.setText(kBusinessIncome, business ? kBusinessYes : kBusinessNo, kBusinessIncomeWidth);
  s[kWsIncomeLimit] = kWorksheetLimits[env.state.filing.index];
  s[kWsTotalIncome] = env.T(tslot::kTotalIncome);
  s[kWsForm6251Line6b] = env.T(tslot::kForm6251Second);
  s[kWsForm6251Line2] = env.T(tslot::kForm6251First);
  s[kWsSum] = Sum(s[kWsTotalIncome], s[kWsForm6251Line6b], s[kWsForm6251Line2]);
  s[kCredit] = s[kTentativeCredit];
  if (!business || s[kWsSum] <= s[kWsIncomeLimit]) return;

  if ((f.exists || f.modified) && !hasBits(env.T(tslot::kFormsPresent), present::kForm6251)) {
    Warn(env, warning::kForm6251ForScheduleR);
  }
  s[kWsTaxLessCareCredit] =
      NonNegative(Diff(env.T(tslot::kLine40), env.T(tslot::kChildCareCredit)));
  s[kWsMinimumTax] = env.T(tslot::kTentativeMinimumTax);
  s[kWsCreditLimit] = NonNegative(Diff(s[kWsTaxLessCareCredit], s[kWsMinimumTax]));
  if (s[kTentativeCredit] > s[kWsCreditLimit]) {
    s[kCredit] = s[kWsCreditLimit];
    if (s[kWsCreditLimit] > 0) env.taxpayer().at(tpos::kElderlyLimited) = kYes;
  }
}

}  // namespace

int ScheduleRBox(const FormEnv& env, const FormRecord& f) {
  const bool youAged = aged(f, kYou65);
  const bool youDisabled = disabled(f, kYou65, kYouDisabled);
  if (env.state.filing.joint) {
    const int aged65 = youAged + aged(f, kSpouse65);
    const int underAndDisabled = youDisabled + disabled(f, kSpouse65, kSpouseDisabled);
    if (aged65 == kBoth) return kBoxJointBothAged;
    if (aged65 == kNeither) {
      if (underAndDisabled == kOne) return kBoxJointOneDisabled;
      return underAndDisabled == kBoth ? kBoxJointBothDisabled : kNoBox;
    }
    return underAndDisabled == kOne ? kBoxJointAgedDisabled : kBoxJointAgedNotDisabled;
  }
  if (env.state.filing.separate) {
    if (!marked(f, kLivedApart)) return kNoBox;
    return youAged ? kBoxSeparateAged : youDisabled ? kBoxSeparateDisabled : kNoBox;
  }
  return youAged ? kBoxSingleAged : youDisabled ? kBoxSingleDisabled : kNoBox;
}

void ComputeScheduleR(FormEnv& env, FormRecord& f) {
  const int box = ScheduleRBox(env, f);
  f.slots[kBox] = box;
  for (int n : {kInitialAmount, kDisabilityIncome, kSmallerAmount, kNontaxableSocialSecurity,
                kBox6Amount}) {
    f.slots[n] = 0;
  }
  ClearSlots(f, kFirstCleared, kLastCleared);
  ClearSlots(f, kWsFirst, kWsLast);
  f.setText(kBusinessIncome, "", kBusinessIncomeWidth);
  env.taxpayer().at(tpos::kElderlyLimited) = ' ';
  if (box != kNoBox) {
    computePartIII(env, f, box);
    creditLimit(env, f);
  }
  env.T(tslot::kElderlyCredit) = f.slots[kCredit];
}

Answer scheduleRHandler(FormEnv& env, FormRecord& own, Event event) {
  static constexpr FormScreenParts kParts = {.compute = &ComputeScheduleR};
  return FormScreenEvent(env, own, event, kParts);
}

}  // namespace corv
