#include "forms/invoice.h"

#include <cstdint>
#include <limits>

#include "forms/cents.h"
#include "forms/form_support.h"

namespace corv {

void ComputeInvoice(FormEnv&, FormRecord& f) {
  using namespace inv;
  // Five entries of nine digits pass what a slot holds: the total stops at its largest.
  const int64_t total = SumSlots64(f, kFee, kLastCharge);
  constexpr int64_t kLow = std::numeric_limits<Amount>::min();
  constexpr int64_t kHigh = std::numeric_limits<Amount>::max();
  f.slots[kTotal] = static_cast<Amount>(total < kLow ? kLow : total > kHigh ? kHigh : total);
}

Answer invoiceHandler(FormEnv& env, FormRecord& own, Event event) {
  static constexpr FormScreenParts kParts = {.compute = &ComputeInvoice};
  return FormScreenEvent(env, own, event, kParts);
}

}  // namespace corv
