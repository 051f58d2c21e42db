// Schedule C, profit or loss from business: one record per business ("C010" plus a
// letter, screens CN, CI, CD and CC), each belonging to the taxpayer or the spouse. The
// handler adds every business's results into per-person carry slots (kScheduleCGross to
// kStatutoryEmployee) that feed Form 1040 line 12, Schedule SE and the earned income
// credit.
//
// While one business is edited the others are not read: each compute first takes the
// business's previous contributions (computed slots still holding the figures it added)
// out of its person's carry slots and then adds the new ones. Where they go depends on the
// person, so when the person is typed the handler first moves what the business
// contributed to the new person's slots, and an erased business leaves them at once: the
// totals stay exact while editing. The complete calculation rebuilds them from
// every business (events 11-13).
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

inline constexpr char kEraseScheduleCPrompt[] = "ERASE ALL OF THIS SCHEDULE C";

// Slots and string positions (from 1) of "C010"; line numbers as printed.
namespace schc {
inline constexpr int kMonths = 1;                        // months in operation during 1992
inline constexpr int kGrossReceipts = 5;                 // 1
inline constexpr int kReturns = 6;                       // 2
inline constexpr int kNetReceipts = 7;                   // 3
inline constexpr int kCostOfGoods = 8;                   // 4
inline constexpr int kGrossProfit = 9;                   // 5
inline constexpr int kOtherIncome = 10;                  // 6
inline constexpr int kGrossIncome = 11;                  // 7
inline constexpr int kFirstExpense = 15;                 // 8 advertising
inline constexpr int kLastListedExpense = 32;            // 23 taxes and licenses
inline constexpr int kTravel = 33;                       // 24a
inline constexpr int kMealsAllowed = 34;                 // 24d
inline constexpr int kUtilities = 35;                    // 25
inline constexpr int kWages = 36;                        // 26
inline constexpr int kOtherExpenses = 37;                // 27b
inline constexpr int kFirstOther = 40, kLastOther = 45;  // 27a
inline constexpr int kMealsUnreduced = 46;               // added without the 20% reduction
inline constexpr int kMeals = 47;                        // 24b
inline constexpr int kMealsReduction = 48;               // 24c
inline constexpr int kTotalExpenses = 51;                // 28
inline constexpr int kNetProfit = 52;                    // 31
inline constexpr int kAtRiskLoss = 53;                   // loss not allowed (magnitude)
inline constexpr int kAllowedProfit = 54;                // net profit or allowed loss
inline constexpr int kTentativeProfit = 55;              // 29
inline constexpr int kHomeOffice = 56;                   // 30
inline constexpr int kFirstCost = 60, kLastCost = 64;    // 33-37
inline constexpr int kCostTotal = 65;                    // 38
inline constexpr int kEndingInventory = 66;              // 39
inline constexpr int kGoodsSold = 68;                    // 40
inline constexpr int kSeGross = 90;  // gross income subject to self-employment tax
inline constexpr int kSeNet = 91;    // net profit subject to self-employment tax
// Statutory employee receipts this business put into its person's carry slot (slot 5 when
// the line 1 box is marked, else 0), kept so an edit of slot 5 takes out the old figure.
inline constexpr int kStatutoryCarried = 92;

inline constexpr int kSelector = 1;
inline constexpr int kPerson = 2;                                            // 'T' or 'S'
inline constexpr int kCash = 3, kAccrual = 4;                                // F
inline constexpr int kCost = 5, kLowerOfCost = 6;                            // G
inline constexpr int kInventoryChange = 7;                                   // H (Y/N)
inline constexpr int kHomeOfficeAnswer = 8;                                  // I (Y/N)
inline constexpr int kParticipated = 9;                                      // J (Y/N)
inline constexpr int kStarted = 10;                                          // K (check)
inline constexpr int kStatutoryEmployee = 15;                                // line 1 box
inline constexpr int kAllAtRisk = 19, kSomeNotAtRisk = 20;                   // 32a, 32b
inline constexpr int kBusinessCode = 55, kBusinessCodeWidth = 4;             // B
inline constexpr int kEmployerId = 59, kEmployerIdWidth = 11;                // D
inline constexpr int kPrincipalBusiness = 70, kPrincipalBusinessWidth = 50;  // A
inline constexpr int kBusinessName = 120, kBusinessNameWidth = 40;           // C
inline constexpr int kAddress = 160, kAddressWidth = 40;                     // E
inline constexpr int kOtherAccounting = 220, kOtherAccountingWidth = 20;     // F(3)
inline constexpr int kOtherInventory = 240, kOtherInventoryWidth = 20;       // G(3)
inline constexpr int kOtherDescription = 260, kOtherDescriptionStep = 20;    // 27a
inline constexpr int kOtherDescriptionWidth = 18;
inline constexpr int kCity = 400, kCityWidth = 40;

// Notify codes of the fields whose answers decide where the contributions go.
inline constexpr int kNotifyPerson = 1;
inline constexpr int kNotifyStatutory = 2;
}  // namespace schc

// The screens' handler (pages CN, CI, CD and CC; letter instances).
Answer scheduleCHandler(FormEnv& env, FormRecord& own, Event event);

// Schedule C's module row: one lettered instance per business.
inline constexpr FormModule kScheduleCModule = {
    .form = FormId::kScheduleC,
    .recordCodes = {kScheduleCCode},
    .screens = {{{HandlerId::kScheduleC, &scheduleCHandler, kEraseScheduleCPrompt}}},
    .selectorKind = kLetterSelectors,
};

// The business's own computed slots of f, without touching the carry slots.
void ComputeScheduleC(FormRecord& f);

}  // namespace corv
