// The 1992 tax on an amount, the exemption amount and the standard deduction.
//
// TaxFromTable follows the tax table where it covers the income: the tax of a table
// bracket is the rate schedule's tax on the bracket's midpoint ($25 brackets below
// $3,000, $50 brackets below $100,000), and from $100,000 the schedule applies to the
// exact amount. Intermediates are held in cents in 64 bits, so incomes of any 32-bit
// amount are taxed correctly. A filing status outside 1-5 is taxed as single.
#pragma once

#include <array>

#include "forms/form_env.h"

namespace corv {

// Per filing status index: single, joint, separate, head of household, widow(er).
inline constexpr std::array<Amount, 5> kBasicStandardDeduction = {3600, 6000, 3000, 5250, 6000};
inline constexpr std::array<Amount, 5> kAdditionalStandardDeduction = {900, 700, 700, 900, 700};
inline constexpr std::array<Amount, 5> kPhaseOutThreshold = {105250, 157900, 78950, 131550, 157900};
inline constexpr Amount kExemptionPerPerson = 2300;
inline constexpr Amount kPhaseOutStep = 2500;
inline constexpr Amount kPhaseOutStepSeparate = 1250;
inline constexpr Amount kPhaseOutPercentPerStep = 2;
// A dependent's minimum standard deduction by edition: preliminary 550 (last year's);
// final 600 (1992 Form 1040 instructions, line 34, Standard Deduction Worksheet for
// Dependents, line 2: "Minimum standard deduction ... $600").
inline constexpr std::array<Amount, kEditionCount> kDependentMinimumDeductions = {550, 600};
inline constexpr Amount kDependentMinimumDeduction = kDependentMinimumDeductions[0];

// The table's upper end: from here the schedules apply to the exact amount.
inline constexpr Amount kTaxTableLimit = 100000;

// Tax in whole dollars on taxable income x for filing status 1-5.
Amount TaxFromTable(Amount x, int status);

// The line 36 exemption amount for the number of exemptions and the adjusted gross
// income, phased out by 2% for each started step above the status's threshold.
Amount ExemptionAmount(Amount exemptions, Amount agi, const FilingStatus& filing);
// The same from T[30] and T[36] and the return's filing status.
Amount ExemptionAmount(FormEnv& env);

// The standard deduction (line 34's alternative).
struct StandardDeductionCase {
  int statusIndex = 0;
  int boxes = 0;               // line 33a boxes marked
  bool noStandard = false;     // 33c: separate return with itemizing spouse, dual-status
  bool dependent = false;      // 33b
  Amount dependentEarned = 0;  // a dependent's earned income, with the amount added
  Edition edition = Edition::kPreliminary;
};
Amount StandardDeduction(const StandardDeductionCase& c);

// The end of the return: an overpayment split into refund and the part applied to 1993
// estimated tax, or the amount owed.
struct Balance {
  Amount overpaid = 0;  // line 61
  Amount refund = 0;    // line 62
  Amount applied = 0;   // line 63
  Amount owed = 0;      // line 64
};
// totalTax line 53, payments line 60, penalty line 65, wantApplied the amount of the
// overpayment to apply (its sign ignored).
Balance SplitBalance(Amount totalTax, Amount payments, Amount penalty, Amount wantApplied);

}  // namespace corv
