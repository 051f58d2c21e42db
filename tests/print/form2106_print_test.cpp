// The print preparation of Form 2106, run as the print run runs its queue entries, with the
// printed lines collected; a filled form of the spouse against its golden printouts.
//
// CORV92_UPDATE_SNAPS=1 (that value only) rewrites the golden printouts under
// tests/print/golden/ instead of comparing them, and the test that rewrote one reports
// itself skipped.
#include <gtest/gtest.h>

#include "tests/print/form_print_fixture.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/form2106.h"
#include "forms/taxpayer_record.h"
#include "print/print_forms.h"
#include "storage/record_store.h"
#include "tests/print/print_harness.h"

namespace corv {
namespace {

using namespace f2106;

constexpr size_t kPageLines = 60;

class Form2106PrintTest : public FormPrintTest {
 protected:
  Form2106PrintTest() {
    nameTheCouple();
    records.taxpayer.at(tpos::kFilingStatus) = '2';
  }

  // Stores person's form computed as its screens leave it.
  void storeForm(char person, const SlotValues& slots, const Texts& answers) {
    FormRecord f = typedRecord(slots, answers);
    f.at(kSelector) = person;
    ComputeForm2106(env, f);
    storeComputed(kForm2106Code, person, f, 400);
  }
  // The spouse, a saleswoman: a car on actual expenses with depreciation and a second on
  // the standard mileage rate, travel, meals, reimbursements of both kinds.
  void storeSpousesForm() {
    storeForm(kSpouseSelector,
              {{kParking, 120},
               {kTravel, 2000},
               {kOtherExpense, 300},
               {kMeals, 1001},
               {kOtherReimbursed, 1500},
               {kMealsReimbursed, 100},
               {kTotalMiles, 20000},
               {kBusinessMiles, 15000},
               {kCommutingDistance, 20},
               {kCommutingMiles, 1500},
               {kOperating, 4000},
               {kRentals, 1200},
               {kInclusion, 200},
               {kBasis, 16000},
               {kSection179, 2000},
               {kDepreciationPercent, 2000},
               {kLimit, 2660},
               {kTotalMiles + kVehicleStep, 10000},
               {kBusinessMiles + kVehicleStep, 6000},
               {kCommutingMiles + kVehicleStep, 1000}},
              {{kOccupation, "SALES REPRESENTATIVE"},
               {kHandicapped, "Y"},
               {kPlacedInService, "01/05/92"},
               {kPlacedInService + kVehiclePositionStep, "06/30/90"},
               {kActualExpenses, "YN"},
               {kAnotherVehicle, "Y"},
               {kEvidence, "YY"},
               {kMethod, "200DB"}});
  }
};

// Page 1 carries the spouse's name, number and occupation, both columns of Part I and the
// mark of the handicapped employee.
TEST_F(Form2106PrintTest, Page1OfTheSpouse) {
  storeSpousesForm();
  print(print_row::kForm2106Page1, kSpouseSelector);
  ASSERT_TRUE(interpreter.instance.printed);
  EXPECT_LE(lines.size(), kPageLines);
  EXPECT_NE(lineWith("JANE DOE").find("444-55-6666"), std::string::npos);
  EXPECT_EQ(lineWith("DOE JOHN AND JANE"), "");
  EXPECT_NE(lineWith("incurred").find("SALES REPRESENTATIVE"), std::string::npos);
  // Line 1 is vehicle 1's 5,745 and the other's 1,680 at 28 cents a mile.
  EXPECT_NE(lineWith(" 1 Vehicle expense").find("7,425."), std::string::npos);
  EXPECT_NE(lineWith("B, enter the amount from line 5").find("9,845.       1,001."),
            std::string::npos);
  EXPECT_NE(lineWith("In Column B, subtract line 9").find("8,345.         721."),
            std::string::npos);
  EXPECT_EQ(boxBefore("Qualified performing artist"), ' ');
  EXPECT_EQ(boxBefore("Handicapped employee"), 'X');
  expectGolden("form2106_page1_spouse.txt", printed());
}

// Page 2: the two vehicles side by side, the answers as words, line 20 without an answer
// "N/A".
TEST_F(Form2106PrintTest, Page2OfTheSpouse) {
  storeSpousesForm();
  print(print_row::kForm2106Page2, kSpouseSelector);
  ASSERT_TRUE(interpreter.instance.printed);
  EXPECT_LE(lines.size(), kPageLines);
  EXPECT_NE(lineWith("JANE DOE").find("444-55-6666"), std::string::npos);
  EXPECT_NE(lineWith("12 Date vehicle").find("01/05/92     06/30/90"), std::string::npos);
  EXPECT_NE(lineWith("15 Percent of business use").find("75.00%       60.00%"), std::string::npos);
  EXPECT_EQ(lineWith("personal purposes?").substr(lineWith("personal purposes?").size() - 3),
            "YES");
  EXPECT_NE(lineWith("off duty hours").find("N/A"), std::string::npos);
  EXPECT_NE(lineWith("is the evidence written").find("YES"), std::string::npos);
  EXPECT_NE(lineWith("(Rural mail carriers").find("1,680."), std::string::npos);
  EXPECT_NE(lineWith("method ....").find("200DB"), std::string::npos);
  EXPECT_NE(lineWith("Also enter this amount on line 28").find("1,995."), std::string::npos);
  expectGolden("form2106_page2_spouse.txt", printed());
}

// Line 20 answered prints the answer; the taxpayer's form carries the taxpayer's name and
// the performing artist's mark.
TEST_F(Form2106PrintTest, TheTaxpayersForm) {
  storeForm(kTaxpayerSelector, {{kTravel, 500}},
            {{kPerformingArtist, "Y"}, {kOffDutyUse, "N"}, {kAnotherVehicle, "N"}});
  print(print_row::kForm2106Page1, kTaxpayerSelector);
  EXPECT_NE(lineWith("JOHN DOE").find("111-22-3333"), std::string::npos);
  EXPECT_EQ(boxBefore("Qualified performing artist"), 'X');
  EXPECT_EQ(boxBefore("Handicapped employee"), ' ');
  print(print_row::kForm2106Page2, kTaxpayerSelector);
  EXPECT_NE(lineWith("JOHN DOE").find("111-22-3333"), std::string::npos);
  EXPECT_NE(lineWith("off duty hours").find(" NO"), std::string::npos);
  EXPECT_EQ(lineWith("off duty hours").find("N/A"), std::string::npos);
  EXPECT_NE(lineWith("personal purposes?").find(" NO"), std::string::npos);
}

}  // namespace
}  // namespace corv
