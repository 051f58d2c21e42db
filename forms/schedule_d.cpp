#include "forms/schedule_d.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "forms/arithmetic.h"
#include "forms/form_support.h"
#include "forms/tax_table.h"
#include "forms/taxpayer_record.h"

namespace corv {

namespace {

using namespace schd;

// By status index.
constexpr std::array<Amount, status::kCount> kLossLimit = {-3000, -3000, -1500, -3000, -3000};
constexpr std::array<Amount, status::kCount> kPartIVThresholds = {51900, 86500, 43250, 74150,
                                                                  86500};
constexpr std::array<Amount, status::kCount> kLine24Amounts = {21450, 35800, 17900, 28750, 35800};
constexpr Amount kMaxCapitalGainsRate = 280;  // 28%, in thousandths

constexpr int kShortTerm = 0;
constexpr int kLongTerm = 1;

// A carried value reaches a page whose record is not stored yet: the calculation's PutRec
// must store it.
void markToStore(FormRecord& f) {
  if (!f.exists) f.modified = true;
}

// A loss-column entry typed with or without its sign.
void makeLoss(Amount& x) {
  x = Diff(0, AbsAmount(x));
}

// Splits sales price minus basis into the loss or the gain column; adds it to losses or
// gains.
void splitRow(Amount* s, int price, int basis, int loss, int gain, int64_t& losses,
              int64_t& gains) {
  Amount d = Diff(s[price], s[basis]);
  s[loss] = d < 0 ? d : 0;
  s[gain] = d < 0 ? 0 : d;
  (d < 0 ? losses : gains) += d;
}

void shortTermCompute(FormEnv& env, FormRecord& f) {
  SumTransactions(env, f, kShortTerm);
  SetFormFlag(env, f, env.T(tslot::kFormsPresent), present::kScheduleDShortTerm);
  env.T(tslot::kShortTermNet) = f.slots[kNet];
}

void longTermCompute(FormEnv& env, FormRecord& f) {
  Amount distributions = env.T(tslot::kCapitalGainDistributions);
  f.slots[kDistributions] = distributions;
  // A short-term page makes Schedule D filed, and the distributions then belong on it.
  if (distributions != 0 && hasBits(env.T(tslot::kFormsPresent), present::kScheduleDShortTerm)) {
    markToStore(f);
  }
  SumTransactions(env, f, kLongTerm);
  if (!f.exists && !f.modified && f.slots[kDistributions] != 0) {
    f.slots[kDistributions] = 0;
    SumTransactions(env, f, kLongTerm);
  }
  env.T(tslot::kLongTermNet) = f.slots[kNet];
  SetFormFlag(env, f, env.T(tslot::kFormsPresent), present::kScheduleDLongTerm);
}

// Part IV: the tax with the 28% maximum rate, when taxable income passes the threshold.
void partIV(FormEnv& env, FormRecord& f, int si) {
  Amount* s = f.slots.data();
  ClearSlots(f, kTaxableIncome, kPartIVTax);
  s[kPartIVThreshold] = kPartIVThresholds[si];
  env.T(tslot::kScheduleDTax) = 0;
  Amount taxable = env.T(tslot::kLine35LessLine36);
  if (env.T(tslot::kLongTermNet) <= 0 || s[kNetGainOrLoss] <= 0) return;
  if (taxable <= kPartIVThresholds[si]) return;
  s[kTaxableIncome] = taxable;
  s[kNetCapitalGain] = MinAmount(env.T(tslot::kLongTermNet), s[kNetGainOrLoss]);
  s[kOrdinaryIncome] = Diff(s[kTaxableIncome], s[kNetCapitalGain]);
  s[kLine24Amount] = kLine24Amounts[si];
  s[kGreaterOf] = MaxAmount(s[kOrdinaryIncome], s[kLine24Amount]);
  s[kMaxRateIncome] = Diff(s[kTaxableIncome], s[kGreaterOf]);
  s[kTaxOnGreater] = TaxFromTable(s[kGreaterOf], env.T(tslot::kFilingStatus));
  s[kTaxAtMaxRate] = PermilleOf(kMaxCapitalGainsRate, s[kMaxRateIncome]);
  s[kPartIVTax] = Sum(s[kTaxOnGreater], s[kTaxAtMaxRate]);
  env.T(tslot::kScheduleDTax) = s[kPartIVTax];
}

// Part V: the capital loss carryovers to 1993.
void partV(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  ClearSlots(f, kCarryLimitFirst, kCarryLimitLast);
  bool lossLimited = s[kNetGainOrLoss] < s[kAllowedLoss] && s[kAllowedLoss] < 0;
  if (!lossLimited && env.T(tslot::kLine35LessLine36) > 0) return;
  Amount shortNet = env.T(tslot::kShortTermNet);
  Amount longNet = env.T(tslot::kLongTermNet);
  s[kCarryLine30] = env.T(tslot::kLine35);
  s[kCarryLine31] = NonNegative(Diff(0, s[kAllowedLoss]));
  s[kCarryLine32] = NonNegative(Sum(s[kCarryLine30], s[kCarryLine31]));
  s[kCarryLine33] = MinAmount(s[kCarryLine31], s[kCarryLine32]);
  if (shortNet < 0 && s[kAllowedLoss] < 0) {
    s[kShortLoss] = Diff(0, shortNet);
    s[kShortLongGain] = NonNegative(longNet);
    s[kShortLimit] = s[kCarryLine33];
    s[kShortSum] = Sum(s[kShortLongGain], s[kShortLimit]);
    s[kShortCarryover] = NonNegative(Diff(s[kShortLoss], s[kShortSum]));
  }
  if (longNet < 0 && s[kAllowedLoss] < 0) {
    s[kLongLoss] = Diff(0, longNet);
    s[kLongShortGain] = NonNegative(shortNet);
    s[kLongLimit] = s[kCarryLine33];
    s[kLongShortLoss] = s[kShortLoss];
    s[kLongRemaining] = NonNegative(Diff(s[kLongLimit], s[kLongShortLoss]));
    s[kLongSum] = Sum(s[kLongShortGain], s[kLongRemaining]);
    s[kLongCarryover] = NonNegative(Diff(s[kLongLoss], s[kLongSum]));
  }
}

void summaryCompute(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  int si = env.state.filing.index;
  s[kNetGainOrLoss] = Sum(env.T(tslot::kLongTermNet), env.T(tslot::kShortTermNet));
  s[kAllowedLoss] = s[kNetGainOrLoss] < 0 ? MaxAmount(s[kNetGainOrLoss], kLossLimit[si]) : 0;
  env.T(tslot::kCapitalGain) = s[kNetGainOrLoss] >= 0 ? s[kNetGainOrLoss] : s[kAllowedLoss];
  partIV(env, f, si);
  partV(env, f);
  s[kBarterTotal] = SumSlots(f, kBarterFirst, kBarterLast);
  if (hasBits(env.T(tslot::kFormsPresent),
              present::kScheduleDShortTerm | present::kScheduleDLongTerm)) {
    markToStore(f);
  }
  SetFormFlag(env, f, env.T(tslot::kFormsPresent), present::kScheduleDSummary);
}

constexpr FormScreenParts kShortTermScreen = {.compute = &shortTermCompute};
constexpr FormScreenParts kLongTermScreen = {.compute = &longTermCompute};
constexpr FormScreenParts kSummaryScreen = {.compute = &summaryCompute};

}  // namespace

Amount CapitalGainTax(Amount income, int status, Amount shortTermNet, Amount longTermNet,
                      Amount& gainUsed) {
  gainUsed = 0;
  if (status < status::kSingle || status > status::kCount) return 0;
  const int si = status - 1;
  const int64_t net = int64_t{shortTermNet} + longTermNet;
  if (longTermNet <= 0 || net <= 0 || income <= kPartIVThresholds[si]) {
    return TaxFromTable(income, status);
  }
  gainUsed = static_cast<Amount>(std::min<int64_t>(longTermNet, net));
  // income is above the threshold and the gain positive: the difference fits.
  const Amount greater = MaxAmount(income - gainUsed, kLine24Amounts[si]);
  return Sum(TaxFromTable(greater, status), PermilleOf(kMaxCapitalGainsRate, income - greater));
}

void SumTransactions(FormEnv& env, FormRecord& f, int kind) {
  Amount* s = f.slots.data();
  s[kTotalSales] = 0;
  s[kForm2119Gain] = env.T(tslot::kForm2119ShortTerm + kind);
  if (s[kForm2119Gain] != 0) markToStore(f);
  makeLoss(s[kPartnershipLoss]);
  makeLoss(s[kExchangeLoss]);
  makeLoss(s[kCarryover]);
  int64_t losses = 0, gains = 0;
  for (int k = 0; k < kRows; ++k) {
    splitRow(s, kSalesPrice + k, kBasis + k, kLoss + k, kGain + k, losses, gains);
    s[kTotalSales] = Sum(s[kTotalSales], s[kSalesPrice + k]);
  }
  s[kTotalSales] = Sum(s[kTotalSales], s[kSchedD1Sales]);
  makeLoss(s[kSchedD1Loss]);
  losses += s[kSchedD1Loss];
  gains += s[kSchedD1Gain];
  for (int k = 0; k < kOtherRows; ++k) {
    splitRow(s, kOtherSalesPrice + k, kOtherBasis + k, kOtherLoss + k, kOtherGain + k, losses,
             gains);
  }
  s[kTotalLosses] = Sum(losses, s[kCarryover], s[kPartnershipLoss], s[kExchangeLoss]);
  s[kTotalGains] = Sum(gains, s[kInstallmentGain], s[kPartnershipGain], s[kDistributions],
                       s[kExchangeGain], s[kForm4797Gain], s[kForm2119Gain]);
  s[kNet] = Sum(s[kTotalLosses], s[kTotalGains]);
}

Answer scheduleDShortTermHandler(FormEnv& env, FormRecord& own, Event event) {
  return FormScreenEvent(env, own, event, kShortTermScreen);
}

Answer scheduleDLongTermHandler(FormEnv& env, FormRecord& own, Event event) {
  return FormScreenEvent(env, own, event, kLongTermScreen);
}

Answer scheduleDSummaryHandler(FormEnv& env, FormRecord& own, Event event) {
  return FormScreenEvent(env, own, event, kSummaryScreen);
}

}  // namespace corv
