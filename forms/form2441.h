// Form 2441, child and dependent care expenses (record "2441A", one per return; screens
// 2441, 2441B, 2441C and the credit limit worksheet 2441D): the care providers of Part I,
// the credit of Part II at the decimal amount that falls with the adjusted gross income,
// Part III for employer-provided dependent care benefits, and the limit of the credit by
// the tentative minimum tax of Form 6251. One handler serves the four screens; every
// compute recomputes the whole form and posts the credit to T[96] (Form 1040 line 41) and
// the taxable benefits to T[102] (Form 1040 line 7).
//
// The complete calculation visits the form twice: early, so that the taxable benefits
// reach the front page, and again after Form 6251, so that the worksheet sees the current
// tax and tentative minimum tax. The first visit reads the figures the previous
// calculation left, so only the second may ask for Form 6251 (warning 8).
//
// Entered amounts are whole dollars of at most eight digits; a count below one qualifying
// person, a loss for earned income, benefits forfeited beyond those received and negative
// expenses never make a credit or an exclusion negative.
#pragma once

#include <array>

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

inline constexpr char kEraseForm2441Prompt[] = "ERASE ALL OF FORM 2441";

// Slots and string positions (from 1) of "2441A"; line numbers as printed on the 1992 form.
namespace f2441 {
// Part I, line 1: four care providers, each with its name, two address lines, its
// identifying number and the amount paid.
inline constexpr int kProviders = 4;
inline constexpr std::array<int, kProviders> kProviderName = {11, 103, 195, 287};
inline constexpr int kProviderNameWidth = 18;
inline constexpr std::array<int, kProviders> kProviderAddress = {31, 123, 215, 307};
inline constexpr std::array<int, kProviders> kProviderCity = {61, 153, 245, 337};
inline constexpr int kProviderAddressWidth = 30;
inline constexpr std::array<int, kProviders> kProviderId = {91, 183, 275, 367};
inline constexpr int kProviderIdWidth = 11;
inline constexpr std::array<int, kProviders> kProviderPaid = {10, 12, 13, 14};  // 1(d)
inline constexpr int kTotalPaid = 15;                                           // 2
inline constexpr int kNotQualifying = 16;  // entered: part of line 2 that does not qualify
inline constexpr int kQualifiedPaid = 17;  // line 2 less the part that does not qualify
// Part II, the credit.
inline constexpr int kQualifyingPersons = 1;  // 3
inline constexpr int kExpensesPaid = 52;      // 4
inline constexpr int kDollarLimit = 53;       // 5
inline constexpr int kExcludedBenefits = 68;  // 6, the same slot as line 25
inline constexpr int kLimitLeft = 40;         // 7
inline constexpr int kSmallerExpenses = 41;   // 8
// Earned income: the part posted from the taxpayer record and the user's adjustment.
inline constexpr int kYourPostedEarned = 54;
inline constexpr int kYourEarnedAdjustment = 55;
inline constexpr int kSpousePostedEarned = 56;
inline constexpr int kSpouseEarnedAdjustment = 57;
inline constexpr int kYourEarned = 42;       // 9
inline constexpr int kSpouseEarned = 43;     // 10
inline constexpr int kSmallest = 44;         // 11
inline constexpr int kAgi = 45;              // 12: Form 1040, line 32
inline constexpr int kDecimal = 46;          // 13, in hundredths
inline constexpr int kCurrentCredit = 47;    // 14
inline constexpr int kPriorExpenses = 58;    // 15: 1991 expenses paid in 1992
inline constexpr int kPriorDecimal = 59;     // 15: the decimal amount of 1991, hundredths
inline constexpr int kPriorCredit = 48;      // 15
inline constexpr int kTentativeCredit = 49;  // lines 14 + 15, before the limit
inline constexpr int kCredit = 50;           // 16
// Part III, dependent care benefits.
inline constexpr int kBenefits = 60;         // 17
inline constexpr int kForfeited = 63;        // 18
inline constexpr int kNetBenefits = 64;      // 19
inline constexpr int kBenefitExpenses = 61;  // 20
inline constexpr int kSmallerBenefits = 62;  // 21
inline constexpr int kYourEarnedIII = 65;    // 22
inline constexpr int kSpouseEarnedIII = 66;  // 23
inline constexpr int kEarnedLimit = 67;      // 24
inline constexpr int kExcluded = 68;         // 25
inline constexpr int kTaxableBenefits = 69;  // 26
// The credit limit worksheet of line 16, lines 1-14.
inline constexpr int kBusinessIncome = 6, kBusinessIncomeWidth = 3;  // "YES" or "NO "
inline constexpr int kWsTotalIncome = 20;                            // 1: Form 1040, line 23
inline constexpr int kWsForm6251Line6b = 21;                         // 2
inline constexpr int kWsForm6251Line2 = 22;                          // 3
inline constexpr int kWsSum = 31;                                    // 4
inline constexpr int kWsThreshold = 32;                              // 5
inline constexpr int kWsExemption = 23;                              // 6
inline constexpr int kWsAboveExemption = 24;                         // 7
inline constexpr int kWsTax = 25;                                    // 8: Form 1040, line 40
inline constexpr int kWsMinimumRate = 26;                            // 9: 24% of line 7
inline constexpr int kWsTaxLeft = 27;                                // 10
inline constexpr int kWsLimitTax = 28;                               // 11: Form 1040, line 40
inline constexpr int kWsMinimumTax = 29;                             // 12: Form 6251, line 18
inline constexpr int kWsCreditLimit = 30;                            // 13
inline constexpr int kWsReduction = 39;                              // 14
inline constexpr int kWsFirstTested = 23, kWsLastTested = 30;        // lines 6-13

// The dollar limits of line 5 and of line 25.
inline constexpr Amount kOnePersonLimit = 2400, kTwoPersonsLimit = 4800;
inline constexpr Amount kExclusionLimit = 5000, kExclusionLimitSeparate = 2500;
// The 1991 decimal amounts of line 15 ran from .20 to .30.
inline constexpr Amount kLowestPriorDecimal = 20, kHighestPriorDecimal = 30;

// The notify code of the 1991 decimal amount's field.
inline constexpr int kNotifyPriorDecimal = 1;
}  // namespace f2441

// The message of a 1991 decimal amount that is not blank and not from .20 to .30.
inline constexpr char kBadPriorDecimal[] = "DECIMAL AMOUNT MUST BE FROM .20 TO .30";

// The screens' handler (pages 2441, 2441B, 2441C and 2441D). Warning 8 is raised during a
// complete calculation, once the back page has been computed.
Answer form2441Handler(FormEnv& env, FormRecord& own, Event event);

// Form 2441's module row.
inline constexpr FormModule kForm2441Module = {
    .form = FormId::kForm2441,
    .recordCodes = {kForm2441Code},
    .screens = {{{HandlerId::kForm2441, &form2441Handler, kEraseForm2441Prompt}}},
};

// The decimal amount of line 13, in hundredths, for the adjusted gross income agi: .30 up
// to 10,000, one hundredth less for each 2,000 or part of 2,000 above, .20 above 28,000;
// 0 when agi is 0 or less.
Amount CareCreditPercent(Amount agi);

// The compute alone, on f: every computed line, T[96], T[102] and taxpayer position 427.
void ComputeForm2441(FormEnv& env, FormRecord& f);

}  // namespace corv
