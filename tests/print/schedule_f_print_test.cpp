// The print preparation of Schedule F, run as the print run runs its queue entries, with
// the printed lines collected; a filled farm of the spouse against its golden printout.
//
// CORV92_UPDATE_SNAPS=1 (that value only) rewrites the golden printout under
// tests/print/golden/ instead of comparing it, and the test that rewrote it reports itself
// skipped.
#include <gtest/gtest.h>

#include "tests/print/form_print_fixture.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/schedule_f.h"
#include "forms/taxpayer_record.h"
#include "print/print_forms.h"
#include "storage/record_store.h"
#include "tests/print/print_harness.h"

namespace corv {
namespace {

using namespace schf;

constexpr size_t kPageLines = 60;

class ScheduleFPrintTest : public FormPrintTest {
 protected:
  ScheduleFPrintTest() { nameTheCouple(); }

  // Stores farm `letter` computed as its screens leave it; answers are (position, text).
  void storeFarm(char letter, const SlotValues& slots, const Texts& answers) {
    FormRecord f = typedRecord(slots, answers);
    f.at(kSelector) = letter;
    ComputeScheduleF(f);
    storeComputed(kScheduleFCode, letter, f, 400);
  }
};

// The spouse's farm by the accrual method: both pages, under the spouse's name and number.
TEST_F(ScheduleFPrintTest, SpousesAccrualFarm) {
  storeFarm('B',
            {{kResaleSales, 5000},
             {kResaleCost, 3000},
             {kCoopTotal, 900},
             {kCoopTaxable, 800},
             {kFirstExpense, 1200},       // 12
             {kFirstExpense + 11, 2500},  // 23a
             {kFirstOther, 75},           // 34a
             {kLastOther, 125},           // 34f
             {kAccrualSales, 30000},
             {kAccrualCoopTotal, 1500},
             {kAccrualCoopTaxable, 1000},
             {kAccrualCccForfeited, 700},
             {kAccrualCccTaxable, 400},
             {kBeginningInventory, 8000},
             {kPurchases, 4000},
             {kEndingInventory, 7000},
             {kAtRiskLoss, 0}},
            {{kPerson, "S"},
             {kAccrual, "Y"},
             {kParticipated, "Y"},
             {kDeferElection, "Y"},
             {kAllAtRisk, "Y"},
             {kPrincipalProduct, "DAIRY"},
             {kActivityCode, "0211"},
             {kEmployerId, "36-1234567"},
             {kFarmName, "MEADOW FARM"},
             {kOtherDescription, "VETERINARY SUPPLIES"},
             {kOtherDescription + 5 * kOtherDescriptionWidth, "MARKETING"}});
  print(print_row::kScheduleFPage1, 'B');
  ASSERT_TRUE(interpreter.instance.printed);
  EXPECT_EQ(lines.size(), kPageLines);
  EXPECT_NE(lineWith("JANE DOE").find("444-55-6666"), std::string::npos);
  EXPECT_EQ(lineWith("DOE JOHN AND JANE"), "");
  EXPECT_EQ(boxBefore("Accrual"), 'X');
  EXPECT_EQ(boxBefore("Cash"), ' ');
  EXPECT_EQ(lineWith("limitations on losses").substr(67), "YES");
  EXPECT_EQ(boxBefore("All investment is at risk"), 'X');
  EXPECT_EQ(boxBefore("Some is not at risk"), ' ');
  // Line 11 is Part III's line 51: 31400 less the 5000 of line 50.
  EXPECT_NE(lineWith("11  Gross income").find("26,400."), std::string::npos);
  EXPECT_NE(lineWith("and Schedule SE, line 1").find("22,500."), std::string::npos);
  EXPECT_NE(lineWith("continued on Page 2"), "");
  std::string text = printed();

  print(print_row::kScheduleFPage2, 'B');
  ASSERT_TRUE(interpreter.instance.printed);
  EXPECT_LE(lines.size(), kPageLines);
  EXPECT_NE(lineWith("JANE DOE").find("444-55-6666"), std::string::npos);
  EXPECT_NE(lineWith("and on page 1, line 11").find("26,400."), std::string::npos);
  text += "--- page 2 ---\n" + printed();
  expectGolden("schedule_f_spouse.txt", text);
}

// The cash method: no note about page 2 and no page 2; the taxpayer's farm carries the
// taxpayer's name; a loss with some investment not at risk.
TEST_F(ScheduleFPrintTest, CashFarmHasNoPage2) {
  storeFarm('A', {{kRaisedSales, 1000}, {kFirstExpense, 4000}, {kAtRiskLoss, 1000}},
            {{kPerson, "T"}, {kCash, "Y"}, {kParticipated, "N"}, {kSomeNotAtRisk, "Y"}});
  print(print_row::kScheduleFPage1, 'A');
  ASSERT_TRUE(interpreter.instance.printed);
  EXPECT_NE(lineWith("JOHN DOE").find("111-22-3333"), std::string::npos);
  EXPECT_EQ(boxBefore("Cash"), 'X');
  EXPECT_EQ(boxBefore("Accrual"), ' ');
  EXPECT_EQ(lineWith("limitations on losses").substr(67), "NO");
  EXPECT_EQ(boxBefore("Some is not at risk"), 'X');
  EXPECT_NE(lineWith("and Schedule SE, line 1").find("(3,000.)"), std::string::npos);
  EXPECT_NE(lineWith("at-risk rules").find("1,000."), std::string::npos);
  EXPECT_NE(lineWith("Net profit or allowed loss").find("(2,000.)"), std::string::npos);
  EXPECT_EQ(lineWith("continued on Page 2"), "");
  EXPECT_NE(lineWith("Paperwork Reduction Act Notice"), "");

  print(print_row::kScheduleFPage2, 'A');
  EXPECT_FALSE(interpreter.instance.printed);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace corv
