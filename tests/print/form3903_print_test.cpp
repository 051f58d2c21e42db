// The print preparation of Form 3903, run as the print run runs its queue entry, with the
// printed lines collected; a filled move against its golden printout.
//
// CORV92_UPDATE_SNAPS=1 (that value only) rewrites the golden printout under
// tests/print/golden/ instead of comparing it, and the test that rewrote it reports itself
// skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/form3903.h"
#include "forms/taxpayer.h"
#include "forms/taxpayer_record.h"
#include "print/print_forms.h"
#include "storage/record_store.h"
#include "tests/print/form_print_fixture.h"
#include "tests/print/print_harness.h"

namespace corv {
namespace {

using namespace f3903;

class Form3903PrintTest : public FormPrintTest {
 protected:
  // Stores the form as its screens leave it on a return of the filing status.
  void storeForm(char status, std::vector<std::pair<int, Amount>> slots, std::string answers) {
    records.taxpayer.at(tpos::kFilingStatus) = status;
    RefreshStatusForTest();
    FormRecord f = typedRecord(slots, {{kOldHomeKind, answers}});
    ComputeForm3903(env, f);
    storeComputed(kForm3903Code, ' ', f, 20);
  }
  void RefreshStatusForTest() { taxpayerHandler(env, records.taxpayer, ev::kRecompute); }
};

// A separate return whose spouses both started work: the half limits, box a of line 14
// and box b of line 15.
TEST_F(Form3903PrintTest, SeparateReturnWithTheHalfLimits) {
  storeForm('3',
            {{kMilesToNewWorkplace, 1240},
             {kMilesToOldWorkplace, 12},
             {kHouseholdGoods, 3850},
             {kTravel, 420},
             {kMeals, 180},
             {kHousehunting, 600},
             {kTemporaryQuarters, 450},
             {kHuntingMeals, 240},
             {kOldHomeExpenses, 2100},
             {kNewHomeExpenses, 350}},
            "YNY");
  print(print_row::kForm3903);
  ASSERT_TRUE(interpreter.instance.printed);
  EXPECT_NE(lineWith("DOE JOHN AND JANE").find("111-22-3333"), std::string::npos);
  EXPECT_NE(lineWith(" 3 Subtract line 2").size(), 0u);
  EXPECT_NE(lineWith("   than zero").find("1,228"), std::string::npos);
  EXPECT_EQ(marksOn("14 Expenses of"), "X");
  EXPECT_EQ(marksOn("settling an unexpired lease"), " ");
  EXPECT_EQ(marksOn("15 Expenses of"), " ");
  EXPECT_EQ(marksOn("getting a new lease"), "X");
  EXPECT_NE(lineWith(" 8 Add lines 5 and 7").find("564."), std::string::npos);  // 420 + 144
  EXPECT_NE(lineWith("13 Add lines 9, 10").find("1,242."), std::string::npos);  // + 192
  // Lines 16 and 18 are the half limits: 750 and then 1,500 of 3,200.
  EXPECT_NE(lineWith("moving expense deduction").find("5,914."), std::string::npos);
  expectGolden("form3903.txt", printed());
}

TEST_F(Form3903PrintTest, NoFormNothingPrinted) {
  print(print_row::kForm3903);
  EXPECT_FALSE(interpreter.instance.printed);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace corv
