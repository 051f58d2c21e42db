#include "core/edition_captions.h"

#include "forms/earned_income_credit.h"
#include "forms/form2210.h"
#include "forms/form8615.h"

namespace corv {

namespace {

// Whole dollars with thousands commas, with or without the dollar sign.
std::string dollars(Amount amount, bool sign) {
  const std::string digits = std::to_string(amount);
  std::string text = sign ? "$" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(',');
    text.push_back(digits[i]);
  }
  return text;
}

// Form 8615 screen 1: line 2's "$1,100" and "$550" on rows 16 and 18.
constexpr int kLine2Row = 16, kLine2StandardColumn = 18, kLine2HalfColumn = 50;
constexpr int kLine2EnterRow = 18, kLine2EnterStandardColumn = 9, kLine2EnterHalfColumn = 29;
// Schedule EIC screen 3: line 10's phase-out start.
constexpr int kTableARow = 16, kTableAColumn = 49;
// Form 2210 screen 6: the days of the year of lines 31 and 33.
constexpr int kLine31Row = 9, kLine33Row = 15, kDaysColumn = 23;

}  // namespace

std::vector<ScreenCaption> EditionCaptions(std::string_view screen, Edition e) {
  if (screen == "8615") {
    const f8615::Subtractions& s = f8615::kSubtractions[EditionIndex(e)];
    return {{kLine2StandardColumn, kLine2Row, dollars(s.standard, true)},
            {kLine2HalfColumn, kLine2Row, dollars(s.half, true)},
            {kLine2EnterStandardColumn, kLine2EnterRow, dollars(s.standard, true)},
            {kLine2EnterHalfColumn, kLine2EnterRow, dollars(s.half, true)}};
  }
  if (screen == "EIC3") {
    return {{kTableAColumn, kTableARow, dollars(EicFiguresOf(e).phaseOutStart, false)}};
  }
  if (screen == "2210E") {
    const f2210::RatePeriods& r = f2210::kRatePeriods[EditionIndex(e)];
    return {{kDaysColumn, kLine31Row, std::to_string(r.divisors[0] / f2210::kDivisorScale)},
            {kDaysColumn, kLine33Row, std::to_string(r.divisors[1] / f2210::kDivisorScale)}};
  }
  return {};
}

}  // namespace corv
