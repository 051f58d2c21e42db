#include "forms/schedule_c.h"

#include "forms/arithmetic.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"

namespace corv {

namespace {

using namespace schc;

constexpr Amount kMealsReductionRate = 200;  // 20%, in thousandths

bool statutory(const FormRecord& f) {
  return f.at(kStatutoryEmployee) == kYes;
}

// Adds (sign 1) or takes out (sign -1) the business's contributions to person i's slots.
void contribute(FormEnv& env, const FormRecord& f, int i, int sign) {
  auto add = [&](int carry, Amount x) {
    Amount& t = env.T(carry + i);
    t = sign > 0 ? Sum(t, x) : Diff(t, x);
  };
  add(tslot::kStatutoryEmployee, f.slots[kStatutoryCarried]);
  add(tslot::kScheduleCGross, f.slots[kGrossIncome]);
  add(tslot::kScheduleCSeGross, f.slots[kSeGross]);
  add(tslot::kScheduleCNet, f.slots[kAllowedProfit]);
  add(tslot::kScheduleCSeNet, f.slots[kSeNet]);
}

// The complete calculation's step for one business, and the second half of every compute.
void computeAndAdd(FormEnv& env, FormRecord& f) {
  int i = WhoseIndex(env, f.at(kPerson));
  ComputeScheduleC(f);
  contribute(env, f, i, 1);
}

void removePrevious(FormEnv& env, const FormRecord& f) {
  contribute(env, f, WhoseIndex(env, f.at(kPerson)), -1);
}

// The person is about to change: the business's contributions move to the new person. The statutory
// box needs no move: the computed slots already say what the old answer contributed.
Answer accepted(FormEnv& env, const FormRecord& f) {
  MovePersonContributions(env, f, kPerson, kNotifyPerson, &contribute);
  return Answer::kYes;
}

}  // namespace

void ComputeScheduleC(FormRecord& f) {
  Amount* s = f.slots.data();
  s[kCostTotal] = SumSlots(f, kFirstCost, kLastCost);
  s[kGoodsSold] = Diff(s[kCostTotal], s[kEndingInventory]);
  s[kCostOfGoods] = s[kGoodsSold];

  s[kNetReceipts] = Diff(s[kGrossReceipts], s[kReturns]);
  s[kGrossProfit] = Diff(s[kNetReceipts], s[kCostOfGoods]);
  s[kGrossIncome] = Sum(s[kGrossProfit], s[kOtherIncome]);

  s[kMealsReduction] = PermilleOf(kMealsReductionRate, s[kMeals]);
  s[kMealsAllowed] = Sum(Diff(s[kMealsUnreduced], s[kMealsReduction]), s[kMeals]);

  s[kOtherExpenses] = SumSlots(f, kFirstOther, kLastOther);
  s[kTotalExpenses] = SumSlots(f, kFirstExpense, kOtherExpenses);

  s[kTentativeProfit] = Diff(s[kGrossIncome], s[kTotalExpenses]);
  s[kNetProfit] = Diff(s[kTentativeProfit], s[kHomeOffice]);
  s[kAllowedProfit] = s[kNetProfit];

  // The at-risk rules never turn a loss into a profit.
  s[kAtRiskLoss] = AbsAmount(s[kAtRiskLoss]);
  if (s[kNetProfit] < 0) s[kAllowedProfit] = MinAmount(Sum(s[kNetProfit], s[kAtRiskLoss]), 0);

  // A statutory employee's business is no self-employment.
  s[kSeGross] = 0;
  s[kSeNet] = 0;
  s[kStatutoryCarried] = 0;
  if (statutory(f)) {
    s[kStatutoryCarried] = s[kGrossReceipts];
  } else {
    s[kSeGross] = s[kGrossIncome];
    s[kSeNet] = s[kAllowedProfit];
  }
}

Answer scheduleCHandler(FormEnv& env, FormRecord& own, Event event) {
  switch (event) {
    case ev::kEnter:
      env.state.instanceDescription = {kBusinessName, kBusinessNameWidth};
      return SelectorEvent(env, own, event, kScheduleCModule.selectorKind);
    case ev::kSelect:
    case ev::kLoaded:
      return SelectorEvent(env, own, event, kScheduleCModule.selectorKind);
    case ev::kRecompute:
      removePrevious(env, own);
      computeAndAdd(env, own);
      return Answer::kYes;
    case ev::kAccepted:
      return accepted(env, own);
    case ev::kErase:
      // The erased business leaves its person's totals now, not only at the next complete
      // calculation; the standard erase follows.
      removePrevious(env, own);
      return Answer::kYes;
    case ev::kCalcBegin:
      for (int n = tslot::kScheduleCGross; n <= tslot::kStatutoryEmployee + kSpouse; ++n) {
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
