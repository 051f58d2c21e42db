// Form 8615, the tax of a child under 14 whose investment income is more than $1,100
// (record "8615A", screens 8615, 8615B and 8615C; one instance, on the child's return).
// Step 1 finds the child's net investment income from the child's own Form 1040 amounts,
// step 2 the share of the parent's extra tax that this income causes, from the parent's
// figures the user types, and step 3 the child's tax: the larger of that share plus the
// tax on the rest at the child's rate, and the tax on all of it at the child's rate. Each
// tax on amounts holding capital gains uses the 28% maximum rate (CapitalGainTax).
//
// The tax reaches the child's Form 1040 line 38 through T[107], only while the form is
// stored or being entered; a return without it carries 0.
#pragma once

#include <array>

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

inline constexpr char kEraseForm8615Prompt[] = "ERASE ALL OF FORM 8615";
// The parent's filing status field refuses anything but 1-5.
inline constexpr char kParentStatusMessage[] = "MUST BE 1 thru 5";

// Slots and string positions (from 1) of "8615A"; line numbers as printed.
namespace f8615 {
inline constexpr int kParentStatus = 0;  // C: the parent's filing status 1-5
// The child's investment income of line 1: total income less earned income.
inline constexpr int kTotalIncome = 10;      // child's Form 1040 line 23
inline constexpr int kWages = 11;            // child's Form 1040 line 7
inline constexpr int kBusinessIncome = 12;   // Schedules C and F
inline constexpr int kEarlyWithdrawal = 13;  // child's Form 1040 line 28
inline constexpr int kOtherEarned = 14;      // typed
inline constexpr int kFirstEarned = 11, kLastEarned = 14;
inline constexpr int kEarnedTotal = 15;
inline constexpr int kInvestmentIncome = 20;  // 1
// Line 2: the standard amount, or half of it plus the directly connected itemized
// deductions (typed) when that is larger.
inline constexpr int kStandardAmount = 21;
inline constexpr int kConnectedDeductions = 22;
inline constexpr int kHalfAmount = 23;
inline constexpr int kSubtracted = 24;       // 2
inline constexpr int kNetInvestment = 26;    // 3
inline constexpr int kParentTaxable = 30;    // 6 (typed, not below 0)
inline constexpr int kOtherChildren = 31;    // 7 (typed)
inline constexpr int kChildTaxable = 50;     // 4
inline constexpr int kSmaller = 51;          // 5
inline constexpr int kParentTotal = 53;      // 8
inline constexpr int kParentTotalTax = 54;   // 9
inline constexpr int kParentTax = 55;        // 10 (typed)
inline constexpr int kParentExtraTax = 56;   // 11
inline constexpr int kChildrenTotal = 57;    // 12a
inline constexpr int kChildShare = 58;       // 12b, hundredths
inline constexpr int kChildShareTax = 59;    // 13
inline constexpr int kRest = 60;             // 14
inline constexpr int kRestTax = 61;          // 15
inline constexpr int kTentativeTax = 65;     // 16
inline constexpr int kChildRateTax = 66;     // 17
inline constexpr int kParentGainUsed = 67;   // 9: from Schedule D line 22
inline constexpr int kRestGainUsed = 68;     // 15: from Schedule D line 22
inline constexpr int kTax = 69;              // 18
inline constexpr int kParentShortTerm = 70;  // the parent's net gains in line 8 (typed)
inline constexpr int kParentLongTerm = 71;
inline constexpr int kRestShortTerm = 74;  // the child's net gains in line 14 (typed)
inline constexpr int kRestLongTerm = 75;
inline constexpr int kFirstStep2 = 50, kLastStep2 = 54;  // cleared with 56-69 before step 2
inline constexpr int kFirstStep3 = 56, kLastStep3 = 69;

inline constexpr int kParentName = 21, kParentNameWidth = 55;  // A
inline constexpr int kParentSsn = 81, kParentSsnWidth = 11;    // B

// Notify code of the parent's filing status field.
inline constexpr int kNotifyParentStatus = 1;

// Investment income up to this amount is taxed at the child's own rate (line 2), and a
// child who itemizes subtracts half of it plus the directly connected deductions instead
// when that is more.
struct Subtractions {
  Amount standard;
  Amount half;
};
// Preliminary: last year's $1,100 and $550. Final: 1992 Form 8615 line 1 ("If this amount
// is $1,200 or less, stop here") and line 2 ("If the child did not itemize deductions on
// Schedule A (Form 1040), enter $1,200. If the child ITEMIZED deductions, enter the larger
// of $1,200 or $600 plus the portion of the amount on Schedule A (Form 1040), line 26,
// that is directly connected with the production of the investment income on line 1").
inline constexpr std::array<Subtractions, kEditionCount> kSubtractions = {
    {{1100, 550}, {1200, 600}}};
}  // namespace f8615

// The screens' handler (pages 8615, 8615B and 8615C). Warnings 10 and 22 are raised
// during a complete calculation.
Answer form8615Handler(FormEnv& env, FormRecord& own, Event event);

// Form 8615's module row.
inline constexpr FormModule kForm8615Module = {
    .form = FormId::kForm8615,
    .recordCodes = {kForm8615Code},
    .screens = {{{HandlerId::kForm8615, &form8615Handler, kEraseForm8615Prompt}}},
};

// The compute alone, on f.
void ComputeForm8615(FormEnv& env, FormRecord& f);

}  // namespace corv
