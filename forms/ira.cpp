#include "forms/ira.h"

#include <array>
#include <string>

#include "forms/arithmetic.h"
#include "forms/form8606.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"
#include "forms/warnings.h"
#include "storage/record_store.h"

namespace corv {

namespace {

using namespace ira;

constexpr Amount kContributionLimit = 2000;
constexpr Amount kSpousalLimit = 2250;
constexpr Amount kReducedRate = 200;         // 20%, in thousandths
constexpr Amount kSpousalReducedRate = 225;  // 22.5%
constexpr Amount kLimitStep = 10;
constexpr Amount kSmallestReducedLimit = 200;
// Within this much of the upper threshold the deduction is reduced; further below it the
// deduction is full (a separate filer who lived apart all year, whose lower threshold is 0).
constexpr Amount kPhaseOutRange = 10000;

// Modified adjusted gross income thresholds by status index.
constexpr std::array<Amount, status::kCount> kLowerThresholds = {25000, 40000, 0, 25000, 40000};
constexpr std::array<Amount, status::kCount> kUpperThresholds = {35000, 50000, 10000, 35000, 50000};
constexpr Amount kSeparateApartUpper = 35000;

// The slots the worksheets compute besides the main worksheet's taxpayer column, which
// every compute overwrites.
struct SlotRange {
  int first, last;
};
constexpr std::array<SlotRange, 5> kComputedSlots = {
    {{12, 29}, {32, 33}, {35, 36}, {38, 40}, {42, 89}}};

struct Worksheet {
  FormEnv& env;
  FormRecord& f;
  int columns;  // 1, or 2 on a joint return with two working spouses
  Amount upper;

  Amount& s(int n, int column = 0) { return f.slots[n + column * kSpouseColumn]; }
  // What the person chooses not to deduct; a negative entry chooses nothing.
  Amount notDeducted(int column) { return NonNegative(s(kNotDeducted, column)); }

  void limits(int i) {
    s(kContributions, i) = IraContributions(f, i);
    s(kEarnedIncome, i) =
        Diff(Diff(Sum(NonNegative(env.T(tslot::kSeEarnings + i)), env.T(tslot::kWages + i)),
                  env.T(tslot::kKeogh + i)),
             env.T(tslot::kHalfSeTax + i));
    // Compensation below 0 allows no contribution, not a negative one.
    s(kCompensation, i) = NonNegative(Sum(s(kEarnedIncome, i), s(kTreatedAsEarned, i)));
    s(kMaximumContribution, i) = MinAmount(s(kContributions, i), s(kCompensation, i));
  }

  // The spouse's contributions, and what the combined limit leaves for them.
  void spousalLimits() {
    const int sp = 1;
    s(kContributions, sp) = IraContributions(f, sp);
    s(kMaximumContribution, sp) =
        MinAmount(Diff(MinAmount(s(kCompensation), kSpousalLimit), s(kMaximumContribution)),
                  s(kContributions, sp));
  }

  void post(int i, Amount maximum, Amount deductible, Amount nondeductible) {
    s(kMaximumDeductible, i) = maximum;
    s(kDeductible, i) = deductible;
    s(kNondeductible, i) = nondeductible;
  }

  // Worksheet 2 up to its line 5 for column i.
  void reducedStart(int i) {
    s(kW2Threshold, i) = upper;
    s(kW2TotalIncome, i) = env.T(tslot::kTotalIncome);
    s(kW2Adjustments, i) = Diff(env.T(tslot::kTotalIncome), s(kModifiedAgi));
    s(kW2ModifiedAgi, i) = s(kModifiedAgi);
    s(kW2Room, i) = Diff(upper, s(kModifiedAgi));
  }

