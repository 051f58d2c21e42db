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
  auto add = [&](int carry, Amount x) { AddToCarry(env, carry, i, sign, x); };
  add(tslot::kScheduleFGross, f.slots[kGrossIncome]);
  add(tslot::kScheduleFNet, f.slots[kAllowedProfit]);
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
  static constexpr PersonCarryParts kParts = {
      .description = {kFarmName, kFarmNameWidth},
      .selectorKind = kScheduleFModule.selectorKind,
      .personPos = kPerson,
      .personNotify = kNotifyPerson,
      .compute = &ComputeScheduleF,
      .contribute = &contribute,
      .firstCarry = tslot::kScheduleFGross,
      .lastCarry = tslot::kScheduleFNet + kSpouse,
  };
  return PersonCarryEvent(env, own, event, kParts);
}

}  // namespace corv
