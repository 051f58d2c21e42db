// The supplemental statements (records "W090" plus a letter, screen SS): detail lines for
// any form or schedule whose line needs more room than the form gives, each statement
// naming the form it belongs to and what it lists. Eighteen lines of a text and an amount
// in cents, totalled in whole dollars. The statements only print; no other form reads
// them, and the complete calculation does not visit them.
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

// Slots (cents, the total in dollars) and string positions (from 1) of "W090".
namespace supp {
inline constexpr int kSelector = 1;
inline constexpr int kForm = 2, kFormWidth = 20;  // the form or schedule it belongs to
inline constexpr int kDescription = 22, kDescriptionWidth = 35;
// The instance list shows the form and the description together.
inline constexpr int kInstanceDescriptionWidth = kFormWidth + kDescriptionWidth;

inline constexpr int kLines = 18;
inline constexpr int kFirstAmount = 0, kLastAmount = kLines - 1;  // line j's amount is slot j
inline constexpr int kTotal = 20;                                 // whole dollars
inline constexpr int kFirstText = 63, kTextWidth = 25;
// Line j's text (0-17) begins at this position.
inline constexpr int textOf(int j) {
  return kFirstText + j * kTextWidth;
}
}  // namespace supp

// The screen's handler (letter instances).
Answer supplementalHandler(FormEnv& env, FormRecord& own, Event event);

// The supplemental statements' module row: one lettered instance per statement.
inline constexpr FormModule kSupplementalModule = {
    .form = FormId::kSupplemental,
    .recordCodes = {kSupplementalCode},
    .screens = {{{HandlerId::kSupplemental, &supplementalHandler}}},
    .selectorKind = kLetterSelectors,
};

// The total of f's lines in whole dollars, into slot 20.
void ComputeSupplemental(FormRecord& f);

}  // namespace corv
