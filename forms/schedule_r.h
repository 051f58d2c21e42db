// Schedule R, credit for the elderly or the disabled (record "R010", screens RQ, RC and the
// credit limit worksheet RW): the box of Part I found from the ages, the disability answers
// and the filing status, the credit of Part III, and its limit by the tentative minimum tax
// of Form 6251 when the return has business income and a high income. One handler serves
// the three screens; every compute recomputes the whole schedule and posts the credit to
// T[80] for Form 1040 line 42.
//
// No box means no credit: a return without the record, or whose answers fit no box,
// carries 0.
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

inline constexpr char kEraseScheduleRPrompt[] = "ERASE ALL OF SCHEDULE R";

// Slots and string positions (from 1) of "R010"; line numbers as printed.
namespace schr {
// Part I answers (Y/N) and the box they make.
inline constexpr int kYou65 = 1;        // you were 65 or older
inline constexpr int kYouDisabled = 2;  // you were under 65 and retired on disability
inline constexpr int kSpouse65 = 3;     // the same for the spouse
inline constexpr int kSpouseDisabled = 4;
inline constexpr int kLivedApart = 5;  // separate return, did not live with the spouse
inline constexpr int kBox = 1;         // 1-9, 0 when no box applies

// The boxes of Part I.
inline constexpr int kNoBox = 0;
inline constexpr int kBoxSingleAged = 1;            // single, 65 or older
inline constexpr int kBoxSingleDisabled = 2;        // single, under 65 and disabled
inline constexpr int kBoxJointBothAged = 3;         // joint, both 65 or older
inline constexpr int kBoxJointOneDisabled = 4;      // joint, both under 65, one disabled
inline constexpr int kBoxJointBothDisabled = 5;     // joint, both under 65 and disabled
inline constexpr int kBoxJointAgedDisabled = 6;     // joint, one 65, the other disabled
inline constexpr int kBoxJointAgedNotDisabled = 7;  // joint, one 65, the other not disabled
inline constexpr int kBoxSeparateAged = 8;          // separate, lived apart, 65 or older
inline constexpr int kBoxSeparateDisabled = 9;      // separate, lived apart, disabled
inline constexpr int kLastBox = 9;

// Part II, the statement of permanent and total disability.
inline constexpr int kStatementFiled = 6;  // the box of Part II
inline constexpr int kDisabledName = 11, kDisabledNameWidth = 55;
inline constexpr int kDateRetired = 71, kDateRetiredWidth = 20;

// Part III.
inline constexpr int kInitialAmount = 2;             // 10
inline constexpr int kYourDisabilityIncome = 21;     // 11
inline constexpr int kSpouseDisabilityIncome = 22;   // 11
inline constexpr int kBox6Amount = 23;               // 11: 5,000 for box 6
inline constexpr int kDisabilityIncome = 3;          // 11
inline constexpr int kSmallerAmount = 4;             // 12
inline constexpr int kNontaxableSocialSecurity = 5;  // 13a
inline constexpr int kOtherNontaxable = 6;           // 13b
inline constexpr int kNontaxableTotal = 7;           // 13c
inline constexpr int kAgi = 8;                       // 14
inline constexpr int kIncomeThreshold = 9;           // 15
inline constexpr int kExcessIncome = 10;             // 16
inline constexpr int kHalfExcess = 11;               // 17
inline constexpr int kReductions = 12;               // 18
inline constexpr int kCreditBase = 13;               // 19
inline constexpr int kTentativeCredit = 14;          // 20
inline constexpr int kCredit = 16;                   // 21
inline constexpr int kFirstCleared = 7, kLastCleared = 16;

// The credit limit worksheet of line 21 (screen RW), lines 1-8.
inline constexpr int kBusinessIncome = 7, kBusinessIncomeWidth = 3;  // "YES" or "NO "
inline constexpr int kWsTotalIncome = 40;                            // 1
inline constexpr int kWsForm6251Line6b = 41;                         // 2
inline constexpr int kWsForm6251Line2 = 42;                          // 3
inline constexpr int kWsSum = 31;                                    // 4
inline constexpr int kWsIncomeLimit = 30;                            // 5
inline constexpr int kWsTaxLessCareCredit = 32;                      // 6
inline constexpr int kWsMinimumTax = 33;                             // 7
inline constexpr int kWsCreditLimit = 34;                            // 8
inline constexpr int kWsFirst = 30, kWsLast = 42;
}  // namespace schr

// The screens' handler (pages RQ, RC and RW). Warning 9 is raised during a complete
// calculation.
Answer scheduleRHandler(FormEnv& env, FormRecord& own, Event event);

// Schedule R's module row.
inline constexpr FormModule kScheduleRModule = {
    .form = FormId::kScheduleR,
    .recordCodes = {kScheduleRCode},
    .screens = {{{HandlerId::kScheduleR, &scheduleRHandler, kEraseScheduleRPrompt}}},
};

// The box of Part I for the answers of f and the return's filing status; 0 when none.
int ScheduleRBox(const FormEnv& env, const FormRecord& f);

// The compute alone, on f.
void ComputeScheduleR(FormEnv& env, FormRecord& f);

}  // namespace corv
