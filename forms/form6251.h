// Form 6251, alternative minimum tax (record "6251A", screens 6251, 6251B and 6251C): the
// taxable income of Form 1040 with the deductions the minimum tax does not allow added
// back, the user's adjustments and tax preference items, the exemption phased out above
// the threshold of the filing status, 24% of the rest as the tentative minimum tax, and
// the excess over the regular tax as the alternative minimum tax. One handler serves the
// three screens; every compute recomputes the whole form.
//
// The minimum tax reaches Form 1040 line 48 (T[106]) only once the user has been on the
// form (its record stored or changed); before that a tax it finds is only reported
// (warning 7). Lines 2, 6b and 18 are posted whatever the record, for the credit limits
// of Schedule R and Form 2441 (T[103]-T[105]).
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

inline constexpr char kEraseForm6251Prompt[] = "ERASE ALL OF FORM 6251";

// Slots and string positions (from 1) of "6251A"; line numbers as printed on the 1992
// form, whose adjustments run to 5s (total 5t) and whose preferences to 6f (total 6g).
namespace f6251 {
inline constexpr int kTaxableIncome = 1;       // 1: Form 1040, line 35
inline constexpr int kNetOperatingLoss = 2;    // 2: entered, kept as a positive amount
inline constexpr int kItemizedLimitation = 3;  // 3: negative
inline constexpr int kCombined = 4;            // 4
inline constexpr int kStandardDeduction = 10;  // 5a
inline constexpr int kMedical = 11;            // 5b
inline constexpr int kMiscellaneous = 12;      // 5c
inline constexpr int kTaxes = 13;              // 5d
inline constexpr int kTaxRefund = 14;          // 5e: entered, kept as a negative amount
inline constexpr int kTaxRefundDescription = 21, kTaxRefundDescriptionWidth = 20;  // 5e
inline constexpr int kMortgageInterest = 15;                                       // 5f
inline constexpr int kInvestmentInterest = 16;                                     // 5g
inline constexpr int kDepreciation = 17;                                           // 5h
inline constexpr int kCirculation = 18;                                            // 5i
inline constexpr int kMining = 19;                                                 // 5j
inline constexpr int kLongTermContracts = 20;                                      // 5k
inline constexpr int kPollutionControl = 21;                                       // 5l
inline constexpr int kInstallmentSales = 22;                                       // 5m
inline constexpr int kAdjustedGain = 23;                                           // 5n
inline constexpr int kStockOptions = 24;                                           // 5o
inline constexpr int kLossLimitations = 25;                                        // 5p
inline constexpr int kTaxShelterFarm = 26;                                         // 5q
inline constexpr int kPassiveActivities = 27;                                      // 5r
inline constexpr int kBeneficiaries = 64;                                          // 5s
inline constexpr int kFirstAdjustment = 10, kLastAdjustment = 27;                  // 5a-5r
inline constexpr int kAdjustments = 5;                                             // 5t
inline constexpr int kCharitableDeduction = 33;                                    // 6a
inline constexpr int kPrivateActivityBonds = 34;                                   // 6b
inline constexpr int kDepletion = 35;                                              // 6c
inline constexpr int kRealPropertyDepreciation = 61;                               // 6d
inline constexpr int kLeasedPropertyDepreciation = 62;                             // 6e
inline constexpr int kIntangibleDrilling = 63;                                     // 6f
inline constexpr int kFirstPreference = 33, kLastPreference = 35;                  // 6a-6c
inline constexpr int kFirstLaterPreference = 61, kLastLaterPreference = 63;        // 6d-6f
inline constexpr int kPreferences = 7;                                             // 6g
inline constexpr int kBeforeEnergy = 38;                                           // 7
inline constexpr int kEnergyClaimed = 39;          // 8: entered, kept as a positive amount
inline constexpr int kEnergyAdjustment = 40;       // 8
inline constexpr int kAfterEnergy = 80;            // 9
inline constexpr int kAlternativeNol = 81;         // 10: entered, kept as a positive amount
inline constexpr int kAfterAlternativeNol = 68;    // 11: line 9 less line 10
inline constexpr int kSeparateAddition = 69;       // 11: entered
inline constexpr int kMinimumTaxableIncome = 41;   // 11
inline constexpr int kExemption = 42;              // 12
inline constexpr int kPhaseOutThreshold = 43;      // 13
inline constexpr int kAboveThreshold = 44;         // 14
inline constexpr int kPhaseOut = 45;               // 15
inline constexpr int kExemptionLeft = 70;          // 16: line 12 less line 15
inline constexpr int kExemptionChange = 71;        // 16: entered
inline constexpr int kReducedExemption = 46;       // 16
inline constexpr int kAboveExemption = 47;         // 17
inline constexpr int kTentativeTax = 48;           // 18
inline constexpr int kForeignTaxCredit = 49;       // 19: entered, kept as a positive amount
inline constexpr int kTentativeMinimumTax = 50;    // 20
inline constexpr int kTaxLessForeignCredit = 72;   // 21: Form 1040, line 38 less line 43
inline constexpr int kRegularTaxAddition = 73;     // 21: entered
inline constexpr int kRegularTax = 51;             // 21
inline constexpr int kExcessMinimumTax = 74;       // 22: line 20 less line 21
inline constexpr int kMinimumTaxChange = 75;       // 22: entered
inline constexpr int kAlternativeMinimumTax = 53;  // 22
}  // namespace f6251

// The screens' handler (pages 6251, 6251B and 6251C). Warnings 7 and 19 are raised during a
// complete calculation.
Answer form6251Handler(FormEnv& env, FormRecord& own, Event event);

// Form 6251's module row.
inline constexpr FormModule kForm6251Module = {
    .form = FormId::kForm6251,
    .recordCodes = {kForm6251Code},
    .screens = {{{HandlerId::kForm6251, &form6251Handler, kEraseForm6251Prompt}}},
};

// Line 12 and line 13 for a filing status index (0-4, single first); the Form 2441 worksheet
// uses them too.
Amount Form6251Exemption(int statusIndex);
Amount Form6251PhaseOutThreshold(int statusIndex);

// The compute alone, on f.
void ComputeForm6251(FormEnv& env, FormRecord& f);

}  // namespace corv
