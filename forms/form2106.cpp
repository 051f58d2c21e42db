#include "forms/form2106.h"

#include <algorithm>
#include <cstdint>

#include "forms/arithmetic.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"

namespace corv {

namespace {

using namespace f2106;

// A percentage in hundredths applied to x; a typed percentage outside 0-100.00% counts
// as its nearest end, so the product never grows past x.
Amount percentOf(Amount percent, Amount x) {
  return MulDivRound(std::clamp(percent, Amount{0}, kFullUse), x, kFullUse);
}

// The slots of vehicle v (0 or 1) of f: vehicle 2's slot is kVehicleStep past vehicle 1's.
struct Vehicle {
  FormRecord& f;
  int v;
  Amount& operator[](int n) { return f.slots[n + v * kVehicleStep]; }
  bool actualExpenses() const { return f.at(kActualExpenses + v) == kYes; }
};

// Section A's computed lines.
void computeMileage(Vehicle& car) {
  car[kBusinessPercent] = BusinessUsePercent(car[kBusinessMiles], car[kTotalMiles]);
  car[kOtherMiles] = Diff(Diff(car[kTotalMiles], car[kCommutingMiles]), car[kBusinessMiles]);
}

// Sections C and D: the business part of the actual expenses and the depreciation limited
// by the table amount. Without business use the business basis is 0 even after a section
// 179 deduction, never that deduction taken back.
void computeActualExpenses(Vehicle& car) {
  Amount percent = car[kBusinessPercent];
  car[kBusinessBasis] = NonNegative(Diff(percentOf(percent, car[kBasis]), car[kSection179]));
  car[kDepreciation] = percentOf(car[kDepreciationPercent], car[kBusinessBasis]);
  car[kDepreciationTotal] = Sum(car[kDepreciation], car[kSection179]);
  car[kLimitShare] = percentOf(percent, car[kLimit]);
  car[kDepreciationAllowed] = NonNegative(MinAmount(car[kDepreciationTotal], car[kLimitShare]));
  car[kRentalsNet] = Diff(car[kRentals], car[kInclusion]);
  car[kActualTotal] = Sum(car[kEmployerVehicle], car[kOperating], car[kRentalsNet]);
  car[kBusinessShare] = percentOf(percent, car[kActualTotal]);
  car[kDepreciationCarried] = car[kDepreciationAllowed];
  car[kActualExpense] = Sum(car[kBusinessShare], car[kDepreciationCarried]);
}

// Section B for a vehicle on the standard mileage rate: its actual-expense lines are
// cleared, the lines typed for them are kept. Negative business miles earn nothing.
void computeStandardMileage(FormRecord& f, Vehicle& car) {
  Amount allowance = PermilleOf(kMileageRate, NonNegative(car[kBusinessMiles]));
  f.slots[kStandardMileage] = Sum(f.slots[kStandardMileage], allowance);
  for (int n :
       {kRentalsNet, kActualTotal, kBusinessShare, kDepreciationCarried, kActualExpense,
        kBusinessBasis, kDepreciation, kDepreciationTotal, kLimitShare, kDepreciationAllowed}) {
    car[n] = 0;
  }
}

// Part I, steps 1 to 3.
void computeExpenses(FormRecord& f) {
  Amount* s = f.slots.data();
  s[kVehicleExpense] =
      Sum(s[kActualExpense], s[kStandardMileage], s[kActualExpense + kVehicleStep]);
  s[kOtherTotal] = SumSlots(f, kVehicleExpense, kOtherExpense);
  s[kMealsTotal] = s[kMeals];
  s[kOtherNet] = Diff(s[kOtherTotal], s[kOtherReimbursed]);
  s[kExcessReimbursed] = NonNegative(Diff(0, s[kOtherNet]));
  s[kOtherAllowed] = NonNegative(s[kOtherNet]);
  s[kMealsNet] = NonNegative(Diff(s[kMealsTotal], s[kMealsReimbursed]));
  s[kMealsReduction] = PermilleOf(kMealsReductionRate, s[kMealsNet]);
  s[kMealsAllowed] = Diff(s[kMealsNet], s[kMealsReduction]);
  s[kTotal] = Sum(s[kMealsAllowed], s[kOtherAllowed]);
}

}  // namespace

Amount BusinessUsePercent(Amount businessMiles, Amount totalMiles) {
  int64_t exact = MulDivRound64(kFullUse, businessMiles, totalMiles);
  return static_cast<Amount>(std::clamp<int64_t>(exact, 0, kFullUse));
}

void ComputeForm2106(FormEnv& env, FormRecord& f) {
  int s = WhoseIndex(env, f.at(kSelector));
  f.slots[kStandardMileage] = 0;
  for (int v = 0; v < kVehicleCount; ++v) {
    Vehicle car{f, v};
    computeMileage(car);
    if (car.actualExpenses()) {
      computeActualExpenses(car);
    } else {
      computeStandardMileage(f, car);
    }
  }
  computeExpenses(f);

  env.T(tslot::kExcessReimbursements + s) = f.slots[kExcessReimbursed];
  env.T(tslot::kPerformingArtists + s) = 0;
  env.T(tslot::kEmployeeExpenses + s) = 0;
  env.T(tslot::kNotSubjectToFloor + s) = 0;
  int to = f.at(kPerformingArtist) == kYes ? tslot::kPerformingArtists
           : f.at(kHandicapped) == kYes    ? tslot::kNotSubjectToFloor
                                           : tslot::kEmployeeExpenses;
  env.T(to + s) = f.slots[kTotal];
}

Answer form2106Handler(FormEnv& env, FormRecord& own, Event event) {
  static constexpr FormScreenParts kParts = {.compute = &ComputeForm2106,
                                             .selectorKind = kForm2106Module.selectorKind};
  return FormScreenEvent(env, own, event, kParts);
}

}  // namespace corv
