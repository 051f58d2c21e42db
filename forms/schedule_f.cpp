#include "forms/schedule_f.h"

#include "forms/arithmetic.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"

namespace corv {

namespace {

using namespace schf;

bool accrual(const FormRecord& f) {
  return f.at(kAccrual) == kYes;
}

// Adds (sign 1) or takes out (sign -1) the farm's contributions to person i's slots.
void contribute(FormEnv& env, const FormRecord& f, int i, int sign) {
  auto add = [&](int carry, Amount x) {
    Amount& t = env.T(carry + i);
    t = sign > 0 ? Sum(t, x) : Diff(t, x);
  };
  add(tslot::kScheduleFGross, f.slots[kGrossIncome]);
  add(tslot::kScheduleFNet, f.slots[kAllowedProfit]);
}

// The complete calculation's step for one farm, and the second half of every compute.
void computeAndAdd(FormEnv& env, FormRecord& f) {
  int i = WhoseIndex(env, f.at(kPerson));
  ComputeScheduleF(f);
  contribute(env, f, i, 1);
}

void removePrevious(FormEnv& env, const FormRecord& f) {
  contribute(env, f, WhoseIndex(env, f.at(kPerson)), -1);
}

// The person is about to change: the farm's contributions move to the new person.
Answer accepted(FormEnv& env, const FormRecord& f) {
  MovePersonContributions(env, f, kPerson, kNotifyPerson, &contribute);
  return Answer::kYes;
}

}  // namespace

void ComputeScheduleF(FormRecord& f) {
  Amount* s = f.slots.data();
  s[kResaleProfit] = Diff(s[kResaleSales], s[kResaleCost]);
  s[kCashIncome] = SumSlots(f, kFirstCashIncome, kLastCashIncome);
  s[kGrossIncome] = s[kCashIncome];

  // Part III is computed whatever the method; only the accrual method takes its line 51.
  s[kAccrualIncome] = SumSlots(f, kFirstAccrualIncome, kLastAccrualIncome);
  s[kInventoryAvailable] = Sum(s[kBeginningInventory], s[kPurchases]);
  s[kCostSold] = Diff(s[kInventoryAvailable], s[kEndingInventory]);
  s[kAccrualGross] = Diff(s[kAccrualIncome], s[kCostSold]);
  if (accrual(f)) s[kGrossIncome] = s[kAccrualGross];

  s[kTotalExpenses] = Sum(SumSlots(f, kFirstExpense, kLastExpense), s[kLastOther]);
  s[kNetProfit] = Diff(s[kGrossIncome], s[kTotalExpenses]);
  s[kAllowedProfit] = s[kNetProfit];

  // The at-risk rules never turn a loss into a profit.
  s[kAtRiskLoss] = AbsAmount(s[kAtRiskLoss]);
  if (s[kNetProfit] < 0) s[kAllowedProfit] = MinAmount(Sum(s[kNetProfit], s[kAtRiskLoss]), 0);
}

Answer scheduleFHandler(FormEnv& env, FormRecord& own, Event event) {
  switch (event) {
    case ev::kEnter:
      env.state.instanceDescription = {kFarmName, kFarmNameWidth};
      return SelectorEvent(env, own, event, kScheduleFModule.selectorKind);
    case ev::kSelect:
    case ev::kLoaded:
      return SelectorEvent(env, own, event, kScheduleFModule.selectorKind);
    case ev::kRecompute:
      removePrevious(env, own);
      computeAndAdd(env, own);
      return Answer::kYes;
    case ev::kAccepted:
      return accepted(env, own);
    case ev::kErase:
      // The erased farm leaves its person's totals now, not only at the next complete
      // calculation; the standard erase follows.
      removePrevious(env, own);
      return Answer::kYes;
    case ev::kCalcBegin:
      for (int n = tslot::kScheduleFGross; n <= tslot::kScheduleFNet + kSpouse; ++n) {
        env.T(n) = 0;
      }
      return Answer::kYes;
    case ev::kCalcInstance:
      computeAndAdd(env, own);
      return Answer::kYes;
    default:
      return Answer::kYes;
  }
}

}  // namespace corv
