#include "forms/tax_table.h"

#include "forms/arithmetic.h"
#include "forms/taxpayer_record.h"

namespace corv {

namespace {

// A row of a rate schedule: from this taxable income (cents) the tax is the base (cents)
// plus rate percent of the excess.
struct ScheduleRow {
  int64_t lowerBound;
  int64_t baseTax;
  int64_t rate;
};
using Schedule = std::array<ScheduleRow, 3>;

constexpr Schedule kSingleSchedule = {{{0, 0, 15}, {2145000, 321750, 28}, {5190000, 1174350, 31}}};
constexpr Schedule kJointSchedule = {{{0, 0, 15}, {3580000, 537000, 28}, {8650000, 1956600, 31}}};
constexpr Schedule kSeparateSchedule = {{{0, 0, 15}, {1790000, 268500, 28}, {4325000, 978300, 31}}};
constexpr Schedule kHeadSchedule = {{{0, 0, 15}, {2875000, 431250, 28}, {7415000, 1702450, 31}}};

// Selected by the filing status 1-5; the widow(er) uses the joint schedule.
constexpr std::array<const Schedule*, 5> kSchedules = {
    &kSingleSchedule, &kJointSchedule, &kSeparateSchedule, &kHeadSchedule, &kJointSchedule};

// The table's smallest brackets carry fixed taxes.
struct SmallBracket {
  Amount below;
  Amount tax;
};
constexpr std::array<SmallBracket, 3> kSmallBrackets = {{{5, 0}, {15, 2}, {25, 3}}};

constexpr Amount kNarrowBracketLimit = 3000;
constexpr int64_t kNarrowBracket = 25;
constexpr int64_t kWideBracket = 50;
constexpr int64_t kCents = 100;

// The income the schedule is applied to, in cents.
int64_t scheduleIncome(Amount x) {
  int64_t dollars = x;
  if (x < kNarrowBracketLimit) {
    return dollars / kNarrowBracket * kNarrowBracket * kCents + kNarrowBracket * kCents / 2;
  }
  if (x < kTaxTableLimit) {
    return dollars / kWideBracket * kWideBracket * kCents + kWideBracket * kCents / 2;
  }
  return dollars * kCents;
}

}  // namespace

Amount TaxFromTable(Amount x, int status) {
  for (const SmallBracket& b : kSmallBrackets) {
    if (x < b.below) return b.tax;
  }
  if (status < status::kSingle || status > status::kCount) status = status::kSingle;
  const Schedule& schedule = *kSchedules[status - 1];
  int64_t y = scheduleIncome(x);
  const ScheduleRow* row = &schedule[0];
  for (int i = 2; i >= 0; --i) {
    if (schedule[i].lowerBound <= y) {
      row = &schedule[i];
      break;
    }
  }
  int64_t cents = MulDivRound64(row->rate, y - row->lowerBound, 100) + row->baseTax;
  return WrapAmount((cents + kCents / 2) / kCents);
}

Amount ExemptionAmount(Amount exemptions, Amount agi, const FilingStatus& filing) {
  int64_t e = int64_t{exemptions} * kExemptionPerPerson;
  int64_t d = int64_t{agi} - kPhaseOutThreshold[filing.index];
  if (d <= 0) return WrapAmount(e);
  int64_t step = filing.separate ? kPhaseOutStepSeparate : kPhaseOutStep;
  int64_t percent = (d + step - 1) / step * kPhaseOutPercentPerStep;
  if (percent >= 100) return 0;
  int64_t result = e - MulDivRound64(e, percent, 100);
  return result < 0 ? 0 : WrapAmount(result);
}

Amount ExemptionAmount(FormEnv& env) {
  return ExemptionAmount(env.T(tslot::kExemptions), env.T(tslot::kAgi), env.state.filing);
}

Amount StandardDeduction(const StandardDeductionCase& c) {
  if (c.noStandard) return 0;
  Amount additional = kAdditionalStandardDeduction[c.statusIndex] * c.boxes;
  Amount basic = kBasicStandardDeduction[c.statusIndex];
  if (!c.dependent) return basic + additional;
  return MinAmount(
             MaxAmount(c.dependentEarned, kDependentMinimumDeductions[EditionIndex(c.edition)]),
             basic) +
         additional;
}

Balance SplitBalance(Amount totalTax, Amount payments, Amount penalty, Amount wantApplied) {
  Balance b;
  Amount x = WrapAmount(int64_t{totalTax} - payments + penalty);
  if (x < 0) {
    b.overpaid = AbsAmount(x);
    b.refund = NonNegative(Diff(b.overpaid, AbsAmount(wantApplied)));
    b.applied = Diff(b.overpaid, b.refund);
  } else {
    b.owed = x;
  }
  return b;
}

}  // namespace corv
