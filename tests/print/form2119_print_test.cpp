// The print preparation of Form 2119, run as the print run runs its queue entry, with the
// printed lines collected; a filled form is compared with its golden printout.
//
// CORV92_UPDATE_SNAPS=1 (that value only) rewrites tests/print/golden/form2119.txt instead
// of comparing it.
#include <gtest/gtest.h>

#include "tests/print/form_print_fixture.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form2119.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"
#include "print/print_forms.h"
#include "tests/print/print_harness.h"

namespace corv {
namespace {

using namespace f2119;

constexpr size_t kPageLines = 60;

class Form2119PrintTest : public FormPrintTest {
 protected:
  // Stores "2119A" as its screens leave it: the answers at their positions and the typed
  // amounts and texts, computed for the filing status digit.
  void storeForm2119(char status, std::vector<std::pair<int, char>> answers,
                     std::vector<std::pair<int, Amount>> entries,
                     std::vector<std::pair<int, std::string>> texts = {}) {
    records.taxpayer.at(tpos::kFilingStatus) = status;
    RefreshFilingStatus(env);
    FormRecord r(130, 769, true);
    for (auto [p, c] : answers) r.at(p) = c;
    for (auto [n, x] : entries) r.slots[n] = x;
    for (auto& [p, text] : texts) r.setText(p, text, static_cast<int>(text.size()));
    ComputeForm2119(env, r);
    storeComputed(kForm2119Code, ' ', r);
  }
};

TEST_F(Form2119PrintTest, NothingPrintsWithoutTheRecord) {
  print(print_row::kForm2119);
  EXPECT_TRUE(lines.empty());
}

// Each Yes / No pair and each of the three boxes of lines 9a and 9d is marked from its own
// answer, and an unanswered question leaves both boxes empty.
TEST_F(Form2119PrintTest, TheBoxesFollowTheAnswers) {
  storeForm2119('2',
                {{kNewHome, 'N'},
                 {kRentedOrBusiness, 'Y'},
                 {kSpouseAged, 'Y'},
                 {kOwnedAndUsed, 'N'},
                 {kBothOwned, 'Y'}},
                {});
  print(print_row::kForm2119);
  ASSERT_EQ(lines.size(), kPageLines);
  EXPECT_EQ(marksOn("new main home"), " X");
  EXPECT_EQ(marksOn("business? (If"), "X ");
  EXPECT_EQ(marksOn("replacement period"), "  ");
  EXPECT_EQ(marksOn(" 9a "), " X ");
  EXPECT_EQ(marksOn("short absences"), " X");
  EXPECT_EQ(marksOn("go to Part IV now."), "  ");
  EXPECT_EQ(marksOn("who owned it?"), "  X");
}

// A filled form: a joint return, the taxpayer 57, that sold its home on 06/15/92 for
// 250,000 with 15,000 of expenses and a basis of 60,000, took the exclusion of 125,000
// and bought a new home for 150,000 after 2,000 of fixing-up. Line 8a 175,000, line 10
// 50,000; line 14b is 0: the whole 50,000 is postponed, and the new home's basis is 100,000.
TEST_F(Form2119PrintTest, GoldenPrintout) {
  storeForm2119('2',
                {{kNewHome, 'Y'},
                 {kRentedOrBusiness, 'N'},
                 {kYouAged, 'Y'},
                 {kOwnedAndUsed, 'Y'},
                 {kElectExclusion, 'Y'},
                 {kBothOwned, 'Y'}},
                {{kMortgageNote, 0},
                 {kSellingPrice, 250000},
                 {kExpenseOfSale, 15000},
                 {kBasis, 60000},
                 {kFixingUp, 2000},
                 {kNewHomeCost, 150000}},
                {{kDateSold, "06/15/92"}, {kDateMoved, "08/01/92"}, {kSpouseSsnAtSale, "NONE"}});
  print(print_row::kForm2119);
  ASSERT_EQ(lines.size(), kPageLines);
  EXPECT_NE(lineWith("8a Gain on sale").find("175,000."), std::string::npos);
  EXPECT_NE(lineWith("married filing separate return)").find("125,000."), std::string::npos);
  EXPECT_NE(lineWith("Postponed gain").find("50,000."), std::string::npos);
  EXPECT_NE(lineWith("Adjusted basis of new home").find("100,000."), std::string::npos);
  EXPECT_NE(lineWith("1a Date").find("06/15/92"), std::string::npos);
  EXPECT_NE(lineWith("\"None\"").find("NONE"), std::string::npos);
  EXPECT_NE(lineWith("111-22-3333").find("DOE JOHN AND JANE"), std::string::npos);
  // The record is printed as stored, not changed.
  EXPECT_EQ(store.records[recordKeyText(kForm2119Code)].slots[kNewHomeBasis], 100000);
  expectGolden("form2119.txt", printed());
}

}  // namespace
}  // namespace corv