  void reduced(int i) {
    reducedStart(i);
    s(kW2ReducedLimit, i) = IraReducedLimit(kReducedRate, s(kW2Room, i));
    s(kW2Compensation, i) = s(kCompensation, i);
    s(kW2Contributions, i) = s(kContributions, i);
    s(kW2Smallest, i) =
        MinAmount(MinAmount(s(kW2ReducedLimit, i), s(kW2Compensation, i)), s(kW2Contributions, i));
    s(kW2Deduction, i) = NonNegative(Diff(s(kW2Smallest, i), notDeducted(i)));
    s(kW2Nondeductible, i) =
        Diff(MinAmount(s(kW2Compensation, i), s(kW2Contributions, i)), s(kW2Deduction, i));
    post(i, s(kW2Smallest, i), s(kW2Deduction, i), s(kW2Nondeductible, i));
  }

  void reducedSpousal() {
    const int sp = 1;
    s(kW2sCombinedLimit) = MinAmount(s(kW2Compensation), kSpousalLimit);
    s(kW2sYourContributions) = Sum(s(kW2Deduction), s(kW2Nondeductible));
    s(kW2sLeft) = NonNegative(Diff(s(kW2sCombinedLimit), s(kW2sYourContributions)));
    s(kW2sSpouseContributions) = MinAmount(s(kContributions, sp), s(kW2sLeft));
    s(kW2sReducedLimit) = IraReducedLimit(kSpousalReducedRate, s(kW2Room));
    s(kW2sYourDeduction) = s(kW2Deduction);
    s(kW2sLimitLeft) = NonNegative(Diff(s(kW2sReducedLimit), s(kW2Deduction)));
    s(kW2sSmaller) = MinAmount(s(kW2sSpouseContributions), s(kW2sLimitLeft));
    s(kW2sMaximum) = MinAmount(MinAmount(s(kW2ReducedLimit), s(kW2Compensation)), s(kW2sSmaller));
    s(kW2sDeduction) = NonNegative(Diff(s(kW2sMaximum), notDeducted(sp)));
    s(kW2sNondeductible) = NonNegative(Diff(s(kW2sSpouseContributions), s(kW2sDeduction)));
    post(sp, s(kW2sMaximum), s(kW2sDeduction), s(kW2sNondeductible));
  }

  void full(int i) {
    s(kW1Contributions, i) = s(kContributions, i);
    s(kW1Compensation, i) = s(kCompensation, i);
    s(kW1Smaller, i) = MinAmount(s(kW1Contributions, i), s(kW1Compensation, i));
    s(kW1Deduction, i) = NonNegative(Diff(s(kW1Smaller, i), notDeducted(i)));
    post(i, s(kW1Smaller, i), s(kW1Deduction, i),
         NonNegative(Diff(s(kW1Smaller, i), s(kW1Deduction, i))));
  }

  void fullSpousal() {
    const int sp = 1;
    s(kW1SpousalLimit) = MinAmount(s(kW1Compensation), kSpousalLimit);
    s(kW1YourShare) = s(kW1Smaller);
    s(kW1SpousalLeft) = Diff(s(kW1SpousalLimit), s(kW1Smaller));
    s(kW1SpouseContributions) = s(kContributions, sp);
    s(kW1SpouseSmaller) = MinAmount(s(kW1SpousalLeft), s(kContributions, sp));
    s(kW1SpouseDeduction) = NonNegative(Diff(s(kW1SpouseSmaller), notDeducted(sp)));
    post(sp, s(kW1SpouseSmaller), s(kW1SpouseDeduction),
         NonNegative(Diff(s(kW1SpouseSmaller), s(kW1SpouseDeduction))));
  }

  void none(int i) { post(i, 0, 0, MinAmount(s(kContributions, i), s(kCompensation, i))); }

