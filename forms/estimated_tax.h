// The 1993 estimated tax worksheet of Form 1040-ES (record "W070", screens EST and EST2):
// the user's estimates of the next year's income, deductions, taxes and credits give the
// 1993 estimated tax (line 13c), the required annual payment (line 14c) and the four
// payments of the record of estimated tax payments, each less the 1992 overpayment applied
// to it. The worksheet reads nothing of the 1992 return and carries nothing to it; it only
// prints.
//
// The worksheet keeps figures of its own (rate schedules, standard deductions, exemption
// and its phase-out, the 28% limit on the net capital gain, the self-employment tax
// bases). They are the 1992 return's: the 1993 amounts were not known when this edition
// was made.
//
// Entries that the worksheet subtracts (deductions, credits, withholding, the overpayment)
// count as 0 when negative, and sums are formed in 64 bits and held at the largest slot
// value, so no entry can turn a subtraction into an addition or wrap a total.
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

// Slots and string positions (from 1) of "W070"; the line numbers of the 1993 worksheet.
namespace est {
inline constexpr int kStatus = 0;  // filing status for 1993, 1-5 (others compute as 1 or 5)
// 65 or older and blind, yourself and your spouse (Y/N): the additional standard deduction.
inline constexpr int kYou65 = 1, kYouBlind = 2, kSpouse65 = 3, kSpouseBlind = 4;
inline constexpr int kFirstBox = kYou65, kBoxCount = 4;

// Income expected in 1993, the parts of line 1.
inline constexpr int kYourWages = 31, kSpouseWages = 41;
inline constexpr int kYourSelfEmployment = 32, kSpouseSelfEmployment = 42;
inline constexpr int kLongTermGain = 46, kShortTermGain = 56;
inline constexpr int kOtherIncome = 4;  // interest, dividends, alimony and other income
inline constexpr int kWages = 1;
inline constexpr int kSelfEmployment = 2;
inline constexpr int kCapitalGains = 3;  // net gain, a loss no lower than the loss limit
inline constexpr int kAgi = 5;           // 1

inline constexpr int kStandardDeduction = 43;   // 2: basic standard deduction
inline constexpr int kAdditionalAmounts = 44;   // 2: 65 or older and blind
inline constexpr int kStandardTotal = 33;       // 2
inline constexpr int kItemized = 34;            // 2: itemized deductions, when entered
inline constexpr int kDeduction = 10;           // 2
inline constexpr int kAgiLessDeduction = 11;    // 3
inline constexpr int kExemptionCount = 9;       // 4
inline constexpr int kExemptionAmount = 12;     // 4
inline constexpr int kTaxableIncome = 13;       // 5
inline constexpr int kTax = 14;                 // 6
inline constexpr int kAdditionalTaxes = 15;     // 7
inline constexpr int kTaxTotal = 16;            // 8
inline constexpr int kCredits = 17;             // 9
inline constexpr int kTaxAfterCredits = 18;     // 10
inline constexpr int kYourSeTax = 35;           // 11
inline constexpr int kSpouseSeTax = 45;         // 11
inline constexpr int kSeTax = 20;               // 11
inline constexpr int kOtherTaxes = 21;          // 12
inline constexpr int kTotalTax = 22;            // 13a
inline constexpr int kEarnedIncomeCredit = 23;  // 13b: with the Form 4136 credit
inline constexpr int kEstimatedTax = 36;        // 13c
inline constexpr int kAdjustment = 37;          // added to line 13c (either sign)
inline constexpr int kAdjustedEstimate = 24;    // line 13c with the adjustment
inline constexpr int kFarmer = 5;               // 14a: farmer or fisherman (Y/N)
inline constexpr int kPercentOfEstimate = 38;   // 14a: 90%, 66 2/3% for farmers and fishermen
inline constexpr int kPriorYearTax = 39;        // 14b: the tax on the 1992 return
inline constexpr int kRequiredPayment = 25;     // 14c
inline constexpr int kPriorYearCaution = 6;     // 'Y': the limit on use of the prior year's tax
inline constexpr int kWithholding = 26;         // 15
inline constexpr int kBalance = 27;             // 16
inline constexpr int kOverpayment = 28;         // 17: the 1992 overpayment applied
inline constexpr int kFirstPayment = 70;        // 17: the four payments, in order of due date
inline constexpr int kPaymentCount = 4;
inline constexpr int kLastPayment = kFirstPayment + kPaymentCount - 1;

// Below this balance of line 13c (adjusted) less withholding no payments are required.
inline constexpr int kMinimumBalance = 500;
}  // namespace est

// The due dates of the four payments of 1993: a 15th that fell on a weekend or holiday
// moves to the next business day (January 15, 1994 was a Saturday and the 17th a holiday).
inline constexpr const char* kEstimatedTaxDueDates[est::kPaymentCount] = {"04/15/93", "06/15/93",
                                                                          "09/15/93", "01/18/94"};

// Tax on x (whole dollars) for the 1993 filing status 1-5: the rate schedule applied to
// the exact amount in cents, never the tax table's brackets; x below 0 is taxed as 0.
Amount Tax1993(Amount x, int status);

// Self-employment tax on the self-employment income of one person who also has wages:
// 12.4% of the net earnings (92.35% of the income) up to what the wages leave of the
// social security base, and 2.9% up to the Medicare base.
Amount EstimatedSeTax(Amount wages, Amount selfEmployment);

// The compute alone, on f.
void ComputeEstimatedTax(FormEnv& env, FormRecord& f);

// The screens' handler (EST and EST2).
Answer estimatedTaxHandler(FormEnv& env, FormRecord& own, Event event);

// The estimated tax worksheet's module row.
inline constexpr FormModule kEstimatedTaxModule = {
    .form = FormId::kEstimatedTax,
    .recordCodes = {kEstimatedTaxCode},
    .screens = {{{HandlerId::kEstimatedTax, &estimatedTaxHandler}}},
};

}  // namespace corv
