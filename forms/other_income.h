// The other-income worksheet (record "W020", screen OI): up to eight described amounts in
// cents, totalled in dollars for Form 1040 line 22, with the description the line shows.
// One short description fits on the line; several entries, or a description too long for
// the line, are listed on a separate statement and the line reads "SCHEDULE ATTACHED".
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

inline constexpr char kScheduleAttached[] = "SCHEDULE ATTACHED";

// Slots (cents) and string positions (from 1) of "W020".
namespace oi {
inline constexpr int kRows = 8;
inline constexpr int kFirstAmount = 0, kLastAmount = 7;  // one per row
inline constexpr int kTotal = 15;                        // whole dollars
inline constexpr int kFirstDescription = 31, kDescriptionWidth = 30;
// Row r's description (0-7) begins at this position.
inline constexpr int descriptionOf(int r) {
  return kFirstDescription + r * kDescriptionWidth;
}
}  // namespace oi

// Computes the worksheet on f, posts T[25] and the line 22 description; true when
// a separate statement is needed.
bool ComputeOtherIncome(FormEnv& env, FormRecord& f);

// The screen's handler: the compute event answers kYes when a statement is attached, else kNo.
Answer otherIncomeHandler(FormEnv& env, FormRecord& own, Event event);

// The other income worksheet's module row.
inline constexpr FormModule kOtherIncomeModule = {
    .form = FormId::kOtherIncome,
    .recordCodes = {kOtherIncomeCode},
    .screens = {{{HandlerId::kOtherIncome, &otherIncomeHandler}}},
};

}  // namespace corv