  void noneSpousal() {
    const int sp = 1;
    post(sp, 0, 0,
         MinAmount(Diff(MinAmount(s(kCompensation), kSpousalLimit), s(kMaximumContribution)),
                   s(kContributions, sp)));
  }
};

int caseOf(const FormRecord& f, Amount modifiedAgi, Amount lower, Amount upper) {
  if (f.at(kActiveParticipant) != kYes || modifiedAgi <= lower) return kFullDeduction;
  return modifiedAgi >= upper ? kNoDeduction : kReducedDeduction;
}

// Each person's own Form 8606 ("8606A" with T or S) answers for that person's
// contributions; one the complete calculation made and the user has not seen does not.
void warnWithout8606(FormEnv& env) {
  if (!env.state.calculating) return;
  for (int i = 0; i <= kSpouse; ++i) {
    if (env.T(tslot::kNondeductibleIra + i) != 0 && !Form8606Completed(env, i)) {
      Warn(env, warning::kCompleteForm8606);
      return;
    }
  }
}

}  // namespace

Amount IraContributions(const FormRecord& w, int person) {
  const int c = person * kSpouseColumn;
  return NonNegative(
      MinAmount(Sum(w.slots[kPaidIn1992 + c], w.slots[kPaidIn1993 + c]), kContributionLimit));
}

Amount IraReducedLimit(Amount permille, Amount room) {
  // room x permille / 1000 dollars is room x permille / 10000 units of $10.
  constexpr int64_t kUnitDivisor = 10000;
  const int64_t product = int64_t{NonNegative(room)} * permille;
  const int64_t units = (product + kUnitDivisor - 1) / kUnitDivisor;
  return MaxAmount(WrapAmount(units * kLimitStep), kSmallestReducedLimit);
}

void ComputeIra(FormEnv& env, FormRecord& f) {
  const FilingStatus& filing = env.state.filing;
  const bool spousal = filing.joint && f.at(kSpousalIra) == kYes;
  Worksheet w{env, f, filing.joint && !spousal ? 2 : 1, kUpperThresholds[filing.index]};
  if (filing.separate && f.at(kLivedApart) == kYes) w.upper = kSeparateApartUpper;
  const Amount lower = kLowerThresholds[filing.index];

  for (const SlotRange& r : kComputedSlots) ClearSlots(f, r.first, r.last);
  w.s(kModifiedAgi) = Diff(env.T(tslot::kTotalIncome), env.T(tslot::kAdjustmentsBeforeIra));

  for (int i = 0; i < w.columns; ++i) w.limits(i);
  if (spousal) w.spousalLimits();

  int worksheet = caseOf(f, w.s(kModifiedAgi), lower, w.upper);
  if (worksheet == kReducedDeduction) {
    w.reducedStart(0);
    // So far below the upper threshold the full deduction applies.
    if (w.s(kW2Room) >= kPhaseOutRange) worksheet = kFullDeduction;
  }
  for (int i = 0; i < w.columns; ++i) {
    switch (worksheet) {
      case kReducedDeduction:
        w.reduced(i);
        break;
      case kFullDeduction:
        w.full(i);
        break;
      default:
        w.none(i);
        break;
    }
  }
  if (spousal) {
    if (worksheet == kReducedDeduction) w.reducedSpousal();
    if (worksheet == kFullDeduction) w.fullSpousal();
    if (worksheet == kNoDeduction) w.noneSpousal();
  }

  f.slots[kCase] = worksheet;
  env.taxpayer().at(tpos::kIraCase) = static_cast<char>('0' + worksheet);
  env.T(tslot::kIraDeduction) = w.s(kDeductible);
  env.T(tslot::kIraDeduction + kSpouse) = w.s(kDeductible, 1);
  env.T(tslot::kNondeductibleIra) = w.s(kNondeductible);
  env.T(tslot::kNondeductibleIra + kSpouse) = w.s(kNondeductible, 1);
  warnWithout8606(env);
}

Answer iraHandler(FormEnv& env, FormRecord& own, Event event) {
  static constexpr FormScreenParts kParts = {.compute = &ComputeIra};
  return FormScreenEvent(env, own, event, kParts);
}

}  // namespace corv
