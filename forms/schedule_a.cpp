#include "forms/schedule_a.h"

#include <array>

#include "forms/arithmetic.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"
#include "forms/warnings.h"

namespace corv {

namespace {

using namespace scha;

// Rates in thousandths.
constexpr Amount kMedicalFloorRate = 75;  // 7.5%
constexpr Amount kMiscFloorRate = 20;     // 2%
constexpr Amount kReducibleRate = 800;    // 80%
constexpr Amount kExcessRate = 30;        // 3%
constexpr Amount kPermillePerPercent = 10;

// Adjusted gross income above which itemized deductions are reduced.
constexpr Amount kLimitThreshold = 105250;
constexpr Amount kLimitThresholdSeparate = 52625;

// Gifts other than cash above this need Form 8283.
constexpr Amount kForm8283Threshold = 500;

// The limit classes in the order their limits are applied: each larger limit is shared
// with everything the smaller ones allowed.
constexpr std::array<int, 3> kGiftClasses = {kClass20, kClass30, kClass50};

// Adjusted gross income as the percentage floors and limits use it: never below 0.
Amount agiBase(FormEnv& env) {
  return NonNegative(env.T(tslot::kAgi));
}

// A gift row's line code as it counts: anything but 1-3 (a blank among them) is line 13.
int giftLine(const FormRecord& f, int row) {
  Amount code = f.slots[kFirstGiftLine + row];
  return code >= kCashLine && code <= kCarryoverLine ? code : kCashLine;
}

// A gift row's limit class as it counts: anything but 20 or 30 (a blank among them) is 50.
int giftClass(const FormRecord& f, int row) {
  Amount c = f.slots[kFirstGiftClass + row];
  return c == kClass20 || c == kClass30 ? c : kClass50;
}

void computeMedical(FormEnv& env, FormRecord& f) {
  f.slots[kMedicalTotal] = SumSlots(f, kFirstMedical, kLastMedical);
  f.slots[kMedicalFloor] =
      f.slots[kMedicalTotal] > 0 ? PermilleOf(kMedicalFloorRate, agiBase(env)) : 0;
  f.slots[kMedicalDeduction] = NonNegative(Diff(f.slots[kMedicalTotal], f.slots[kMedicalFloor]));
  env.T(tslot::kMedicalDeduction) = f.slots[kMedicalDeduction];
}

void computeTaxes(FormEnv& env, FormRecord& f) {
  f.slots[kWithheld] =
      Sum(pairSum(env, tslot::kStateWithheld), pairSum(env, tslot::kLocalWithheld));
  f.slots[kIncomeTaxes] = Sum(f.slots[kWithheld], f.slots[kOtherIncomeTaxes]);
  f.slots[kTaxes] = SumSlots(f, kIncomeTaxes, kOtherTaxes);
  env.T(tslot::kScheduleATaxes) = f.slots[kTaxes];
}

// Each row is allowed what is left of its class's limit after everything allowed before
// it: the smaller classes first, and within a class line 13, then 14, then 15.
void limitGifts(FormEnv& env, FormRecord& f) {
  ClearSlots(f, kCashGifts, kCarryover);
  Amount allowed = 0;
  for (int limitClass : kGiftClasses) {
    Amount limit = PermilleOf(kPermillePerPercent * limitClass, agiBase(env));
    for (int line = kCashLine; line <= kCarryoverLine; ++line) {
      for (int row = 0; row < kGiftRows; ++row) {
        if (giftClass(f, row) != limitClass || giftLine(f, row) != line) continue;
        Amount& rowAllowed = f.slots[kFirstGiftAllowed + row];
        rowAllowed = MinAmount(f.slots[kFirstGiftAmount + row], NonNegative(Diff(limit, allowed)));
        allowed = Sum(allowed, rowAllowed);
        Amount& byLine = f.slots[kCashGifts + line - kCashLine];
        byLine = Sum(byLine, rowAllowed);
      }
    }
  }
}

void computeGifts(FormEnv& env, FormRecord& f) {
  limitGifts(env, f);
  f.slots[kGiftsEntered] = SumSlots(f, kFirstGiftAmount, kFirstGiftAmount + kGiftRows - 1);
  f.slots[kGifts] = SumSlots(f, kCashGifts, kCarryover);
  f.slots[kGiftsNotAllowed] = Diff(f.slots[kGiftsEntered], f.slots[kGifts]);
  if (f.slots[kGiftsNotAllowed] != 0) Warn(env, warning::kContributionsReduced);
  if (f.slots[kOtherGifts] > kForm8283Threshold) Warn(env, warning::kForm8283);
}

void computeMiscellaneous(FormEnv& env, FormRecord& f) {
  f.slots[kMoving] = env.T(tslot::kMovingExpenses);
  f.slots[kForm2106Expenses] = pairSum(env, tslot::kEmployeeExpenses);
  f.slots[kJobExpenses] =
      Sum(f.slots[kFurtherJob1], f.slots[kFurtherJob2], f.slots[kForm2106Expenses]);
  f.slots[kOtherExpenses] = Sum(f.slots[kOtherExpense1], f.slots[kOtherExpense2]);
  f.slots[kMiscellaneous] = Sum(f.slots[kJobExpenses], f.slots[kOtherExpenses]);
  f.slots[kMiscFloor] = f.slots[kMiscellaneous] > 0 ? PermilleOf(kMiscFloorRate, agiBase(env)) : 0;
  f.slots[kMiscDeduction] = NonNegative(Diff(f.slots[kMiscellaneous], f.slots[kMiscFloor]));
  env.T(tslot::kMiscellaneousDeductions) = f.slots[kMiscDeduction];

  f.slots[kHandicapped] =
      Sum(env.T(tslot::kNotSubjectToFloor + kSpouse), env.T(tslot::kNotSubjectToFloor));
  f.slots[kOtherDeductions] = SumSlots(f, kHandicapped, kGambling);
}

// The back page itemizes when the total is positive and beats the standard deduction
// (T[38]), or whatever the total when its "itemize anyway" box is marked. The box is seen
// only through the back page's last decision (taxpayer position 426): a 'Y' that the total
// it then used, the T[54] this compute replaces, could not have earned.
bool returnItemizes(FormEnv& env, Amount previousTotal, Amount total) {
  Amount standard = env.T(tslot::kStandardDeduction);
  auto beatsStandard = [standard](Amount x) { return x > 0 && x > standard; };
  bool itemizeAnyway = env.taxpayer().at(tpos::kItemizes) == kYes && !beatsStandard(previousTotal);
  return beatsStandard(total) || itemizeAnyway;
}

Answer accepted(FormEnv& env, const FormRecord&) {
  if (!env.field || !env.entry) return Answer::kYes;
  Amount value = env.entry->enteredAmount;
  if (env.field->notify == kNotifyGiftLine) {
    if (value < kCashLine || value > kCarryoverLine) env.ctx.errorMessage = kMustBeGiftLine;
  } else if (env.field->notify == kNotifyGiftClass) {
    if (value != kClass20 && value != kClass30 && value != kClass50) {
      env.ctx.errorMessage = kMustBeGiftClass;
    }
  }
  return Answer::kYes;
}

}  // namespace

Amount ItemizedLimit(FormEnv& env, FormRecord& f) {
  ClearSlots(f, kWorksheetFirst, kWorksheetLast);
  env.T(tslot::kItemizedReduction) = 0;
  f.slots[kWsTotal] = f.slots[kBeforeLimit];
  // Casualty and gambling losses, the medical deduction and investment interest are
  // never reduced.
  f.slots[kWsNotReduced] = Sum(f.slots[kCasualty], f.slots[kGambling], f.slots[kMedicalDeduction],
                               f.slots[kInvestmentInterest]);
  f.slots[kWsReducible] = Diff(f.slots[kBeforeLimit], f.slots[kWsNotReduced]);
  // Nothing left to reduce; a negative rest (from negative entries) must not raise the
  // total either.
  if (f.slots[kWsReducible] <= 0) return f.slots[kBeforeLimit];

  f.slots[kWsEightyPercent] = PermilleOf(kReducibleRate, f.slots[kWsReducible]);
  f.slots[kWsAgi] = env.T(tslot::kAgi);
  f.slots[kWsThreshold] = env.state.filing.separate ? kLimitThresholdSeparate : kLimitThreshold;
  f.slots[kWsExcess] = NonNegative(Diff(f.slots[kWsAgi], f.slots[kWsThreshold]));
  if (f.slots[kWsExcess] == 0) return f.slots[kBeforeLimit];

  f.slots[kWsThreePercent] = PermilleOf(kExcessRate, f.slots[kWsExcess]);
  f.slots[kWsReduction] = MinAmount(f.slots[kWsEightyPercent], f.slots[kWsThreePercent]);
  f.slots[kWsLimited] = Diff(f.slots[kWsTotal], f.slots[kWsReduction]);
  env.T(tslot::kItemizedReduction) = f.slots[kWsReduction];
  return f.slots[kWsLimited];
}

void ComputeScheduleA(FormEnv& env, FormRecord& f) {
  f.slots[kAgi] = env.T(tslot::kAgi);
  computeMedical(env, f);
  computeTaxes(env, f);
  f.slots[kInterest] = SumSlots(f, kMortgage1098, kInvestmentInterest);
  computeGifts(env, f);
  computeMiscellaneous(env, f);
  f.slots[kBeforeLimit] = Sum(f.slots[kCasualty], f.slots[kMoving], f.slots[kGifts],
                              f.slots[kTaxes], f.slots[kMiscDeduction], f.slots[kMedicalDeduction],
                              f.slots[kInterest], f.slots[kOtherDeductions]);

  Amount previousTotal = env.T(tslot::kItemizedDeductions);
  f.slots[kTotal] = ItemizedLimit(env, f);
  env.T(tslot::kItemizedDeductions) = f.slots[kTotal];
  // A total of 0 has nothing to show, whichever deduction the back page takes.
  if (!f.exists && f.slots[kTotal] != 0 && returnItemizes(env, previousTotal, f.slots[kTotal])) {
    f.modified = true;
  }
}

Answer scheduleAHandler(FormEnv& env, FormRecord& own, Event event) {
  static constexpr FormScreenParts kParts = {.compute = &ComputeScheduleA, .accepted = &accepted};
  return FormScreenEvent(env, own, event, kParts);
}

}  // namespace corv
