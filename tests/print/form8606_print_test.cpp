// The print preparation of Form 8606, run as the print run runs its queue entries, with the
// printed lines collected; the spouse's filled form against its golden printout.
//
// CORV92_UPDATE_SNAPS=1 (that value only) rewrites tests/print/golden/form8606_spouse.txt
// instead of comparing it, and the test reports itself skipped.
#include <gtest/gtest.h>

#include "tests/print/form_print_fixture.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/form8606.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"
#include "print/print_forms.h"
#include "tests/print/print_harness.h"

namespace corv {
namespace {

using namespace f8606;

constexpr size_t kPageLines = 60;

class Form8606PrintTest : public FormPrintTest {
 protected:
  Form8606PrintTest() {
    nameTheCouple();
    records.taxpayer.at(tpos::kFilingStatus) = '2';
    RefreshFilingStatus(env);
  }

  // Stores person's form computed as its screen leaves it.
  void storeForm(char person, Amount nondeductible, const SlotValues& entries) {
    env.T(tslot::kNondeductibleIra + (person == kSpouseSelector ? kSpouse : 0)) = nondeductible;
    FormRecord f = typedRecord(entries);
    f.at(kSelector) = person;
    f.modified = true;
    ComputeForm8606(env, f);
    storeComputed(kForm8606Code, person, f, 10);
  }
};

// Each person's form prints under that person's name and number, the address lines ruled.
TEST_F(Form8606PrintTest, EachPersonsFormUnderTheirName) {
  storeForm(kTaxpayerSelector, 2000, {{kPriorBasis, 1000}});
  print(print_row::kForm8606, kTaxpayerSelector);
  ASSERT_LE(lines.size(), kPageLines);
  EXPECT_NE(lineWith("111-22-3333").find("JOHN"), std::string::npos);
  EXPECT_NE(lineWith("Home address").find("Fill in"), std::string::npos);
  EXPECT_NE(lineWith("If You Are Filing This").find(std::string(30, '_')), std::string::npos);
  EXPECT_NE(lineWith("With Your Tax Return").find(std::string(30, '_')), std::string::npos);
  EXPECT_NE(lineWith("and enter this amount on line 14").find("3,000."), std::string::npos);
  EXPECT_NE(lineWith("for 1992 and earlier years").find("3,000."), std::string::npos);
}

// The spouse's form of a couple: 1,500 of nondeductible contributions, 500 of them paid in
// 1993, a basis of 6,000, IRAs worth 27,000 with 1,000 outstanding, 5,000 received of
// which 3,000 were rolled over. Line 6 is 7,000, line 9 30,000: 0.23, 460 nontaxable,
// 1,540 taxable, a basis of 7,040 carried.
TEST_F(Form8606PrintTest, GoldenPrintout) {
  storeForm(kSpouseSelector, 1500,
            {{kIraValue, 27000},
             {kPriorBasis, 6000},
             {kPaidIn1993, 500},
             {kOutstandingRollovers, 1000},
             {kReceived, 5000},
             {kRolledOver, 3000}});
  print(print_row::kForm8606, kSpouseSelector);
  ASSERT_LE(lines.size(), kPageLines);
  EXPECT_NE(lineWith("444-55-6666").find("JANE"), std::string::npos);
  EXPECT_NE(lineWith("more than \"1.00\"").find("0.23"), std::string::npos);
  EXPECT_NE(lineWith("nontaxable distributions for 1992").find("460."), std::string::npos);
  EXPECT_NE(lineWith("line 16a >").find("5,000."), std::string::npos);
  EXPECT_NE(lineWith("line 16a >").find("1,540."), std::string::npos);
  EXPECT_NE(lineWith("for 1992 and earlier years").find("7,040."), std::string::npos);
  expectGolden("form8606_spouse.txt", printed());
}

}  // namespace
}  // namespace corv
