// Form 2106, employee business expenses: one record per person ("2106A" plus 'T' or 'S',
// screens 2106, 2106B, 2106C, 2106D and 2106E). Part II figures each of two vehicles by
// the standard mileage rate or by its actual expenses with depreciation; Part I adds the
// vehicle expense to the parking, travel and other expenses, takes off what the employer
// paid, and allows 80% of the meals and entertainment. The handler posts the person's
// excess reimbursements (T[86], wages on the W-2 worksheet's line 10b) and line 11, which
// goes to Form 1040 line 30 for a qualified performing artist, to Schedule A line 25 for
// a handicapped employee and to Schedule A line 19 otherwise.
//
// Every entry is the user's: the mileage that divides the business use may be 0 or
// negative, which makes the percentage 0, and the percentages are held to 0-100%, so no
// entry can make a line divide by zero or leave the 32 bits of its slot.
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

inline constexpr char kEraseForm2106Prompt[] = "ERASE ALL OF THIS FORM 2106";

// Slots and string positions (from 1) of "2106A"; line numbers as printed.
namespace f2106 {
inline constexpr int kVehicleExpense = 1;     // 1
inline constexpr int kParking = 2;            // 2
inline constexpr int kTravel = 3;             // 3
inline constexpr int kOtherExpense = 4;       // 4
inline constexpr int kMeals = 5;              // 5 (column B)
inline constexpr int kMealsTotal = 6;         // 6, column B
inline constexpr int kOtherTotal = 7;         // 6, column A
inline constexpr int kOtherReimbursed = 13;   // 7, column A
inline constexpr int kMealsReimbursed = 16;   // 7, column B
inline constexpr int kStandardMileage = 17;   // 22
inline constexpr int kOtherNet = 21;          // 8, column A
inline constexpr int kExcessReimbursed = 22;  // column A below 0, reported as income
inline constexpr int kOtherAllowed = 23;      // 10, column A
inline constexpr int kMealsNet = 25;          // 8, column B
inline constexpr int kMealsReduction = 26;    // 9
inline constexpr int kMealsAllowed = 27;      // 10, column B
inline constexpr int kTotal = 29;             // 11

// Part II, vehicle 1; vehicle 2's slots are kVehicleStep higher.
inline constexpr int kVehicleStep = 10;
inline constexpr int kVehicleCount = 2;
inline constexpr int kTotalMiles = 41;           // 13
inline constexpr int kBusinessMiles = 42;        // 14
inline constexpr int kBusinessPercent = 43;      // 15, hundredths of a percent
inline constexpr int kCommutingDistance = 44;    // 16
inline constexpr int kCommutingMiles = 45;       // 17
inline constexpr int kOtherMiles = 46;           // 18
inline constexpr int kOperating = 61;            // 23
inline constexpr int kRentals = 62;              // 24a
inline constexpr int kInclusion = 63;            // 24b
inline constexpr int kActualTotal = 64;          // 26
inline constexpr int kBusinessShare = 65;        // 27
inline constexpr int kDepreciationCarried = 66;  // 28
inline constexpr int kActualExpense = 67;        // 29
inline constexpr int kRentalsNet = 68;           // 24c
inline constexpr int kEmployerVehicle = 69;      // 25
inline constexpr int kBasis = 80;                // 30
inline constexpr int kSection179 = 81;           // 31
inline constexpr int kBusinessBasis = 82;        // 32
inline constexpr int kDepreciationPercent = 83;  // 33, hundredths of a percent
inline constexpr int kDepreciation = 84;         // 34
inline constexpr int kDepreciationTotal = 85;    // 35
inline constexpr int kLimit = 86;                // 36
inline constexpr int kLimitShare = 87;           // 37
inline constexpr int kDepreciationAllowed = 89;  // 38

inline constexpr int kSelector = 1;          // 'T' or 'S'
inline constexpr int kPerformingArtist = 4;  // Y/N: line 11 to Form 1040 line 30
inline constexpr int kHandicapped = 5;       // Y/N: line 11 to Schedule A line 25
inline constexpr int kAnotherVehicle = 11;   // 19 (Y/N)
inline constexpr int kOffDutyUse = 12;       // 20 (Y/N, blank: not applicable)
inline constexpr int kEvidence = 13;         // 21a (Y/N)
inline constexpr int kEvidenceWritten = 14;  // 21b (Y/N)
inline constexpr int kActualExpenses = 18;   // Y: vehicle 1 uses Section C; vehicle 2 at 19
inline constexpr int kPlacedInService = 21, kDateWidth = 8;  // 12; vehicle 2 at 31
inline constexpr int kMethod = 81, kMethodWidth = 6;         // 33; vehicle 2 at 91
inline constexpr int kVehiclePositionStep = 10;              // dates and methods of vehicle 2
inline constexpr int kOccupation = 141, kOccupationWidth = 20;

// 1992 figures.
inline constexpr Amount kMileageRate = 280;         // 28 cents a mile, in thousandths of a dollar
inline constexpr Amount kMealsReductionRate = 200;  // 20%, in thousandths
inline constexpr Amount kFullUse = 10000;           // 100.00%
}  // namespace f2106

// The screens' handler (pages 2106 to 2106E; taxpayer/spouse instances).
Answer form2106Handler(FormEnv& env, FormRecord& own, Event event);

// Form 2106's module row: one instance each for the taxpayer and the spouse.
inline constexpr FormModule kForm2106Module = {
    .form = FormId::kForm2106,
    .recordCodes = {kForm2106Code},
    .screens = {{{HandlerId::kForm2106, &form2106Handler, kEraseForm2106Prompt}}},
    .selectorKind = kPersonSelectors,
};

// The compute alone, on f, with its carry slots.
void ComputeForm2106(FormEnv& env, FormRecord& f);

// Line 15: line 14 as hundredths of a percent of line 13, exact in 64 bits and held to
// 0-100.00%; 0 when line 13 is 0 or less.
Amount BusinessUsePercent(Amount businessMiles, Amount totalMiles);

}  // namespace corv
