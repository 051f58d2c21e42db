// Form 3903, moving expenses (record "3903A", one per return; screens 3903, 3903B and
// 3903C): the distance of the move, the expenses of Sections A to D with meals at 80%, the
// dollar limits of Part II and the deduction of line 19, posted to T[97] for Schedule A
// line 18. Every compute recomputes the whole form.
//
// The limits depend on the filing status (a separate return whose spouses lived together
// and both started work in 1992 has half of them), so the complete calculation visits the
// form each time: a change of status reaches Schedule A in one calculation. The distance
// test of line 3 is shown on the form; the program applies no limit from it.
//
// Entries are added in 64 bits and each line is kept within what a slot holds, so large
// entries can never wrap a total below its limit, and the deduction is never negative.
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

inline constexpr char kEraseForm3903Prompt[] = "ERASE ALL OF FORM 3903";

// Slots and string positions (from 1) of "3903A"; line numbers as printed.
namespace f3903 {
inline constexpr int kMilesToNewWorkplace = 1;  // 1
inline constexpr int kMilesToOldWorkplace = 2;  // 2
inline constexpr int kDistance = 3;             // 3
// Part I, Section A.
inline constexpr int kHouseholdGoods = 5;  // 4
// Section B, moving from the old to the new home.
inline constexpr int kTravel = 10;        // 5
inline constexpr int kMeals = 11;         // 6
inline constexpr int kMealsAllowed = 14;  // 7
inline constexpr int kMoveTotal = 15;     // 8
// Section C, pre-move househunting and temporary quarters (lines 9, 10 and 12 are the
// three slots summed on line 13).
inline constexpr int kHousehunting = 20;         // 9
inline constexpr int kTemporaryQuarters = 21;    // 10
inline constexpr int kHuntingMealsAllowed = 22;  // 12
inline constexpr int kHuntingTotal = 25;         // 13
inline constexpr int kHuntingMeals = 28;         // 11
// Section D, qualified real estate expenses.
inline constexpr int kOldHomeExpenses = 40;  // 14
inline constexpr int kNewHomeExpenses = 41;  // 15
// Part II.
inline constexpr int kHuntingLimited = 43;     // 16
inline constexpr int kRealEstateTotal = 44;    // 17
inline constexpr int kRealEstateLimited = 45;  // 18
inline constexpr int kDeduction = 48;          // 19

// Line 14: 'Y' for box a (selling or exchanging the old home), 'N' for box b (settling
// an unexpired lease); line 15: 'Y' for box a (buying the new home), 'N' for box b (a new
// lease).
inline constexpr int kOldHomeKind = 11;
inline constexpr int kNewHomeKind = 12;
// 'Y': married filing separately and living at the end of 1992 with a spouse who also
// started work in 1992 (the half limits).
inline constexpr int kSpouseAlsoStarted = 13;

// The dollar limits of lines 16 and 18, whole and halved.
inline constexpr Amount kHuntingLimit = 1500, kHuntingLimitHalf = 750;
inline constexpr Amount kRealEstateLimit = 3000, kRealEstateLimitHalf = 1500;
}  // namespace f3903

// The screens' handler (pages 3903, 3903B and 3903C).
Answer form3903Handler(FormEnv& env, FormRecord& own, Event event);

// Form 3903's module row.
inline constexpr FormModule kForm3903Module = {
    .form = FormId::kForm3903,
    .recordCodes = {kForm3903Code},
    .screens = {{{HandlerId::kForm3903, &form3903Handler, kEraseForm3903Prompt}}},
};

// The compute alone, on f: every computed line, and T[97].
void ComputeForm3903(FormEnv& env, FormRecord& f);

}  // namespace corv
