// The print preparation of Form 6251, run as the print run runs its queue entry, with the
// printed lines collected; a filled form is compared with its golden printout.
//
// CORV92_UPDATE_SNAPS=1 (that value only) rewrites tests/print/golden/form6251.txt instead
// of comparing it.
#include <gtest/gtest.h>

#include "tests/print/form_print_fixture.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/form6251.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"
#include "print/print_forms.h"
#include "tests/print/print_harness.h"

namespace corv {
namespace {

using namespace f6251;

class Form6251PrintTest : public FormPrintTest {
 protected:
  // Stores "6251A" as its screens leave it: the typed amounts and the refund's description,
  // computed for a single filer with the taxpayer slots given.
  void storeForm6251(std::vector<std::pair<int, Amount>> entries,
                     std::vector<std::pair<int, Amount>> carries, std::string_view description) {
    records.taxpayer.at(tpos::kFilingStatus) = '1';
    RefreshFilingStatus(env);
    for (auto [n, x] : carries) env.T(n) = x;
    FormRecord r(130, 769, true);
    for (auto [n, x] : entries) r.slots[n] = x;
    r.setText(kTaxRefundDescription, description, kTaxRefundDescriptionWidth);
    r.modified = true;
    ComputeForm6251(env, r);
    storeComputed(kForm6251Code, ' ', r);
  }
};

TEST_F(Form6251PrintTest, NothingPrintsWithoutTheRecord) {
  print(print_row::kForm6251);
  EXPECT_TRUE(lines.empty());
}

// A refund without a description gets a row of dots where the description goes; the record
// keeps its blanks.
TEST_F(Form6251PrintTest, ABlankDescriptionIsFilled) {
  storeForm6251({{kTaxRefund, 300}}, {}, "");
  print(print_row::kForm6251);
  EXPECT_NE(lineWith("e Refund of taxes").find("Refund of taxes " + std::string(20, '.') + " "),
            std::string::npos);
  EXPECT_NE(lineWith("e Refund of taxes").find("(300.)"), std::string::npos);
  EXPECT_EQ(store.records[recordKeyText(kForm6251Code)].strings, "");
}

// A single filer with 80,000 of wages who itemizes, with an adjusted gain, tax-exempt
// interest from private activity bonds and depletion:
//   1 line 35 60,000; 3 (1,500); 4 58,500; 5b 2,000 (2 1/2% of 80,000); 5c 800; 5d 9,000;
//   5e (400) STATE REFUND; 5n 3,000; 5t 14,400; 6b 35,000; 6c 5,000; 6g 40,000;
//   7 112,900; 8 claimed 2,000; 9 110,900; 10 900; 11 110,000; 12 30,000; 13 112,500;
//   14 0; 16 30,000; 17 80,000; 18 and 20 19,200; 21 12,000; 22 7,200
TEST_F(Form6251PrintTest, GoldenPrintout) {
  env.taxpayer().at(tpos::kItemizes) = kYes;
  storeForm6251({{kTaxRefund, 400},
                 {kAdjustedGain, 3000},
                 {kPrivateActivityBonds, 35000},
                 {kDepletion, 5000},
                 {kEnergyClaimed, 2000},
                 {kAlternativeNol, 900}},
                {{tslot::kLine35, 60000},
                 {tslot::kAgi, 80000},
                 {tslot::kItemizedReduction, 1500},
                 {tslot::kMedicalDeduction, 2600},
                 {tslot::kMiscellaneousDeductions, 800},
                 {tslot::kScheduleATaxes, 9000},
                 {tslot::kItemizedDeductions, 20000},
                 {tslot::kTaxWith8814, 12000}},
                "STATE REFUND");
  print(print_row::kForm6251);
  EXPECT_NE(lineWith("Combine lines 4, 5t, and 6g").find("112,900."), std::string::npos);
  EXPECT_NE(lineWith("24% (.24)").find("19,200."), std::string::npos);
  EXPECT_NE(lineWith("form for a child under age 14, see instructions").find("7,200."),
            std::string::npos);
  EXPECT_NE(lineWith("e Refund of taxes STATE REFUND").find("(400.)"), std::string::npos);
  EXPECT_NE(lineWith("DOE JOHN AND JANE").find("111-22-3333"), std::string::npos);
  expectGolden("form6251.txt", printed());
}

}  // namespace
}  // namespace corv
