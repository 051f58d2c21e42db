// The print preparation of Form 4137, run as the print run runs its queue entries, with the
// printed lines collected; a filled form of the spouse against its golden printout.
//
// CORV92_UPDATE_SNAPS=1 (that value only) rewrites the golden printouts under
// tests/print/golden/ instead of comparing them, and the test that rewrote one reports
// itself skipped.
#include <gtest/gtest.h>

#include "tests/print/form_print_fixture.h"

#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/form4137.h"
#include "forms/taxpayer_record.h"
#include "print/print_forms.h"
#include "storage/record_store.h"
#include "tests/print/print_harness.h"

namespace corv {
namespace {

using namespace f4137;

constexpr size_t kPageLines = 60;

class Form4137PrintTest : public FormPrintTest {
 protected:
  Form4137PrintTest() {
    nameTheCouple();
    records.taxpayer.at(tpos::kFilingStatus) = '2';
  }

  // Stores person's form computed as its screens leave it.
  void storeForm(char person, const SlotValues& slots, const Texts& texts) {
    FormRecord f = typedRecord(slots, texts);
    f.at(kSelector) = person;
    ComputeForm4137(env, f);
    storeComputed(kForm4137Code, person, f, 400);
  }
};

// The spouse, a waitress with W-2 wages of 52,000 and railroad compensation of 1,000 on
// line 7: her unreported tips pass what the social security base leaves.
TEST_F(Form4137PrintTest, TheSpousesForm) {
  env.T(tslot::kSocialSecurityWages + kSpouse) = 52000;
  env.T(tslot::kMedicareWages + kSpouse) = 52000;
  storeForm(kSpouseSelector,
            {{kTipsReceived, 9400}, {kTipsReported, 4200}, {kSmallMonths, 200}, {kRailroad, 1000}},
            {{kOccupation, "WAITRESS"},
             {kEmployer, "HARBOR GRILL, 12 DOCK ST, PORTLAND ME"},
             {kEmployer + kEmployerStep, "THE LOBSTER POT, 3 BAY RD, BATH ME"}});
  print(print_row::kForm4137, kSpouseSelector);
  ASSERT_TRUE(interpreter.instance.printed);
  EXPECT_LE(lines.size(), kPageLines);
  // The heading and Schedule U carry the spouse's name and number.
  EXPECT_NE(lineWith("JANE DOE").find("444-55-6666"), std::string::npos);
  EXPECT_LT(indexOf("SCHEDULE U"), static_cast<int>(lines.size()) - 1);
  EXPECT_NE(lines[indexOf("SCHEDULE U") + 3].find("444-55-6666"), std::string::npos);
  EXPECT_EQ(lineWith("DOE JOHN AND JANE"), "");
  EXPECT_EQ(lineWith("JOHN DOE"), "");
  EXPECT_NE(lineWith("HARBOR GRILL"), "");
  EXPECT_NE(lineWith("THE LOBSTER POT"), "");
  EXPECT_NE(lineWith("Occupation in which").find("WAITRESS"), std::string::npos);
  EXPECT_NE(lineWith("   must include in the total").find(" 3     5,200."), std::string::npos);
  EXPECT_NE(lineWith("Subtract line 4 from line 3").find(" 5     5,000."), std::string::npos);
  // Line 7 prints the total: the W-2 wages and the railroad compensation.
  EXPECT_NE(lineWith("   compensation ....").find(" 7    53,000."), std::string::npos);
  EXPECT_NE(lineWith("   line 6, enter -0-").find(" 8     2,500."), std::string::npos);
  EXPECT_NE(lineWith("Multiply line 9 by .062").find("155."), std::string::npos);
  EXPECT_NE(lineWith("   Medicare tax ....").find("130,200."), std::string::npos);
  EXPECT_NE(lineWith("Multiply line 14 by .0145").find("73."), std::string::npos);
  EXPECT_NE(lineWith("   Form 1040, line 50").find("16       228."), std::string::npos);
  EXPECT_NE(lineWith(" 1 Unreported tips subject to social").find("2,500."), std::string::npos);
  EXPECT_NE(lineWith(" 2 Unreported tips subject to Medicare").find("5,000."), std::string::npos);
  // The record itself keeps line 7 where the form computed it.
  EXPECT_EQ(store.records[std::string("4137AS")].slots[kPrintedSocialSecurity], 0);
  expectGolden("form4137_spouse.txt", printed());
}

// A person without a stored form prints an empty one under that person's name.
TEST_F(Form4137PrintTest, TheTaxpayersEmptyForm) {
  print(print_row::kForm4137, kTaxpayerSelector);
  ASSERT_TRUE(interpreter.instance.printed);
  EXPECT_NE(lineWith("JOHN DOE").find("111-22-3333"), std::string::npos);
  const std::regex amount(R"([0-9]\.\)? *$)");
  for (const std::string& l : lines) EXPECT_FALSE(std::regex_search(l, amount)) << l;
}

}  // namespace
}  // namespace corv
