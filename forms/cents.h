// Amounts held in cents (the W-2 and other-income worksheets): totals formed and turned
// into dollars in 64 bits, so that the sum of several large entries never wraps before it
// reaches whole dollars.
#pragma once

#include <cstdint>

#include "forms/arithmetic.h"
#include "model/form_record.h"

namespace corv {

// Cents to dollars, halves away from zero, for a total wider than a slot: 98 -> 1.
inline Amount DollarsFromCents64(int64_t cents) {
  return WrapAmount(cents >= 0 ? (cents + 50) / 100 : (cents - 50) / 100);
}

// The sum of slots i to j of r, inclusive, in 64 bits. REQUIRES: 0 <= i, j < r.slotCount().
inline int64_t SumSlots64(const FormRecord& r, int i, int j) {
  int64_t sum = 0;
  for (int k = i; k <= j; ++k) sum += r.slots[k];
  return sum;
}

}  // namespace corv
