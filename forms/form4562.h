// Form 4562, depreciation and amortization: one form per business or activity, kept as
// three records with the same letter. "4562A" is page 1 (Parts I-IV: the section 179
// election and its limits, the MACRS depreciation of the year, the other depreciation and
// the summary), "4562B" Part V section A (listed property) and "4562C" Part V sections B
// and C (the use of vehicles) with Part VI (amortization). The form posts nothing to other
// forms; its totals are for printing.
//
// The listed property of Part V reaches page 1: leaving the Part V screen carries its line
// 25 to page 1's line 19 and its line 26 to line 7, and recomputes page 1. The carry works
// in the second work record, never in the screen record, so the screen stays bound to
// "4562B" whatever happens after the leave (a menu closed without a command, a refused F9).
// Page 1 is written whenever the two totals differ from what it holds, also when they fall
// back to 0 or Part V is erased; when they already agree (no listed property and no page 1)
// nothing is written.
//
// Amounts that can only be positive (costs, elected costs, the carryover) count as 0 when
// typed negative, and the business income limitation never goes below 0, so no entry can
// make the deduction negative. Totals are formed in 64 bits and held at the bounds of a slot,
// so nine-digit entries on every line never wrap a total around.
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

inline constexpr char kEraseForm4562Prompt[] = "ERASE FRONT OF THIS FORM 4562";

// Slots and string positions (from 1) of "4562A", page 1; line numbers as printed.
namespace f4562a {
inline constexpr int kSelector = 1;
inline constexpr int kActivity = 11, kActivityWidth = 70;  // business or activity
inline constexpr int kDescriptionWidth = 55;               // what the instance list shows

// Part I, section 179.
inline constexpr int kMaximumLimit = 70;         // 1
inline constexpr int kCost = 71;                 // 2
inline constexpr int kThreshold = 72;            // 3
inline constexpr int kReduction = 73;            // 4
inline constexpr int kDollarLimit = 74;          // 5
inline constexpr int kPropertyCost = 1;          // 6 (b), two rows: slots 1, 2
inline constexpr int kPropertyElected = 3;       // 6 (c), two rows: slots 3, 4
inline constexpr int kPropertyRows = 2;          // 6
inline constexpr int kPropertyDescription = 81;  // 6 (a), at 81 and 121
inline constexpr int kPropertyDescriptionStep = 40, kPropertyDescriptionWidth = 36;
inline constexpr int kListedElected = 75;       // 7, from "4562B" line 26
inline constexpr int kElectedTotal = 82;        // 8
inline constexpr int kTentative = 76;           // 9
inline constexpr int kCarryoverFrom1991 = 78;   // 10
inline constexpr int kIncomeLimitEntered = 81;  // taxable income of the business
inline constexpr int kIncomeLimit = 77;         // 11
inline constexpr int kSection179 = 79;          // 12
inline constexpr int kCarryoverTo1993 = 80;     // 13

// Part II, MACRS for assets placed in service in 1992: ten rows, 14a-14f (3- to 20-year
// property) and two rows each of 14g (residential rental) and 14h (nonresidential real).
inline constexpr int kGdsRows = 10;
inline constexpr int kClassRows = 6;      // 14a-14f
inline constexpr int kGdsBasis = 10;      // (c), slots 10-19
inline constexpr int kGdsDeduction = 20;  // (g), slots 20-29
// (d), (e), (f) of 14a-14f: one row of text every 19 characters from 181.
inline constexpr int kClassText = 181, kClassTextStep = 19;
inline constexpr int kPeriodWidth = 6, kConventionWidth = 5, kMethodWidth = 5;
inline constexpr int kConventionOffset = 6, kMethodOffset = 11;
inline constexpr int kRealDate = 295, kDateStep = 8, kDateWidth = 8;  // (b) of 14g-14h
// 15a-15c, the alternative system: class life, 12-year, 40-year.
inline constexpr int kAdsRows = 3;
inline constexpr int kAdsBasis = 60;      // (c), slots 60-62
inline constexpr int kAdsDeduction = 30;  // (g), slots 30-32
inline constexpr int kClassLifePeriod = 327;
inline constexpr int kClassLifeConvention = 336;   // 15a (e)
inline constexpr int kTwelveYearConvention = 341;  // 15b (e)
inline constexpr int kFortyYearDate = 346;         // 15c (b)

// Parts III and IV.
inline constexpr int kListedDepreciation = 33;  // 19, from "4562B" line 25
inline constexpr int kEarlierAssets = 34;       // 16
inline constexpr int kElected168f1 = 35;        // 17
inline constexpr int kAcrsOther = 36;           // 18
inline constexpr int kFirstDeduction = kGdsDeduction, kLastDeduction = kAcrsOther;
inline constexpr int kTotal = 43;      // 20
inline constexpr int kBasis263A = 44;  // 21

// The section 179 limits of 1992.
inline constexpr Amount kMaximumDollarLimit = 10000;
inline constexpr Amount kThresholdCost = 200000;
}  // namespace f4562a

