// The print preparation of Schedules C and SE, run as the print run runs their queue
// entries, with the printed lines collected.
#include <gtest/gtest.h>

#include "tests/print/form_print_fixture.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "forms/form_env.h"
#include "forms/schedule_c.h"
#include "forms/schedule_se.h"
#include "forms/taxpayer_record.h"
#include "platform/headless_backend.h"
#include "print/layouts.h"
#include "print/print_forms.h"
#include "print/print_job.h"
#include "storage/record_store.h"

namespace corv {
namespace {

constexpr size_t kPageLines = 60;

class ScheduleCSEPrintTest : public FormPrintTest {
 protected:
  ScheduleCSEPrintTest() { nameTheCouple(); }

  // Stores record `code` of instance `selector`; answers are (position, character) pairs.
  void storeRecord(std::string_view code, char selector, std::vector<std::pair<int, Amount>> slots,
                   std::vector<std::pair<int, std::string>> answers) {
    std::string key = recordKeyText(code);
    key[5] = selector;
    std::vector<Amount> s(130, 0);
    for (auto [n, x] : slots) s[n] = x;
    std::string text(400, ' ');
    text[0] = selector;
    for (auto& [p, a] : answers) text.replace(p - 1, a.size(), a);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    store.records[key] = {s, text};
  }
};

TEST_F(ScheduleCSEPrintTest, ScheduleCPage1) {
  using namespace schc;
  storeRecord(kScheduleCCode, 'C',
              {{kGrossReceipts, 12000},
               {kMeals, 1000},
               {kMealsUnreduced, 300},
               {kMealsReduction, 200},
               {kMealsAllowed, 1100},
               {kNetProfit, -2500},
               {kFirstOther + 1, 75}},
              {{kPerson, "S"},
               {kCash, "Y"},
               {kOtherInventory, "SPECIFIC ID"},
               {kInventoryChange, "Y"},
               {kHomeOfficeAnswer, "N"},
               {kStatutoryEmployee, "Y"},
               {kSomeNotAtRisk, "Y"},
               {kBusinessName, "JANE'S BAKERY"},
               {kOtherDescription + kOtherDescriptionStep, "POSTAGE"}});
  print(print_row::kScheduleCPage1, 'C');
  ASSERT_TRUE(interpreter.instance.printed);
  EXPECT_LE(lines.size(), kPageLines);
  // The spouse's business carries the spouse's name and number.
  EXPECT_NE(lineWith("JANE DOE").find("444-55-6666"), std::string::npos);
  EXPECT_NE(lineWith("JANE'S BAKERY"), "");
  EXPECT_EQ(boxBefore("Cash"), 'X');
  EXPECT_EQ(boxBefore("Accrual"), ' ');
  EXPECT_EQ(boxBefore("Other (specify)"), ' ');
  EXPECT_EQ(boxBefore("Cost"), ' ');
  EXPECT_EQ(boxBefore("Other >"), 'X');
  EXPECT_NE(lineWith("Other >").find("SPECIFIC ID"), std::string::npos);
  EXPECT_EQ(boxBefore("Does not apply"), ' ');
  EXPECT_EQ(lineWith("opening and closing inventory").substr(68), "YES");
  EXPECT_EQ(lineWith("business use of your home").substr(68), "NO");
  EXPECT_EQ(lineWith("materially participate").back(), '.');  // no answer, no word
  EXPECT_EQ(boxAfter("was checked, check here"), 'X');        // statutory employee
  EXPECT_EQ(boxAfter("during 1992, check here"), ' ');
  EXPECT_EQ(boxBefore("Some is not at risk"), 'X');
  EXPECT_EQ(boxBefore("All investment"), ' ');
  // Line 24b shows the meals with the unreduced amount; the record itself is not changed.
  EXPECT_NE(lineWith("Meals, entertain.").find("24b     1,300."), std::string::npos);
  EXPECT_EQ(store.records[std::string("C010 C")].slots[kMeals], 1000);
  EXPECT_NE(lineWith("20% of line 24b").find("      200."), std::string::npos);
  // Part II pairs its columns as the form does: lines 8 to 20b on the left, line 21 beside 8.
  EXPECT_EQ(lineWith("Part II  Expenses"),
            "Part II  Expenses (Caution: Enter business use of your home on line 30.)");
  EXPECT_NE(lineWith("Advertising").find("Repairs ............. 21"), std::string::npos);
  EXPECT_NE(lineWith("Mortgage interest").find("Wages ............... 26"), std::string::npos);
  int rentOther = indexOf("Rent: other prop.");
  ASSERT_GT(rentOther, 0);
  EXPECT_EQ(lines[rentOther].substr(0, 24), "Rent: other prop. ...20b");
  EXPECT_EQ(lines[rentOther + 1].substr(0, 7), "27a Oth");
  EXPECT_NE(lineWith("POSTAGE").find("75."), std::string::npos);
  EXPECT_NE(lineWith("31 Net profit").find("(2,500.)"), std::string::npos);
  EXPECT_NE(lineWith("and enter the receipts").find("12,000."), std::string::npos);
}

// Without any inventory method the method does not apply; a taxpayer's business carries the
// taxpayer's name.
TEST_F(ScheduleCSEPrintTest, ScheduleCPage1WithoutInventoryMethod) {
  using namespace schc;
  storeRecord(kScheduleCCode, 'A', {}, {{kPerson, "T"}, {kAccrual, "Y"}});
  print(print_row::kScheduleCPage1, 'A');
  EXPECT_NE(lineWith("JOHN DOE").find("111-22-3333"), std::string::npos);
  EXPECT_EQ(boxBefore("Accrual"), 'X');
  EXPECT_EQ(boxBefore("Does not apply"), 'X');
}

TEST_F(ScheduleCSEPrintTest, ScheduleCPage2) {
  using namespace schc;
  storeRecord(kScheduleCCode, 'A',
              {{kFirstCost, 4000},
               {kCostTotal, 9000},
               {kEndingInventory, 3000},
               {kGoodsSold, 6000},
               {kAtRiskLoss, 2000},
               {kAllowedProfit, -3000}},
              {{kPerson, "S"}});
  print(print_row::kScheduleCPage2, 'A');
  ASSERT_TRUE(interpreter.instance.printed);
  EXPECT_NE(lineWith("Page 2"), "");
  EXPECT_NE(lineWith("JANE DOE").find("444-55-6666"), std::string::npos);
  EXPECT_NE(lineWith("33 Inventory at beginning").find("33     4,000."), std::string::npos);
  EXPECT_NE(lineWith("40 Cost of goods sold").find("40     6,000."), std::string::npos);
  EXPECT_NE(lineWith("(Form 1040, line 12)").find("(3,000.)"), std::string::npos);
}

TEST_F(ScheduleCSEPrintTest, ScheduleSEOfTheSpouse) {
  using namespace schse;
  storeRecord(kScheduleSECode, kSpouseSelector,
              {{kNonfarmProfit, 20000},
               {kOtherNonfarm, 400},
               {kPrintedNonfarmAdd, 100},
               {kNonfarmLine, 20400},
               {kCombined, 20400},
               {kTax, 2883}},
              {{kExemptMinister, "Y"}, {kFarmAllowed, "NO NO "}});
  print(print_row::kScheduleSE, kSpouseSelector);
  ASSERT_TRUE(interpreter.instance.printed);
  EXPECT_LE(lines.size(), kPageLines);
  EXPECT_NE(lineWith("JANE DOE").find("444-55-6666"), std::string::npos);
  EXPECT_EQ(lineWith("DOE JOHN AND JANE"), "");
  EXPECT_EQ(boxAfter("check here and continue"), 'X');
  EXPECT_NE(lineWith("   Other nonfarm income").find("500."), std::string::npos);
  EXPECT_NE(lineWith("Line 2 total").find(" 2    20,400."), std::string::npos);
  EXPECT_NE(lineWith("15 Self-employment tax").find("15     2,883."), std::string::npos);
  EXPECT_NE(lineWith("Farm optional method allowed NO"), "");
}

}  // namespace
}  // namespace corv
