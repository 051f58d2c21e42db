// The pensions and annuities worksheet (record "W040", screens WP and WP2): the taxable
// part of up to three annuities by the simplified general rule, and further pension
// amounts entered as they are. The totals go to Form 1040 lines 17a and 17b through
// T[110] and T[111].
//
// Each annuity recovers its cost in equal parts over the payments anticipated for the
// annuitant's age at the starting date. An annuity started after 1986 recovers no more
// than its cost left after the earlier years; one started before 1987 keeps recovering
// without that limit. Nothing recovered is ever more than was received, so no taxable
// amount falls below 0 or above the pension.
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

// Slots and string positions (from 1) of "W040"; line numbers as on the worksheet.
namespace pen {
inline constexpr int kColumns = 3;
inline constexpr int kColumnStep = 20;  // column c's slots begin at slot 20c
// A column's slots, from the column's first slot.
inline constexpr int kReceived = 0;        // 1  total pension received this year
inline constexpr int kCost = 1;            // 2  cost plus death benefit exclusion
inline constexpr int kAge = 2;             //    age at the annuity starting date
inline constexpr int kAnticipated = 3;     // 3  anticipated payments for that age
inline constexpr int kPerPayment = 4;      // 4  line 2 / line 3, in cents
inline constexpr int kPayments = 5;        //    payments made this year
inline constexpr int kRecovered = 6;       // 5  line 4 x payments
inline constexpr int kEarlierTaxFree = 7;  // 6  recovered tax free after 1986
inline constexpr int kCostLeft = 8;        // 7  line 2 - line 6
inline constexpr int kTaxFree = 9;         // 8
inline constexpr int kTaxable = 10;        // 9
// The slot of item within column c.
constexpr int columnSlot(int c, int item) {
  return c * kColumnStep + item;
}

inline constexpr int kReceivedColumns = 60;  // line 1 of the columns
inline constexpr int kFirstFurtherReceived = 61, kLastFurtherReceived = 62;
inline constexpr int kReceivedTotal = 69;   // 17a
inline constexpr int kTaxableColumns = 70;  // line 9 of the columns
inline constexpr int kFirstFurtherTaxable = 71, kLastFurtherTaxable = 72;
inline constexpr int kTaxableTotal = 79;  // 17b

// Column c's annuity started before 1987 (Y/N) at position kBefore1987 + c.
inline constexpr int kBefore1987 = 1;
// Column c's payer at kPayer + c * kPayerWidth.
inline constexpr int kPayer = 11, kPayerWidth = 10;
// The further amounts' descriptions: received (slots 61, 62), taxable (71, 72).
inline constexpr int kFurtherReceivedText = 41, kFurtherTaxableText = 101;
inline constexpr int kFurtherTextWidth = 30;
}  // namespace pen

// Line 3: the payments anticipated for an age at the annuity starting date; 0 when no age
// is entered.
Amount AnticipatedPayments(Amount age);

// Computes the worksheet on f and posts T[110] and T[111].
void ComputePensions(FormEnv& env, FormRecord& f);

// The screens' handler (WP and WP2).
Answer pensionsHandler(FormEnv& env, FormRecord& own, Event event);

// The pensions worksheet's module row.
inline constexpr FormModule kPensionsModule = {
    .form = FormId::kPensions,
    .recordCodes = {kPensionsCode},
    .screens = {{{HandlerId::kPensions, &pensionsHandler}}},
};

}  // namespace corv