// Slots and string positions of "4562B", Part V section A (listed property): six rows,
// the first three used more than 50% in a qualified business use (line 23), the others
// 50% or less (line 24).
namespace f4562b {
inline constexpr int kSelector = 1;
inline constexpr int kEvidence = 2;         // 22a (Y/N)
inline constexpr int kEvidenceWritten = 3;  // 22b (Y/N)
inline constexpr int kRows = 6, kQualifiedRows = 3;
inline constexpr int kCost = 0;                // (d), slots 0-5
inline constexpr int kBasis = 10;              // (e), slots 10-15
inline constexpr int kDepreciation = 20;       // (h), slots 20-25
inline constexpr int kElected = 30;            // (i), slots 30-32 (line 23 rows only)
inline constexpr int kDepreciationTotal = 40;  // 25
inline constexpr int kElectedTotal = 41;       // 26
// The texts of row r begin at kRowText + r * kRowTextStep: (a) type of property, (b) date
// placed in service, (c) business use percentage, (f) recovery period, (g) method and
// convention.
inline constexpr int kRowText = 11, kRowTextStep = 50;
inline constexpr int kTypeWidth = 23;
inline constexpr int kDateOffset = 23, kDateWidth = 8;
inline constexpr int kPercentOffset = 31, kPercentWidth = 6;
inline constexpr int kPeriodOffset = 37, kPeriodWidth = 5;
inline constexpr int kMethodOffset = 42, kMethodWidth = 8;

// Notify code of the business use percentages, checked as they are typed.
inline constexpr int kNotifyPercent = 1;
}  // namespace f4562b

// Slots and string positions of "4562C": Part V sections B and C, Part VI.
namespace f4562c {
inline constexpr int kSelector = 1;
// Section B, six vehicles: vehicle v's miles are slots 4v+1 (30, total) to 4v+4.
inline constexpr int kVehicles = 6, kVehicleStep = 4;
inline constexpr int kTotalMiles = 1;      // 30
inline constexpr int kBusinessMiles = 2;   // 27
inline constexpr int kCommutingMiles = 3;  // 28
inline constexpr int kPersonalMiles = 4;   // 29
// Lines 31-33 for each vehicle (31: positions 2-7, 32: 8-13, 33: 14-19), then Section C's
// lines 34-38 (positions 20-24); Y/N answers.
inline constexpr int kVehicleAnswers = 2, kVehicleQuestions = 3;
inline constexpr int kEmployerAnswers = 20, kEmployerQuestions = 5;
inline constexpr int kLastAnswer = 24;
// Part VI, line 39: two rows. Row j's texts begin at kAmortizationText + 60j.
inline constexpr int kAmortizationRows = 2;
inline constexpr int kAmortizationText = 31, kAmortizationTextStep = 60;
inline constexpr int kCostsWidth = 30;                      // (a)
inline constexpr int kBeginsOffset = 30, kBeginsWidth = 8;  // (b)
inline constexpr int kCodeOffset = 38, kCodeWidth = 8;      // (d)
inline constexpr int kPeriodOffset = 46, kPeriodWidth = 8;  // (e)
inline constexpr int kAmortizable = 45;                     // (c), slots 45-46
inline constexpr int kAmortization = 47;                    // (f), slots 47-48
inline constexpr int kEarlierAmortization = 49;             // 40
inline constexpr int kAmortizationTotal = 50;               // 41
}  // namespace f4562c

// The handlers of the three records' screens (letter instances).
Answer form4562Page1Handler(FormEnv& env, FormRecord& own, Event event);     // 4562-4562C
Answer form4562ListedHandler(FormEnv& env, FormRecord& own, Event event);    // 4562D
Answer form4562VehiclesHandler(FormEnv& env, FormRecord& own, Event event);  // 4562E-4562F

// Form 4562's module row: one lettered instance per business or activity.
inline constexpr FormModule kForm4562Module = {
    .form = FormId::kForm4562,
    .recordCodes = {kForm4562Code, kForm4562ListedCode, kForm4562VehiclesCode},
    .screens = {{{HandlerId::kForm4562First, &form4562Page1Handler, kEraseForm4562Prompt},
                 {HandlerId::kForm4562Second, &form4562ListedHandler},
                 {HandlerId::kForm4562Third, &form4562VehiclesHandler}}},
    .selectorKind = kLetterSelectors,
};

// Each record's computed slots from its entries.
void ComputeForm4562Page1(FormRecord& f);
void ComputeForm4562Listed(FormRecord& f);
void ComputeForm4562Vehicles(FormRecord& f);

// Carries the listed-property totals of Part V (line 25 depreciation, line 26 elected
// section 179 cost) to page 1 of instance `letter` (lines 19 and 7), computing and writing
// page 1 in the second work record when they differ from what it holds. The screen record
// is not touched.
void CarryListedProperty(FormEnv& env, char letter, Amount depreciation, Amount elected);

}  // namespace corv
