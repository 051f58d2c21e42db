// Schedule SE, self-employment tax (long form): one record per person ("S010" plus 'T'
// or 'S', screens SE, ST and SO). It takes the person's net farm and nonfarm profits from
// the carry slots of Schedules F and C, applies the optional methods, and computes the
// social security part (12.4% up to the $55,500 wage base less the person's social
// security wages and tips) and the Medicare part (2.9% up to $130,200 less Medicare
// wages and tips). It posts the tax (T[84]), one half of it (T[156]), and the net
// earnings that the IRA worksheet, the earned income credit and Form 2441 use.
//
// A person with a tax whose record does not exist yet gets it marked modified, so that
// the complete calculation stores the schedule the return's tax relies on.
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

inline constexpr char kEraseScheduleSEPrompt[] = "ERASE ALL OF THIS SCHEDULE SE";

// Slots and string positions (from 1) of "S010"; line numbers as printed.
namespace schse {
inline constexpr int kFarmGross = 6;           // gross farm income, both sources
inline constexpr int kNonfarmGross = 7;        // gross nonfarm income, both sources
inline constexpr int kOptionalMaximum = 10;    // 16
inline constexpr int kFarmOptional = 11;       // 17
inline constexpr int kOptionalLeft = 12;       // 18
inline constexpr int kNonfarmOptional = 13;    // 19
inline constexpr int kFarmProfit = 21;         // 1, from Schedule F
inline constexpr int kFarmPartnership = 22;    // 1
inline constexpr int kNonfarmProfit = 23;      // 2, from Schedule C
inline constexpr int kOtherNonfarm = 24;       // 2
inline constexpr int kPrintedNonfarmAdd = 25;  // added to line 2 on the printout
inline constexpr int kFarmLine = 30;           // 1
inline constexpr int kNonfarmLine = 31;        // 2
inline constexpr int kCombined = 32;           // 3
inline constexpr int kReduced = 33;            // 4a
inline constexpr int kOptionalTotal = 34;      // 4b
inline constexpr int kSelfEmployment = 35;     // 4c
inline constexpr int kFarmGrossCarried = 42;
inline constexpr int kFarmGrossOther = 43;  // gross farm partnership income
inline constexpr int kNonfarmGrossCarried = 44;
inline constexpr int kNonfarmGrossOther = 45;
inline constexpr int kNetEarnings = 60;          // 6
inline constexpr int kWageBase = 61;             // 7
inline constexpr int kSocialSecurityTotal = 62;  // 8c
inline constexpr int kWageBaseLeft = 63;         // 9
inline constexpr int kSocialSecurityPart = 64;   // 10
inline constexpr int kMedicareBase = 65;         // 11
inline constexpr int kMedicareTotal = 66;        // 12c
inline constexpr int kMedicareBaseLeft = 67;     // 13
inline constexpr int kMedicarePart = 68;         // 14
inline constexpr int kTax = 70;                  // 15
inline constexpr int kChurchIncome = 71;         // 5a
inline constexpr int kChurchReduced = 72;        // 5b
inline constexpr int kSocialSecurityWages = 73;  // 8a
inline constexpr int kSocialSecurityTips = 74;   // 8b
inline constexpr int kMedicareWages = 75;        // 12a
inline constexpr int kMedicareTips = 76;         // 12b
inline constexpr int kW2SocialSecurityWages = 77;
inline constexpr int kW2MedicareWages = 78;
inline constexpr int kRrtaForMedicare = 79;
inline constexpr int kRrta = 80;  // RRTA compensation

inline constexpr int kSelector = 1;                          // 'T' or 'S'
inline constexpr int kFarmElected = 2, kNonfarmElected = 3;  // Y/N
inline constexpr int kExemptMinister = 5;                    // A: Form 4361 filed (check)
inline constexpr int kFarmAllowed = 6, kNonfarmAllowed = 9, kAllowedWidth = 3;  // "YES"/"NO "

// 1992 figures.
inline constexpr Amount kSocialSecurityWageBase = 55500;
inline constexpr Amount kMedicareWageBase = 130200;
inline constexpr Amount kOptionalLimit = 1600;
inline constexpr Amount kFarmGrossLimit = 2400;
inline constexpr Amount kProfitLimit = 1733;
inline constexpr Amount kMinimumEarnings = 400;
inline constexpr Amount kMinimumChurch = 100;
}  // namespace schse

// The screens' handler (pages SE, ST and SO; taxpayer/spouse instances).
Answer scheduleSEHandler(FormEnv& env, FormRecord& own, Event event);

// Schedule SE's module row: one instance each for the taxpayer and the spouse.
inline constexpr FormModule kScheduleSEModule = {
    .form = FormId::kScheduleSE,
    .recordCodes = {kScheduleSECode},
    .screens = {{{HandlerId::kScheduleSE, &scheduleSEHandler, kEraseScheduleSEPrompt}}},
    .selectorKind = kPersonSelectors,
};

// The compute alone, on f, with its carry slots.
void ComputeScheduleSE(FormEnv& env, FormRecord& f);

}  // namespace corv
