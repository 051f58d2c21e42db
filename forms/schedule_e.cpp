#include "forms/schedule_e.h"

#include <cstdint>
#include <string>
#include <vector>

#include "forms/arithmetic.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"

namespace corv {

namespace {

using namespace sche;

constexpr int kNoCarrySlot = -1;

// A loss or deduction column entry typed with or without its sign.
void makeLoss(Amount& x) {
  x = Diff(0, AbsAmount(x));
}

void makeLosses(FormRecord& f, int first, int count) {
  for (int r = 0; r < count; ++r) makeLoss(f.slots[first + r]);
}

// The key of property `letter`.
std::string propertyKey(char letter) {
  std::string key = recordKeyText(kScheduleECode);
  key[5] = letter;
  return key;
}

// Part I's income and losses from the properties' results, and the schedule's total.
void sumProperties(FormEnv& env) {
  int64_t income = 0, losses = 0;
  for (int k = 0; k < kProperties; ++k) {
    Amount x = env.T(tslot::kPropertyResults + k);
    (x > 0 ? income : losses) += x;
  }
  env.T(tslot::kScheduleEPositive) = WrapAmount(income);
  env.T(tslot::kScheduleENegative) = WrapAmount(losses);
}

void propertyCompute(FormEnv& env, FormRecord& f) {
  ComputeProperty(f);
  // A selector that is not a letter has no slot of its own: nothing is carried.
  int k = PropertyIndex(f.at(kSelector));
  if (k < 0) return;
  env.T(tslot::kPropertyResults + k) = f.slots[kResult];
  sumProperties(env);
  ScheduleETotal(env, f, sche_bit::property(k));
}

void sumSchedule(FormEnv& env) {
  env.T(tslot::kScheduleETotal) =
      Sum(env.T(tslot::kScheduleEPositive), env.T(tslot::kScheduleENegative),
          env.T(tslot::kScheduleEPartnerships), env.T(tslot::kScheduleERemaining),
          env.T(tslot::kScheduleEEstates));
}

// An erased record leaves the schedule's total and the flags at once: its carry slot (a
// property's result, a part's total; none for the Part I totals) becomes 0.
void erased(FormEnv& env, int carrySlot, unsigned bits) {
  if (carrySlot != kNoCarrySlot) env.T(carrySlot) = 0;
  sumProperties(env);
  sumSchedule(env);
  Amount& flags = env.T(tslot::kScheduleEPresent);
  flags = static_cast<Amount>(static_cast<uint32_t>(flags) & ~bits);
}

void propertyErased(FormEnv& env, const FormRecord& f) {
  int k = PropertyIndex(f.at(kSelector));
  if (k >= 0) erased(env, tslot::kPropertyResults + k, sche_bit::property(k));
}

// The descriptions of line 18 typed on another property of the sheet are shown here
// without input. One typed on this property itself stays its own and enterable.
void shareDescriptions(FormEnv& env, FormRecord& own) {
  std::vector<int>& shared = env.state.scheduleEShared;
  shared.clear();
  for (const CurrentField& field : env.ctx.fields) {
    if (field.notify == kNotifyShared) SetFieldEnterable(env, field.number, true);
  }
  int k = PropertyIndex(own.at(kSelector));
  if (k < 0 || env.store == nullptr) return;
  int first = kSheetProperties * (k / kSheetProperties);
  for (int other = first; other < first + kSheetProperties && other < kProperties; ++other) {
    if (other == k) continue;
    FormRecord& g = env.records.work2;
    env.store->getRec(g, propertyKey(static_cast<char>('A' + other)));
    for (const CurrentField& field : env.ctx.fields) {
      if (field.notify != kNotifyShared) continue;
      std::string_view theirs = g.text(field.slot, field.width);
      if (isBlank(theirs) || !isBlank(own.text(field.slot, field.width))) continue;
      own.setText(field.slot, theirs, field.width);
      SetFieldEnterable(env, field.number, false);
      shared.push_back(field.number);
    }
  }
}

// Before the record is written: the shared descriptions belong to the property they were
// typed on.
void unshareDescriptions(FormEnv& env, FormRecord& own) {
  for (int n : env.state.scheduleEShared) {
    for (const CurrentField& field : env.ctx.fields) {
      if (field.number == n) own.setText(field.slot, "", field.width);
    }
  }
  env.state.scheduleEShared.clear();
}

void totalsCompute(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  s[kIncome] = env.T(tslot::kScheduleEPositive);
  s[kLosses] = env.T(tslot::kScheduleENegative);
  s[kPartITotal] = Sum(s[kIncome], s[kLosses]);
  ScheduleETotal(env, f, sche_bit::kTotals);
}

void partnershipsCompute(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  makeLosses(f, kPassiveLoss, kPartnershipRows);
  makeLosses(f, kNonpassiveLoss, kPartnershipRows);
  makeLosses(f, kSection179, kPartnershipRows);
  const int last = kPartnershipRows - 1;
  s[kPassiveLossTotal] = SumSlots(f, kPassiveLoss, kPassiveLoss + last);
  s[kPassiveIncomeTotal] = SumSlots(f, kPassiveIncome, kPassiveIncome + last);
  s[kNonpassiveLossTotal] = SumSlots(f, kNonpassiveLoss, kNonpassiveLoss + last);
  s[kSection179Total] = SumSlots(f, kSection179, kSection179 + last);
  s[kNonpassiveIncomeTotal] = SumSlots(f, kNonpassiveIncome, kNonpassiveIncome + last);
  s[kPartnershipLosses] = Sum(s[kSection179Total], s[kNonpassiveLossTotal], s[kPassiveLossTotal]);
  s[kPartnershipIncome] = Sum(s[kPassiveIncomeTotal], s[kNonpassiveIncomeTotal]);
  s[kPartnershipTotal] = Sum(s[kPartnershipLosses], s[kPartnershipIncome]);
  env.T(tslot::kScheduleEPartnerships) = s[kPartnershipTotal];
  ScheduleETotal(env, f, sche_bit::kPartnerships);
}

// Column (b) takes a partnership's P, an S corporation's S, or nothing.
Answer partnershipAccepted(FormEnv& env, const FormRecord&) {
  if (env.field == nullptr || env.entry == nullptr) return Answer::kYes;
  if (env.field->notify != kNotifyEntityCode) return Answer::kYes;
  const std::string& text = env.entry->displayText;
  char c = text.empty() ? ' ' : text[0];
  if (c != kPartnership && c != kSCorporation && c != ' ') env.ctx.errorMessage = kMustBePOrS;
  return Answer::kYes;
}

void estatesCompute(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  makeLosses(f, kEstatePassiveLoss, kEstateRows);
  makeLosses(f, kEstateLoss, kEstateRows);
  const int last = kEstateRows - 1;
  s[kEstatePassiveLossTotal] = SumSlots(f, kEstatePassiveLoss, kEstatePassiveLoss + last);
  s[kEstatePassiveIncomeTotal] = SumSlots(f, kEstatePassiveIncome, kEstatePassiveIncome + last);
  s[kEstateLossTotal] = SumSlots(f, kEstateLoss, kEstateLoss + last);
  s[kEstateOtherIncomeTotal] = SumSlots(f, kEstateOtherIncome, kEstateOtherIncome + last);
  s[kEstateLosses] = Sum(s[kEstateLossTotal], s[kEstatePassiveLossTotal]);
  s[kEstateIncome] = Sum(s[kEstateOtherIncomeTotal], s[kEstatePassiveIncomeTotal]);
  s[kEstateTotal] = Sum(s[kEstateLosses], s[kEstateIncome]);
  env.T(tslot::kScheduleEEstates) = s[kEstateTotal];
  ScheduleETotal(env, f, sche_bit::kEstates);
}

void summaryCompute(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  s[kRemicTotal] = Sum(s[kRemicTaxable], s[kRemicIncome]);
  env.T(tslot::kScheduleERemaining) = Sum(s[kRemicTotal], s[kFarmRental]);
  ScheduleETotal(env, f, sche_bit::kSummary);
  s[kScheduleTotal] = env.T(tslot::kScheduleETotal);
}

constexpr FormScreenParts kTotalsScreen = {.compute = totalsCompute};
constexpr FormScreenParts kPartnershipsScreen = {.compute = partnershipsCompute,
                                                 .accepted = partnershipAccepted};
constexpr FormScreenParts kEstatesScreen = {.compute = estatesCompute};
constexpr FormScreenParts kSummaryScreen = {.compute = summaryCompute};

}  // namespace

int PropertyIndex(char letter) {
  return letter >= 'A' && letter <= 'Z' ? letter - 'A' : -1;
}

void ComputeProperty(FormRecord& f) {
  Amount* s = f.slots.data();
  s[kExpenses] = SumSlots(f, kFirstExpense, kLastOther);
  s[kTotalExpenses] = Sum(s[kDepreciation], s[kExpenses]);
  s[kIncomeOrLoss] = Sum(Diff(s[kRents], s[kTotalExpenses]), s[kRoyalties]);
  s[kResult] = s[kIncomeOrLoss];
  s[kLossNotAllowed] = AbsAmount(s[kLossNotAllowed]);
  s[kDeductibleLoss] = 0;
  // Only a rental loss is limited; a property with royalties carries its loss whole.
  if (s[kRoyalties] == 0 && s[kIncomeOrLoss] < 0) {
    s[kDeductibleLoss] = MinAmount(Sum(s[kIncomeOrLoss], s[kLossNotAllowed]), 0);
    s[kResult] = s[kDeductibleLoss];
  }
}

void ScheduleETotal(FormEnv& env, const FormRecord& own, unsigned bits) {
  sumSchedule(env);
  SetFormFlag(env, own, env.T(tslot::kScheduleEPresent), bits);
}

Answer scheduleERentsHandler(FormEnv& env, FormRecord& own, Event event) {
  switch (event) {
    case ev::kEnter:
      env.state.instanceDescription = {kKindAndLocation, kKindWidth};
      return SelectorEvent(env, own, event, kScheduleEModule.selectorKind);
    case ev::kSelect:
      return SelectorEvent(env, own, event, kScheduleEModule.selectorKind);
    case ev::kLoaded: {
      Answer a = SelectorEvent(env, own, event, kScheduleEModule.selectorKind);
      shareDescriptions(env, own);
      return a;
    }
    case ev::kRecompute:
      propertyCompute(env, own);
      return Answer::kYes;
    case ev::kMayLeave:
      unshareDescriptions(env, own);
      return Answer::kYes;
    case ev::kErase:
      propertyErased(env, own);
      return Answer::kYes;
    default:
      return Answer::kYes;
  }
}

Answer scheduleETotalsHandler(FormEnv& env, FormRecord& own, Event event) {
  if (event == ev::kErase) erased(env, kNoCarrySlot, sche_bit::kTotals);
  return FormScreenEvent(env, own, event, kTotalsScreen);
}

Answer scheduleEPartnershipsHandler(FormEnv& env, FormRecord& own, Event event) {
  if (event == ev::kErase) erased(env, tslot::kScheduleEPartnerships, sche_bit::kPartnerships);
  return FormScreenEvent(env, own, event, kPartnershipsScreen);
}

Answer scheduleEEstatesHandler(FormEnv& env, FormRecord& own, Event event) {
  if (event == ev::kErase) erased(env, tslot::kScheduleEEstates, sche_bit::kEstates);
  return FormScreenEvent(env, own, event, kEstatesScreen);
}

Answer scheduleESummaryHandler(FormEnv& env, FormRecord& own, Event event) {
  if (event == ev::kErase) erased(env, tslot::kScheduleERemaining, sche_bit::kSummary);
  return FormScreenEvent(env, own, event, kSummaryScreen);
}

}  // namespace corv
