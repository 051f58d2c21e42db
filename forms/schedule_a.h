// Schedule A, itemized deductions (record "A010", screens AM, AT, AI, AC, AO and the
// limitation worksheet AW): medical expenses above 7.5% of adjusted gross income, taxes,
// interest, gifts to charity limited by percentages of adjusted gross income, casualty
// losses, moving expenses, job and miscellaneous expenses above 2% of adjusted gross
// income and other deductions, reduced for high incomes. One handler serves all six
// screens; every compute recomputes the whole schedule and posts T[50]-T[54].
//
// The schedule is computed even when its record does not exist, since withholding alone
// gives it a total. When that total makes the return itemize, the record is marked
// modified, so the return stores (and prints) the schedule its deduction relies on.
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

inline constexpr char kEraseScheduleAPrompt[] = "ERASE ALL OF SCHEDULE A";
inline constexpr char kMustBeGiftLine[] = "MUST BE 1, 2 or 3";
inline constexpr char kMustBeGiftClass[] = "MUST BE 20%, 30% or 50%";

// Slots and string positions (from 1) of "A010"; line numbers as printed.
namespace scha {
inline constexpr int kAgi = 0;  // lines 2 and 22
inline constexpr int kFirstMedical = 1, kLastMedical = 4;
inline constexpr int kMedicalTotal = 5;         // 1
inline constexpr int kMedicalFloor = 6;         // 3
inline constexpr int kMedicalDeduction = 7;     // 4
inline constexpr int kIncomeTaxes = 8;          // 5
inline constexpr int kRealEstateTaxes = 9;      // 6
inline constexpr int kOtherTaxes = 10;          // 7
inline constexpr int kTaxes = 11;               // 8
inline constexpr int kMortgage1098 = 14;        // 9a
inline constexpr int kMortgageOther = 15;       // 9b
inline constexpr int kPoints = 16;              // 10
inline constexpr int kInvestmentInterest = 17;  // 11
inline constexpr int kInterest = 20;            // 12
inline constexpr int kGiftsEntered = 23;        // the gift rows' amounts
inline constexpr int kCashGifts = 24;           // 13 (line code 1)
inline constexpr int kOtherGifts = 25;          // 14 (line code 2)
inline constexpr int kCarryover = 26;           // 15 (line code 3)
inline constexpr int kGiftsNotAllowed = 27;
inline constexpr int kGifts = 32;            // 16
inline constexpr int kJobExpenses = 33;      // 19
inline constexpr int kOtherExpenses = 34;    // 20
inline constexpr int kCasualty = 35;         // 17
inline constexpr int kMoving = 36;           // 18
inline constexpr int kMiscellaneous = 39;    // 21
inline constexpr int kMiscFloor = 40;        // 23
inline constexpr int kMiscDeduction = 41;    // 24
inline constexpr int kHandicapped = 42;      // 25, from Forms 2106
inline constexpr int kOtherDeduction = 43;   // 25
inline constexpr int kGambling = 44;         // 25
inline constexpr int kOtherDeductions = 47;  // 25
inline constexpr int kBeforeLimit = 48;
inline constexpr int kTotal = 50;                               // 26
inline constexpr int kForm2106Expenses = 51;                    // 19
inline constexpr int kFurtherJob1 = 52, kFurtherJob2 = 53;      // 19
inline constexpr int kOtherExpense1 = 54, kOtherExpense2 = 55;  // 20
inline constexpr int kWithheld = 60;                            // 5
inline constexpr int kOtherIncomeTaxes = 61;                    // 5

// Six gift rows, each a line code (1 cash, 2 other than cash, 3 carryover), a limit class
// in percent of adjusted gross income (20, 30 or 50), the amount given and the amount
// allowed after the limitation.
inline constexpr int kGiftRows = 6;
inline constexpr int kFirstGiftLine = 70;
inline constexpr int kFirstGiftClass = 76;
inline constexpr int kFirstGiftAmount = 82;
inline constexpr int kFirstGiftAllowed = 88;
inline constexpr int kCashLine = 1, kOtherLine = 2, kCarryoverLine = 3;
inline constexpr int kClass20 = 20, kClass30 = 30, kClass50 = 50;

// The itemized deductions worksheet (screen AW), lines 1-10.
inline constexpr int kWorksheetFirst = 101, kWorksheetLast = 110;
inline constexpr int kWsTotal = 101;          // 1
inline constexpr int kWsNotReduced = 102;     // 2
inline constexpr int kWsReducible = 103;      // 3
inline constexpr int kWsEightyPercent = 104;  // 4
inline constexpr int kWsAgi = 105;            // 5
inline constexpr int kWsThreshold = 106;      // 6
inline constexpr int kWsExcess = 107;         // 7
inline constexpr int kWsThreePercent = 108;   // 8
inline constexpr int kWsReduction = 109;      // 9
inline constexpr int kWsLimited = 110;        // 10

// Descriptions beside the amounts.
inline constexpr int kDescriptionWidth = 30;
inline constexpr int kMedicalDescription = 1;             // one per medical item, step 30
inline constexpr int kOtherTaxesDescription = 121;        // 7
inline constexpr int kPayeeLine1 = 151, kPayeeLines = 3;  // 9b, step 30
inline constexpr int kDonee = 241, kDoneeWidth = 25;      // gift rows, step 25
inline constexpr int kFurtherJob1Description = 391, kFurtherJob2Description = 421;
inline constexpr int kOtherExpense1Description = 451, kOtherExpense2Description = 481;
inline constexpr int kOtherDeductionDescription = 511;

// Notify codes of the gift rows' fields.
inline constexpr int kNotifyGiftLine = 1;
inline constexpr int kNotifyGiftClass = 2;
}  // namespace scha

// The screens' handler (pages AM, AT, AI, AC, AO and AW). Warnings 24 and 25 are raised
// during a complete calculation.
Answer scheduleAHandler(FormEnv& env, FormRecord& own, Event event);

// Schedule A's module row.
inline constexpr FormModule kScheduleAModule = {
    .form = FormId::kScheduleA,
    .recordCodes = {kScheduleACode},
    .screens = {{{HandlerId::kScheduleA, &scheduleAHandler, kEraseScheduleAPrompt}}},
};

// The compute alone, on f.
void ComputeScheduleA(FormEnv& env, FormRecord& f);

// The total itemized deductions after the limitation for high incomes, from the total
// before it (slot 48) of f; fills the worksheet slots 101-110 and T[51].
Amount ItemizedLimit(FormEnv& env, FormRecord& f);

}  // namespace corv
