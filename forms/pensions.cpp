#include "forms/pensions.h"

#include <array>

#include "forms/arithmetic.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"

namespace corv {

namespace {

using namespace pen;

// The table of line 3: the highest age of each row and its anticipated payments.
struct AgeRow {
  Amount upToAge;
  Amount payments;
};
constexpr std::array<AgeRow, 4> kAgeRows = {{{55, 300}, {60, 260}, {65, 240}, {70, 170}}};
constexpr Amount kPaymentsAbove70 = 120;

constexpr Amount kCentsPerDollar = 100;

void computeColumn(FormRecord& f, int c) {
  auto s = [&](int item) -> Amount& { return f.slots[columnSlot(c, item)]; };
  s(kAnticipated) = AnticipatedPayments(s(kAge));
  s(kPerPayment) = MulDivRound(kCentsPerDollar, s(kCost), s(kAnticipated));
  // A negative cost or count recovers nothing.
  s(kRecovered) = NonNegative(MulDivRound(s(kPerPayment), s(kPayments), kCentsPerDollar));
  s(kCostLeft) = 0;
  s(kTaxFree) = 0;
  if (f.at(kBefore1987 + c) == kYes) {
    s(kTaxFree) = s(kRecovered);
  } else {
    // The cost already recovered can leave nothing, never less, and a negative entry
    // recovers nothing.
    s(kCostLeft) = NonNegative(Diff(s(kCost), NonNegative(s(kEarlierTaxFree))));
    s(kTaxFree) = MinAmount(s(kRecovered), s(kCostLeft));
  }
  s(kTaxable) = NonNegative(Diff(s(kReceived), s(kTaxFree)));
}

}  // namespace

Amount AnticipatedPayments(Amount age) {
  if (age <= 0) return 0;
  for (const AgeRow& row : kAgeRows) {
    if (age <= row.upToAge) return row.payments;
  }
  return kPaymentsAbove70;
}

void ComputePensions(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  s[kReceivedColumns] = 0;
  s[kTaxableColumns] = 0;
  for (int c = 0; c < kColumns; ++c) {
    computeColumn(f, c);
    s[kReceivedColumns] = Sum(s[kReceivedColumns], s[columnSlot(c, kReceived)]);
    s[kTaxableColumns] = Sum(s[kTaxableColumns], s[columnSlot(c, kTaxable)]);
  }
  s[kReceivedTotal] = SumSlots(f, kReceivedColumns, kLastFurtherReceived);
  s[kTaxableTotal] = SumSlots(f, kTaxableColumns, kLastFurtherTaxable);
  env.T(tslot::kPensionsTotal) = s[kReceivedTotal];
  env.T(tslot::kPensionsTaxable) = s[kTaxableTotal];
}

Answer pensionsHandler(FormEnv& env, FormRecord& own, Event event) {
  static constexpr FormScreenParts kParts = {.compute = &ComputePensions};
  return FormScreenEvent(env, own, event, kParts);
}

}  // namespace corv
