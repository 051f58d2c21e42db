#include "forms/form3903.h"

#include <cstdint>
#include <limits>

#include "forms/arithmetic.h"
#include "forms/cents.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"

namespace corv {

namespace {

using namespace f3903;

constexpr Amount kMealsRate = 800;  // 80% of meals, in thousandths

// A line formed in 64 bits, kept within what a slot holds: a sum of large entries stays
// large instead of wrapping to a small or negative amount that would pass the limits.
Amount Bounded(int64_t x) {
  constexpr int64_t kLow = std::numeric_limits<Amount>::min();
  constexpr int64_t kHigh = std::numeric_limits<Amount>::max();
  return static_cast<Amount>(x < kLow ? kLow : x > kHigh ? kHigh : x);
}

template <typename... Amounts>
Amount BoundedSum(Amounts... a) {
  return Bounded((int64_t{0} + ... + int64_t{a}));
}

// The half limits apply only on a separate return whose answer says the spouses lived
// together and both started work in 1992; the answer means nothing on any other status.
bool halfLimits(const FormEnv& env, const FormRecord& f) {
  return env.state.filing.separate && f.at(kSpouseAlsoStarted) == kYes;
}

}  // namespace

void ComputeForm3903(FormEnv& env, FormRecord& f) {
  Amount* s = f.slots.data();
  s[kDistance] =
      NonNegative(BoundedSum(s[kMilesToNewWorkplace], -int64_t{s[kMilesToOldWorkplace]}));

  s[kMealsAllowed] = PermilleOf(kMealsRate, s[kMeals]);
  s[kMoveTotal] = BoundedSum(s[kMealsAllowed], s[kTravel]);

  s[kHuntingMealsAllowed] = PermilleOf(kMealsRate, s[kHuntingMeals]);
  s[kHuntingTotal] = Bounded(SumSlots64(f, kHousehunting, kHuntingMealsAllowed));

  const bool half = halfLimits(env, f);
  s[kHuntingLimited] = MinAmount(s[kHuntingTotal], half ? kHuntingLimitHalf : kHuntingLimit);
  s[kRealEstateTotal] = BoundedSum(s[kHuntingLimited], s[kOldHomeExpenses], s[kNewHomeExpenses]);
  s[kRealEstateLimited] =
      MinAmount(s[kRealEstateTotal], half ? kRealEstateLimitHalf : kRealEstateLimit);

  // Negative entries may lower the lines above, but never make the deduction a negative
  // amount on Schedule A.
  s[kDeduction] = NonNegative(BoundedSum(s[kHouseholdGoods], s[kMoveTotal], s[kRealEstateLimited]));
  env.T(tslot::kMovingExpenses) = s[kDeduction];
}

Answer form3903Handler(FormEnv& env, FormRecord& own, Event event) {
  if (event == ev::kErase) {
    // The erased form leaves Schedule A at once; the standard erase follows.
    env.T(tslot::kMovingExpenses) = 0;
    return Answer::kYes;
  }
  static constexpr FormScreenParts kParts = {.compute = &ComputeForm3903};
  return FormScreenEvent(env, own, event, kParts);
}

}  // namespace corv
