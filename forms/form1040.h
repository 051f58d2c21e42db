// Form 1040, the return itself: the front page (record "1040A": exemptions, income,
// adjustments, adjusted gross income) and the back page (record "1040B": deduction,
// exemption amount, taxable income, tax, credits, other taxes, payments, refund or amount
// owed). Each page's handler recomputes every computed line of its record, in line order,
// from the entries and the carry slots of the taxpayer record, and posts its own carry
// slots; the pages' screens are E, I, A and T, C, O, P.
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

// Front page slots and string positions (from 1).
namespace f1040a {
inline constexpr int kWages = 1;                      // line 7
inline constexpr int kTaxableInterest = 2;            // 8a
inline constexpr int kDividends = 3;                  // 9
inline constexpr int kStateRefunds = 4;               // 10
inline constexpr int kAlimonyReceived = 5;            // 11
inline constexpr int kBusinessIncome = 6;             // 12
inline constexpr int kCapitalGain = 7;                // 13
inline constexpr int kOtherGains = 8;                 // 15
inline constexpr int kPensionsTaxable = 9;            // 17b
inline constexpr int kScheduleE = 10;                 // 18
inline constexpr int kFarmIncome = 11;                // 19
inline constexpr int kUnemployment = 12;              // 20
inline constexpr int kSocialSecurityTaxable = 13;     // 21b
inline constexpr int kOtherIncome = 14;               // 22
inline constexpr int kCapitalGainDistributions = 16;  // 14
inline constexpr int kTaxExemptInterest = 17;         // 8b
inline constexpr int kPensionsTotal = 18;             // 17a
inline constexpr int kSocialSecurityTotal = 19;       // 21a
inline constexpr int kTotalIncome = 20;               // 23
inline constexpr int kOtherWriteIn = 21;              // write-in adjustment entered
inline constexpr int kPerformingArtists = 22;         // Form 2106 write-in
inline constexpr int kIraYou = 23;                    // 24a
inline constexpr int kIraSpouse = 24;                 // 24b
inline constexpr int kHealthInsurance = 25;           // 26
inline constexpr int kKeogh = 26;                     // 27
inline constexpr int kEarlyWithdrawal = 27;           // 28
inline constexpr int kAlimonyPaid = 28;               // 29
inline constexpr int kWriteIn = 29;                   // the write-in adjustments
inline constexpr int kTotalAdjustments = 30;          // 30
inline constexpr int kAgi = 31;                       // 31
inline constexpr int kKeoghYou = 40;
inline constexpr int kKeoghSpouse = 41;
inline constexpr int kHalfSeTax = 42;  // 25
inline constexpr int kBoxes6ab = 51;
inline constexpr int kChildrenAtHome = 52;   // 6c
inline constexpr int kChildrenAway = 53;     // 6c
inline constexpr int kOtherDependents = 54;  // 6c
inline constexpr int kW2Wages = 57;
inline constexpr int kDependentCareBenefits = 58;
inline constexpr int kExemptions = 59;  // 6e
inline constexpr int kIraTotal = 60;    // 16a
inline constexpr int kIraTaxable = 61;  // 16b

inline constexpr int kBox6a = 1;
inline constexpr int kBox6b = 2;
inline constexpr int kUnderAge1 = 3;  // 3-8: one per dependent row
inline constexpr int kBox6d = 9;
inline constexpr int kLine21aMark = 11;
inline constexpr int kLine22Description = 36, kLine22DescriptionWidth = 21;
inline constexpr int kAlimonySsn = 73, kAlimonySsnWidth = 11;
inline constexpr int kWriteInDescription = 85, kWriteInDescriptionWidth = 15;
// Dependent rows: name, then social security number, relationship and months at home.
inline constexpr int kDependentRows = 6;
inline constexpr int kFirstDependent = 101, kDependentStride = 50;
inline constexpr int kDependentNameWidth = 17;
inline constexpr int kDependentSsn = 18, kDependentSsnWidth = 11;
inline constexpr int kDependentRelation = 29, kDependentRelationWidth = 8;
inline constexpr int kDependentMonths = 39, kDependentMonthsWidth = 4;
}  // namespace f1040a

