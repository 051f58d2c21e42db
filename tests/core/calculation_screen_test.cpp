// The calculation screen writes each warning on its row as the calculation raises it, and
// says so on its own row when the report is full rather than writing over a kept warning.
#include "core/calculation_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "forms/complete_calculation.h"
#include "tests/core/forms_screen_fixture.h"

namespace corv {
namespace {

std::string padded(std::string_view text) {
  return std::string(text) + std::string(80 - text.size(), ' ');
}

TEST(CalculationScreen, ShowsEachWarningOnItsRowAsRaised) {
  FormsScreenFixture f;
  EXPECT_EQ(runCalculationScreen(f.env, f.con.video), 1);
  EXPECT_EQ(f.screenRow(3), padded(WarningText(warning::kNeitherExemptionBox)));
  EXPECT_EQ(f.screenRow(4), std::string(80, ' '));
  EXPECT_EQ(f.env.state.warningSink, nullptr);
}

TEST(CalculationScreen, WarningsBeyondTheReportAreCountedNotWrittenOverIt) {
  FormsScreenFixture f;
  CalculationScreenWarnings sink(f.con.video);
  CalculatingScope calc(f.env);
  f.env.state.warningSink = &sink;
  std::vector<int> raised;
  for (int n = 1; n <= warning::kLast; ++n) {
    if (!WarningText(n).empty()) raised.push_back(n);  // 25 different warnings
  }
  for (int n : raised) Warn(f.env, n);
  f.env.state.warningSink = nullptr;
  for (int k = 0; k < kMaxWarnings; ++k) {
    EXPECT_EQ(f.screenRow(k + 3), padded(WarningText(raised[k]))) << k;
  }
  EXPECT_EQ(f.screenRow(kWarningsNotKeptRow),
            padded("5 more warnings were found than the report keeps (20)."));
}

}  // namespace
}  // namespace corv
