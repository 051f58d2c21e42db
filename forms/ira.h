// The IRA deduction worksheets (record "W060", screens WI, WI1, WI2 and WI2N): each
// person's contributions for 1992 limited to 2,000 and to the compensation, the
// deduction for Form 1040 lines 24a and 24b (T[114], T[115]) and the nondeductible rest
// for Form 8606 (T[116], T[117]).
//
// The worksheet that applies is the case (slot 0, and taxpayer position 423 as a digit):
// 1, the full deduction of worksheet 1, when nobody was covered by a retirement plan or
// the modified adjusted gross income is at most the lower threshold of the filing status;
// 0, no deduction, at or above the upper threshold; 2, the reduced deduction of worksheet
// 2 in between, where 20% of what is left below the upper threshold, raised to the next
// $10, and never less than $200, is the limit. A joint return whose spouse had no
// compensation works a spousal IRA (22.5% and a combined limit of 2,250) in the
// taxpayer's column instead of a second column.
//
// The modified adjusted gross income is total income less the adjustments other than the
// IRA deductions, so the IRA worksheet follows the first pass of the social security
// worksheet in the complete calculation (forms/social_security.h).
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

// Slots and string positions (from 1) of "W060"; line numbers as on the worksheets. The
// spouse's column is the taxpayer's slot plus kSpouseColumn.
namespace ira {
inline constexpr int kSpouseColumn = 30;

inline constexpr int kActiveParticipant = 1;  // either person covered by a retirement plan
inline constexpr int kSpousalIra = 2;         // the spouse had no compensation (Y/N)
inline constexpr int kLivedApart = 3;         // separate return, apart all year (Y/N)

inline constexpr int kCase = 0;
inline constexpr int kNoDeduction = 0, kFullDeduction = 1, kReducedDeduction = 2;

// The main worksheet (screen WI), taxpayer's column.
inline constexpr int kPaidIn1992 = 11;           // 1a
inline constexpr int kPaidIn1993 = 1;            // 1b
inline constexpr int kContributions = 2;         // 1c
inline constexpr int kEarnedIncome = 3;          // 2a
inline constexpr int kTreatedAsEarned = 4;       // 2b (alimony)
inline constexpr int kCompensation = 5;          // 2c
inline constexpr int kMaximumContribution = 10;  // 3
inline constexpr int kMaximumDeductible = 6;     // 4
inline constexpr int kNotDeducted = 7;           // 5
inline constexpr int kDeductible = 8;            // 6, to Form 1040 line 24a or 24b
inline constexpr int kNondeductible = 9;         // 7, to Form 8606

// Worksheet 1 (screen WI1), taxpayer's column.
inline constexpr int kW1Contributions = 12;  // 1
inline constexpr int kW1Compensation = 13;   // 2
inline constexpr int kW1Smaller = 14;        // 3a
inline constexpr int kW1Deduction = 15;      // 3b
// Worksheet 1, the spousal IRA.
inline constexpr int kW1SpousalLimit = 62;         // 4
inline constexpr int kW1YourShare = 63;            // 5
inline constexpr int kW1SpousalLeft = 64;          // 6
inline constexpr int kW1SpouseContributions = 65;  // 7
inline constexpr int kW1SpouseSmaller = 66;        // 8a
inline constexpr int kW1SpouseDeduction = 67;      // 8b

inline constexpr int kModifiedAgi = 60;

// Worksheet 2 (screen WI2), taxpayer's column.
inline constexpr int kW2Threshold = 17;      // 1
inline constexpr int kW2TotalIncome = 18;    // 2
inline constexpr int kW2Adjustments = 19;    // 3
inline constexpr int kW2ModifiedAgi = 20;    // 4
inline constexpr int kW2Room = 21;           // 5
inline constexpr int kW2ReducedLimit = 22;   // 6
inline constexpr int kW2Compensation = 23;   // 7
inline constexpr int kW2Contributions = 24;  // 8
inline constexpr int kW2Smallest = 25;       // 9
inline constexpr int kW2Deduction = 26;      // 10a
inline constexpr int kW2Nondeductible = 27;  // 10b
// Worksheet 2, the spousal IRA (screen WI2N).
inline constexpr int kW2sCombinedLimit = 70;        // 11
inline constexpr int kW2sYourContributions = 71;    // 12
inline constexpr int kW2sLeft = 72;                 // 13
inline constexpr int kW2sSpouseContributions = 73;  // 14
inline constexpr int kW2sReducedLimit = 74;         // 15
inline constexpr int kW2sYourDeduction = 75;        // 16
inline constexpr int kW2sLimitLeft = 76;            // 17
inline constexpr int kW2sSmaller = 77;              // 18
inline constexpr int kW2sMaximum = 78;              // 19
inline constexpr int kW2sDeduction = 79;            // 20a
inline constexpr int kW2sNondeductible = 80;        // 20b
}  // namespace ira

// Line 1c of person's column (0 taxpayer, 1 spouse) of the worksheet w: the contributions
// for 1992, at most 2,000, whether or not they are deductible.
Amount IraContributions(const FormRecord& w, int person);

// The reduced limit of worksheet 2: permille thousandths of room raised to the next
// multiple of $10 from the exact product (9,951 at 20% is 1,990.20, so 2,000), and never
// less than $200.
Amount IraReducedLimit(Amount permille, Amount room);

// Computes the worksheets on f and posts T[114]-T[117] and taxpayer position 423;
// warning 6 during a complete calculation.
void ComputeIra(FormEnv& env, FormRecord& f);

// The screens' handler (WI, WI1, WI2, WI2N).
Answer iraHandler(FormEnv& env, FormRecord& own, Event event);

// The IRA worksheets' module row.
inline constexpr FormModule kIraModule = {
    .form = FormId::kIra,
    .recordCodes = {kIraCode},
    .screens = {{{HandlerId::kIra, &iraHandler}}},
};

}  // namespace corv