// Back page slots and string positions (from 1).
namespace f1040b {
inline constexpr int kAgi = 0;  // line 32
inline constexpr int kBoxes33a = 1;
inline constexpr int kItemized = 2;  // Schedule A
inline constexpr int kStandard = 3;
inline constexpr int kLine35 = 4;
inline constexpr int kExemptionAmount = 5;  // 36
inline constexpr int kTaxableIncome = 6;    // 37
inline constexpr int kTax = 7;              // 38
inline constexpr int kForm8814 = 8;         // 38
inline constexpr int kForm8615Tax = 9;
inline constexpr int kForm4970 = 10;         // 39
inline constexpr int kForm4972 = 11;         // 39
inline constexpr int kDeduction = 13;        // 34
inline constexpr int kAdditionalTaxes = 14;  // 39
inline constexpr int kLine40 = 15;
inline constexpr int kDependentEarned = 16;
inline constexpr int kDependentSpare = 17;  // cleared with the deduction lines
inline constexpr int kDependentAdded = 18;
inline constexpr int kDependentTotal = 19;
inline constexpr int kChildCareCredit = 20;   // 41
inline constexpr int kElderlyCredit = 21;     // 42
inline constexpr int kForeignTaxCredit = 22;  // 43
inline constexpr int kOtherCredits = 23;      // 44
inline constexpr int kFirstOtherCredit = 24, kLastOtherCredit = 27;
inline constexpr int kTotalCredits = 32;           // 45
inline constexpr int kTaxAfterCredits = 33;        // 46
inline constexpr int kSelfEmploymentTax = 34;      // 47
inline constexpr int kAlternativeMinimumTax = 35;  // 48
inline constexpr int kRecapture = 36;              // 49
inline constexpr int kTipsTax = 37;                // 50
inline constexpr int kIraTax = 38;                 // 51
inline constexpr int kTotalTax = 39;               // 53
inline constexpr int kAdvanceEic = 40;             // 52
inline constexpr int kWithheld = 41;               // 54
inline constexpr int kEstimatedPayments = 42;      // 55
inline constexpr int kEarnedIncomeCredit = 43;     // 56
inline constexpr int kForm4868 = 44;               // 57
inline constexpr int kExcessSocialSecurity = 45;   // 58
inline constexpr int kOtherPayments = 46;          // 59
inline constexpr int kW2Withheld = 48;
inline constexpr int k1099Withheld = 49;
inline constexpr int kTotalPayments = 51;  // 60
inline constexpr int kOverpaid = 52;       // 61
inline constexpr int kRefund = 53;         // 62
inline constexpr int kApplied = 54;        // 63
inline constexpr int kOwed = 55;           // 64
inline constexpr int kPenalty = 56;        // 65
inline constexpr int kUnreportedTipsTax = 70;
inline constexpr int kFurtherTipsTax = 71;
inline constexpr int kFirstRecapture = 74, kLastRecapture = 76;  // Forms 4255, 8611, 8828
inline constexpr int kWriteInTax = 77;                           // 53 write-in
inline constexpr int kWantApplied = 82;
inline constexpr int kForm2439 = 83;
inline constexpr int kForm4136 = 84;

inline constexpr int kYou65 = 1;
inline constexpr int kYouBlind = 2;
inline constexpr int kSpouse65 = 3;
inline constexpr int kSpouseBlind = 4;
inline constexpr int kDependent = 5;   // 33b
inline constexpr int kNoStandard = 6;  // 33c
inline constexpr int kItemizesShown = 7;
inline constexpr int kItemizeAnyway = 8;
inline constexpr int kTaxTableBox = 9;
inline constexpr int kRateScheduleBox = 10;
inline constexpr int kScheduleDBox = 11;
inline constexpr int kForm8615Box = 12;
inline constexpr int k1099Box = 15;
inline constexpr int kWriteInTaxDescription = 21, kWriteInTaxDescriptionWidth = 23;
inline constexpr int kChildCareAmt = 51, kElderlyAmt = 54, kAmtMarkWidth = 3;
inline constexpr int kOtherCreditForm = 57, kOtherCreditFormWidth = 4;
}  // namespace f1040b

// The handlers of the front page screens (E, I, A) and the back page screens (T, C, O,
// P). Warnings 5, 23 and 27 are raised during a complete calculation.
Answer form1040Page1Handler(FormEnv& env, FormRecord& own, Event event);
Answer form1040Page2Handler(FormEnv& env, FormRecord& own, Event event);

// Form 1040's module row: its two pages.
inline constexpr FormModule kForm1040Module = {
    .form = FormId::kForm1040,
    .recordCodes = {kFrontPageCode, kBackPageCode},
    .screens = {{{HandlerId::kForm1040Page1, &form1040Page1Handler},
                 {HandlerId::kForm1040Page2, &form1040Page2Handler}}},
};

// The computes alone, on f (the record the screen, the calculation or the print run hands them).
void ComputeFrontPage(FormEnv& env, FormRecord& f);
void ComputeBackPage(FormEnv& env, FormRecord& f);

}  // namespace corv
