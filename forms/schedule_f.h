// Schedule F, profit or loss from farming: one record per farm ("F010" plus a letter,
// screens FN, FI, FE, FT and FA), each belonging to the taxpayer or the spouse. The handler
// adds every farm's gross income and its net profit or allowed loss into per-person carry
// slots (kScheduleFGross, kScheduleFNet) that feed Form 1040 line 19 and Schedule SE.
//
// The two figures a farm contributes are its own computed slots, line 11 and the net profit
// or allowed loss, and nothing but a compute writes them, so they always say what the farm
// put into its person's slots. While one farm is edited the others are not read: each
// compute first takes those figures out and then adds the new ones. When the person is typed
// the handler first moves the farm's figures to the new person's slots, and an erased farm
// leaves them at once: the totals stay exact while editing. The complete calculation
// rebuilds them from every farm (events 11-13).
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

inline constexpr char kEraseScheduleFPrompt[] = "ERASE ALL OF THIS SCHEDULE F";

// Slots and string positions (from 1) of "F010"; line numbers as printed.
namespace schf {
// Part I, farm income by the cash method. The right column of lines 3-10 is slots 1-10.
inline constexpr int kResaleSales = 13;    // 1
inline constexpr int kResaleCost = 14;     // 2
inline constexpr int kResaleProfit = 1;    // 3
inline constexpr int kRaisedSales = 2;     // 4
inline constexpr int kCoopTotal = 15;      // 5a
inline constexpr int kCoopTaxable = 3;     // 5b
inline constexpr int kProgramTotal = 16;   // 6a
inline constexpr int kProgramTaxable = 4;  // 6b
inline constexpr int kCccElected = 5;      // 7a
inline constexpr int kCccForfeited = 17;   // 7b
inline constexpr int kCccTaxable = 6;      // 7c
inline constexpr int kCropReceived = 18;   // 8a
inline constexpr int kCropTaxable = 7;     // 8b
inline constexpr int kCropDeferred = 8;    // 8d
inline constexpr int kCustomHire = 9;      // 9
inline constexpr int kOtherIncome = 10;    // 10
inline constexpr int kFirstCashIncome = kResaleProfit, kLastCashIncome = kOtherIncome;
inline constexpr int kCashIncome = 11;   // lines 3-10 added
inline constexpr int kGrossIncome = 12;  // 11

// Part II, farm expenses: lines 12 to 34e are slots 19-47 in the order of the form (12 car
// and truck ... 23a mortgage interest 30, 23b other interest 31, ... 26a rent of vehicles
// 34, 26b other rent 35, ... 33 veterinary 42, 34a-34e other 43-47); slot 48 has no line
// and line 34f is slot 80.
inline constexpr int kFirstExpense = 19;  // 12
inline constexpr int kLastExpense = 48;
inline constexpr int kFirstOther = 43;     // 34a (34a-34e are slots 43-47)
inline constexpr int kLastOther = 80;      // 34f
inline constexpr int kTotalExpenses = 49;  // 35
inline constexpr int kNetProfit = 52;      // 36
inline constexpr int kAtRiskLoss = 53;     // loss not allowed (magnitude)
inline constexpr int kAllowedProfit = 54;  // net profit or allowed loss

// Part III, farm income by the accrual method. The right column of lines 38-44 is slots
// 60-67.
inline constexpr int kAccrualSales = 60;           // 38
inline constexpr int kAccrualCoopTaxable = 61;     // 39b
inline constexpr int kAccrualProgramTaxable = 62;  // 40b
inline constexpr int kAccrualCccElected = 63;      // 41a
inline constexpr int kAccrualCccTaxable = 64;      // 41c
inline constexpr int kAccrualCrop = 65;            // 42
inline constexpr int kAccrualCustomHire = 66;      // 43
inline constexpr int kAccrualOtherIncome = 67;     // 44
inline constexpr int kFirstAccrualIncome = kAccrualSales;
inline constexpr int kLastAccrualIncome = kAccrualOtherIncome;
inline constexpr int kAccrualIncome = 68;        // 45
inline constexpr int kCostSold = 69;             // 50
inline constexpr int kAccrualGross = 70;         // 51
inline constexpr int kAccrualCoopTotal = 71;     // 39a
inline constexpr int kAccrualProgramTotal = 72;  // 40a
inline constexpr int kAccrualCccForfeited = 73;  // 41b
inline constexpr int kBeginningInventory = 75;   // 46
inline constexpr int kPurchases = 76;            // 47
inline constexpr int kInventoryAvailable = 77;   // 48
inline constexpr int kEndingInventory = 78;      // 49

inline constexpr int kSelector = 1;
inline constexpr int kPerson = 2;                                          // 'T' or 'S'
inline constexpr int kCash = 3, kAccrual = 4;                              // C
inline constexpr int kParticipated = 5;                                    // E (Y/N)
inline constexpr int kDeferElection = 11;                                  // 8c
inline constexpr int kAllAtRisk = 13, kSomeNotAtRisk = 14;                 // 37a, 37b
inline constexpr int kPrincipalProduct = 77, kPrincipalProductWidth = 50;  // A
inline constexpr int kActivityCode = 127, kActivityCodeWidth = 4;          // B
inline constexpr int kEmployerId = 135, kEmployerIdWidth = 11;             // D
inline constexpr int kFarmName = 156, kFarmNameWidth = 45;
inline constexpr int kOtherDescription = 201, kOtherDescriptionWidth = 22;  // 34a, then 34b ...

// Notify code of the field whose answer decides where the contributions go.
inline constexpr int kNotifyPerson = 1;
}  // namespace schf

// The screens' handler (pages FN, FI, FE, FT and FA; letter instances).
Answer scheduleFHandler(FormEnv& env, FormRecord& own, Event event);

// Schedule F's module row: one lettered instance per farm.
inline constexpr FormModule kScheduleFModule = {
    .form = FormId::kScheduleF,
    .recordCodes = {kScheduleFCode},
    .screens = {{{HandlerId::kScheduleF, &scheduleFHandler, kEraseScheduleFPrompt}}},
    .selectorKind = kLetterSelectors,
};

// The farm's own computed slots of f, without touching the carry slots.
void ComputeScheduleF(FormRecord& f);

}  // namespace corv
