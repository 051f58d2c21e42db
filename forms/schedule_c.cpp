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
// The statutory box needs no move of its own when it changes: kStatutoryCarried says what
// the old answer contributed.
void contribute(FormEnv& env, const FormRecord& f, int i, int sign) {
  auto add = [&](int carry, Amount x) { AddToCarry(env, carry, i, sign, x); };
  add(tslot::kStatutoryEmployee, f.slots[kStatutoryCarried]);
  add(tslot::kScheduleCGross, f.slots[kGrossIncome]);
  add(tslot::kScheduleCSeGross, f.slots[kSeGross]);
  add(tslot::kScheduleCNet, f.slots[kAllowedProfit]);
  add(tslot::kScheduleCSeNet, f.slots[kSeNet]);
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
  static constexpr PersonCarryParts kParts = {
      .description = {kBusinessName, kBusinessNameWidth},
      .selectorKind = kScheduleCModule.selectorKind,
      .personPos = kPerson,
      .personNotify = kNotifyPerson,
      .compute = &ComputeScheduleC,
      .contribute = &contribute,
      .firstCarry = tslot::kScheduleCGross,
      .lastCarry = tslot::kStatutoryEmployee + kSpouse,
  };
  return PersonCarryEvent(env, own, event, kParts);
}

}  // namespace corv
