#include "forms/estimated_tax.h"

#include <array>
#include <cstdint>
#include <limits>

#include "forms/arithmetic.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"

namespace corv {

namespace {

using namespace est;

// The worksheet's own figures by 1993 filing status index (single, joint, separate, head
// of household, widow(er)).
constexpr std::array<Amount, status::kCount> kStandard = {3600, 6000, 3000, 5250, 6000};
constexpr std::array<Amount, status::kCount> kAdditional = {900, 700, 700, 900, 700};
constexpr Amount kExemption = 2300;
constexpr std::array<Amount, status::kCount> kPhaseOutFrom = {105250, 157900, 78950, 131550,
                                                              157900};
constexpr Amount kPhaseOutStep = 2500, kPhaseOutStepSeparate = 1250;
constexpr int64_t kPercentPerStep = 2;
constexpr Amount kLossLimit = -3000, kLossLimitSeparate = -1500;
// Taxable income above which the net capital gain is taxed at no more than 28%.
constexpr std::array<Amount, status::kCount> kCapitalGainFrom = {51900, 86500, 43250, 74150, 86500};
constexpr Amount kCapitalGainRate = 280;  // thousandths
// Adjusted gross income above which the prior year's tax may not be enough.
constexpr Amount kCautionFrom = 75000, kCautionFromSeparate = 37500;

// 14a: 90% of the estimate, or two thirds for farmers and fishermen.
constexpr Amount kShareOfEstimate = 900;  // thousandths
constexpr Amount kFarmerShare = 200, kFarmerShareOf = 300;
// Line 17: each payment brings the total paid to another quarter of line 16.
constexpr Amount kQuarter = 250;  // thousandths

// Self-employment tax: net earnings are 92.35% of the income; 12.4% up to the social
// security base, 2.9% up to the Medicare base.
constexpr Amount kNetEarningsShare = 9235, kNetEarningsOf = 10000;
constexpr int64_t kSocialSecurityBase = 55500, kMedicareBase = 130200;
constexpr Amount kSocialSecurityRate = 124, kMedicareRate = 29;  // thousandths

// A row of a rate schedule in cents: from the lower bound the tax is the base plus rate
// percent of the excess.
struct ScheduleRow {
  int64_t lowerBound;
  int64_t baseTax;
  int64_t rate;
};
using Schedule = std::array<ScheduleRow, 3>;
constexpr Schedule kSingleRates = {{{0, 0, 15}, {2145000, 321750, 28}, {5190000, 1174350, 31}}};
constexpr Schedule kJointRates = {{{0, 0, 15}, {3580000, 537000, 28}, {8650000, 1956600, 31}}};
constexpr Schedule kSeparateRates = {{{0, 0, 15}, {1790000, 268500, 28}, {4325000, 978300, 31}}};
constexpr Schedule kHeadRates = {{{0, 0, 15}, {2875000, 431250, 28}, {7415000, 1702450, 31}}};
// The qualifying widow(er) uses the joint schedule.
constexpr std::array<const Schedule*, status::kCount> kRateSchedules = {
    &kSingleRates, &kJointRates, &kSeparateRates, &kHeadRates, &kJointRates};
constexpr int64_t kCents = 100;

// A wide intermediate held at the nearest value a slot can keep.
Amount Held(int64_t x) {
  constexpr int64_t kLow = std::numeric_limits<Amount>::min();
  constexpr int64_t kHigh = std::numeric_limits<Amount>::max();
  return static_cast<Amount>(x < kLow ? kLow : x > kHigh ? kHigh : x);
}

// An entry the worksheet subtracts: a negative one counts as nothing.
int64_t subtracted(const FormRecord& f, int n) {
  return NonNegative(f.slots[n]);
}

bool marked(const FormRecord& f, int p) {
  return f.at(p) == kYes;
}

// Line 4: the exemption amount, less 2% for each step (or part of one) by which the
// adjusted gross income exceeds the threshold of the status.
Amount exemptionAmount(Amount count, Amount agi, int s) {
  const int64_t full = int64_t{NonNegative(count)} * kExemption;
  const int64_t over = int64_t{agi} - kPhaseOutFrom[s];
  if (over <= 0) return Held(full);
  const int64_t step = s + 1 == status::kSeparate ? kPhaseOutStepSeparate : kPhaseOutStep;
  const int64_t percent = (over + step - 1) / step * kPercentPerStep;
  if (percent >= 100) return 0;
  return Held(full - MulDivRound64(full, percent, 100));
}

// Line 6: the tax, with the net capital gain (the smaller of the long-term gain and the net
// gain) taxed at no more than 28% above the threshold of the status.
Amount lineSixTax(const FormRecord& f, int status, int s) {
  const Amount taxable = f.slots[kTaxableIncome];
  const Amount gain = NonNegative(MinAmount(f.slots[kLongTermGain], f.slots[kCapitalGains]));
  if (gain <= 0 || taxable <= kCapitalGainFrom[s]) return Tax1993(taxable, status);
  const Amount j = MaxAmount(Diff(taxable, gain), kCapitalGainFrom[s]);
  return Sum(Tax1993(j, status), PermilleOf(kCapitalGainRate, Diff(taxable, j)));
}

void income(FormRecord& f, bool separate) {
  Amount* s = f.slots.data();
  s[kWages] = Held(int64_t{s[kYourWages]} + s[kSpouseWages]);
  s[kSelfEmployment] = Held(int64_t{s[kYourSelfEmployment]} + s[kSpouseSelfEmployment]);
  const Amount lossLimit = separate ? kLossLimitSeparate : kLossLimit;
  s[kCapitalGains] = MaxAmount(lossLimit, Held(int64_t{s[kShortTermGain]} + s[kLongTermGain]));
  s[kAgi] = Held(int64_t{s[kWages]} + s[kSelfEmployment] + s[kCapitalGains] + s[kOtherIncome]);
}

void deductionsAndTax(FormRecord& f, int status, int s) {
  Amount* a = f.slots.data();
  int boxes = 0;
  for (int p = kFirstBox; p < kFirstBox + kBoxCount; ++p) boxes += marked(f, p) ? 1 : 0;
  a[kStandardDeduction] = kStandard[s];
  a[kAdditionalAmounts] = boxes * kAdditional[s];
  a[kStandardTotal] = a[kStandardDeduction] + a[kAdditionalAmounts];
  const Amount itemized = Held(subtracted(f, kItemized));
  a[kDeduction] = itemized != 0 ? itemized : a[kStandardTotal];
  a[kAgiLessDeduction] = NonNegative(Held(int64_t{a[kAgi]} - a[kDeduction]));
  a[kExemptionAmount] = exemptionAmount(a[kExemptionCount], a[kAgi], s);
  a[kTaxableIncome] = NonNegative(Held(int64_t{a[kAgiLessDeduction]} - a[kExemptionAmount]));
  a[kTax] = lineSixTax(f, status, s);
  a[kTaxTotal] = Held(int64_t{a[kTax]} + a[kAdditionalTaxes]);
  a[kTaxAfterCredits] = NonNegative(Held(a[kTaxTotal] - subtracted(f, kCredits)));
}

void requiredPayment(FormRecord& f, bool separate) {
  Amount* a = f.slots.data();
  a[kSpouseSeTax] = EstimatedSeTax(a[kSpouseWages], a[kSpouseSelfEmployment]);
  a[kYourSeTax] = EstimatedSeTax(a[kYourWages], a[kYourSelfEmployment]);
  a[kSeTax] = Held(int64_t{a[kYourSeTax]} + a[kSpouseSeTax]);
  a[kTotalTax] = Held(int64_t{a[kSeTax]} + a[kTaxAfterCredits] + a[kOtherTaxes]);
  a[kEstimatedTax] = NonNegative(Held(a[kTotalTax] - subtracted(f, kEarnedIncomeCredit)));
  a[kAdjustedEstimate] = NonNegative(Held(int64_t{a[kEstimatedTax]} + a[kAdjustment]));

  a[kPercentOfEstimate] = marked(f, kFarmer)
                              ? MulDivRound(a[kAdjustedEstimate], kFarmerShare, kFarmerShareOf)
                              : PermilleOf(kShareOfEstimate, a[kAdjustedEstimate]);
  // A 1992 tax left blank is no limit: the payments come from the 1993 estimate alone.
  const Amount prior = a[kPriorYearTax];
  a[kRequiredPayment] = prior > 0 ? MinAmount(a[kPercentOfEstimate], prior) : a[kPercentOfEstimate];
  const Amount cautionFrom = separate ? kCautionFromSeparate : kCautionFrom;
  f.at(kPriorYearCaution) = a[kPercentOfEstimate] > prior && a[kAgi] > cautionFrom ? kYes : ' ';
}

// Line 17: each payment brings what is paid to the next quarter of line 16, the 1992
// overpayment applied counting as paid first.
void paymentSchedule(FormRecord& f) {
  Amount* a = f.slots.data();
  const int64_t withheld = subtracted(f, kWithholding);
  a[kBalance] = NonNegative(Held(a[kRequiredPayment] - withheld));
  ClearSlots(f, kFirstPayment, kLastPayment);
  if (a[kAdjustedEstimate] - withheld < kMinimumBalance) return;
  int64_t paid = subtracted(f, kOverpayment);
  for (int k = 1; k <= kPaymentCount; ++k) {
    const int64_t due = PermilleOf(kQuarter * k, a[kBalance]);
    const Amount payment = due > paid ? Held(due - paid) : 0;
    a[kFirstPayment + k - 1] = payment;
    paid += payment;
  }
}

}  // namespace

Amount Tax1993(Amount x, int status) {
  if (status < status::kSingle || status > status::kCount) status = status::kSingle;
  const Schedule& schedule = *kRateSchedules[status - 1];
  const int64_t cents = int64_t{NonNegative(x)} * kCents;
  const ScheduleRow* row = &schedule[0];
  for (const ScheduleRow& r : schedule) {
    if (r.lowerBound <= cents) row = &r;
  }
  const int64_t tax = MulDivRound64(row->rate, cents - row->lowerBound, 100) + row->baseTax;
  return Held((tax + kCents / 2) / kCents);
}

Amount EstimatedSeTax(Amount wages, Amount selfEmployment) {
  const int64_t w = NonNegative(wages);
  const int64_t earnings = w + MulDivRound64(kNetEarningsShare, selfEmployment, kNetEarningsOf);
  auto below = [&](int64_t base) {
    const int64_t part = (earnings < base ? earnings : base) - w;
    return static_cast<Amount>(part > 0 ? part : 0);
  };
  return PermilleOf(kSocialSecurityRate, below(kSocialSecurityBase)) +
         PermilleOf(kMedicareRate, below(kMedicareBase));
}

void ComputeEstimatedTax(FormEnv&, FormRecord& f) {
  const int status = MinAmount(MaxAmount(f.slots[kStatus], status::kSingle), status::kCount);
  const int s = status - 1;
  const bool separate = status == status::kSeparate;
  income(f, separate);
  deductionsAndTax(f, status, s);
  requiredPayment(f, separate);
  paymentSchedule(f);
}

Answer estimatedTaxHandler(FormEnv& env, FormRecord& own, Event event) {
  static constexpr FormScreenParts kParts = {.compute = &ComputeEstimatedTax};
  return FormScreenEvent(env, own, event, kParts);
}

}  // namespace corv
