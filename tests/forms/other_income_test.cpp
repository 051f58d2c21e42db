#include "forms/other_income.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms_fixture.h"

namespace corv {
namespace {

class OtherIncomeTest : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override { ctx.record = &records.screen; }
  void row(int r, std::string_view description, Amount cents) {
    records.screen.setText(oi::descriptionOf(r), description, oi::kDescriptionWidth);
    records.screen.slots[oi::kFirstAmount + r] = cents;
  }
  int compute() {
    return static_cast<int>(otherIncomeHandler(env, *env.ctx.record, ev::kRecompute));
  }
  std::string line22() const {
    return std::string(
        records.taxpayer.text(tpos::kLine22Description, tpos::kLine22DescriptionWidth));
  }
};

TEST_F(OtherIncomeTest, TheLineShowsOneShortEntryElseTheScheduleIsAttached) {
  struct Row {
    int r;
    const char* description;
    Amount cents;
  };
  struct Case {
    const char* what;
    std::vector<Row> rows;
    int attached;
    const char* line22;
    Amount total;
  } cases[] = {
      {"one word", {{0, "JURY", 10050}}, 0, "JURY", 101},
      {"21 characters fit", {{0, "PRIZE FROM RADIO SHOW", 100}}, 0, "PRIZE FROM RADIO SHOW", 1},
      {"22 do not", {{0, "PRIZES FROM RADIO SHOW", 100}}, 1, "SCHEDULE ATTACHED", 1},
      {"two rows", {{0, "JURY", 10050}, {1, "PRIZE", 2000}}, 1, "SCHEDULE ATTACHED", 121},
      {"a later amount alone", {{0, "JURY", 100}, {7, "", 49}}, 1, "SCHEDULE ATTACHED", 1},
      {"a later description alone", {{3, "GAMBLING", 0}}, 1, "SCHEDULE ATTACHED", 0},
      {"a negative amount", {{0, "NOL CARRYOVER", -150}}, 0, "NOL CARRYOVER", -2},
      {"nothing", {}, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    records.screen.clear();
    records.taxpayer.setText(tpos::kLine22Description, "STALE TEXT", 21);
    for (const Row& r : c.rows) row(r.r, r.description, r.cents);
    EXPECT_EQ(compute(), c.attached);
    std::string expected(c.line22);
    expected.resize(tpos::kLine22DescriptionWidth, ' ');
    EXPECT_EQ(line22(), expected);
    EXPECT_EQ(records.screen.slots[oi::kTotal], c.total);
    EXPECT_EQ(env.T(tslot::kOtherIncome), c.total);
  }
}

TEST_F(OtherIncomeTest, LargeRowsDoNotOverflow) {
  for (int r = 0; r < oi::kRows; ++r) row(r, "AWARD", 2000000000);  // $20,000,000.00 each
  compute();
  EXPECT_EQ(env.T(tslot::kOtherIncome), 160000000);
}

}  // namespace
}  // namespace corv
