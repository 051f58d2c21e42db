// Schedule B, interest and dividend income: three single-instance records, each with its
// own screen and handler. Part I, interest ("B010", screen BI): payer rows with their
// tax-exempt part, feeding Form 1040 lines 8a and 8b. Part II, dividends ("B020", screen
// BD): payer rows with their nontaxable distributions, feeding line 9 and the capital gain
// distributions of line 14 and Schedule D. Part III ("B030", screen BF): the foreign
// account and foreign trust questions, which must be answered above $400 of interest or
// dividends (warning 26).
//
// The complete calculation visits Parts II and III only: Part I depends on nothing but
// its own entries, so its screen keeps its carry slots current.
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

// Part I, "B010"; string positions from 1.
namespace schb1 {
inline constexpr int kPayerRows = 11;
inline constexpr int kFirstAmount = 2;      // slots 2-12
inline constexpr int kFirstTaxExempt = 22;  // slots 22-32
inline constexpr int kListed = 17;          // the amounts of line 1
inline constexpr int kLessTaxExempt = 39;   // minus the tax-exempt parts (line 8b)
inline constexpr int kLine2 = 18;
inline constexpr int kSavingsBonds = 19;                  // 3, excludable interest from Form 8815
inline constexpr int kTaxable = 20;                       // 4
inline constexpr int kFirstPayer = 46, kPayerWidth = 35;  // step 35
}  // namespace schb1

// Part II, "B020"; string positions from 1.
namespace schb2 {
inline constexpr int kPayerRows = 13;
inline constexpr int kFirstAmount = 1;                    // slots 1-13, gross dividends
inline constexpr int kFirstNontaxable = 31;               // slots 31-43
inline constexpr int kGross = 20;                         // 6
inline constexpr int kCapitalGainDistributions = 21;      // 7
inline constexpr int kNontaxable = 22;                    // 8
inline constexpr int kLine9 = 23;                         // 9
inline constexpr int kDividends = 24;                     // 10
inline constexpr int kFirstPayer = 11, kPayerWidth = 35;  // step 35
}  // namespace schb2

// Part III, "B030": Y/N answers at string positions from 1.
namespace schb3 {
inline constexpr int kForeignAccount = 1;                // 11a
inline constexpr int kForeignTrust = 2;                  // 12
inline constexpr int kCountry = 21, kCountryWidth = 26;  // 11b
}  // namespace schb3

// Interest or dividends above this must answer Part III.
inline constexpr Amount kPartIIIThreshold = 400;

// The screens' handlers: BI, BD and BF.
Answer scheduleBInterestHandler(FormEnv& env, FormRecord& own, Event event);
Answer scheduleBDividendsHandler(FormEnv& env, FormRecord& own, Event event);
Answer scheduleBPartIIIHandler(FormEnv& env, FormRecord& own, Event event);

// Schedule B's module row: its three parts.
inline constexpr FormModule kScheduleBModule = {
    .form = FormId::kScheduleB,
    .recordCodes = {kScheduleBInterestCode, kScheduleBDividendsCode, kScheduleBPartIIICode},
    .screens = {{{HandlerId::kScheduleB1, &scheduleBInterestHandler},
                 {HandlerId::kScheduleB2, &scheduleBDividendsHandler},
                 {HandlerId::kScheduleB3, &scheduleBPartIIIHandler}}},
};

// The computes alone, on f.
void ComputeScheduleBInterest(FormEnv& env, FormRecord& f);
void ComputeScheduleBDividends(FormEnv& env, FormRecord& f);
// Warning 26 (during a complete calculation) when Part III is not fully answered although
// T[60] or T[61] is above $400.
void CheckScheduleBPartIII(FormEnv& env, const FormRecord& f);

}  // namespace corv
