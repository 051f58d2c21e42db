// The print preparation of Form 4562, run as the print run runs its queue entries, with
// the printed lines collected; a filled business against its golden printout.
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

#include "forms/form4562.h"
#include "print/print_forms.h"
#include "storage/record_store.h"
#include "tests/print/print_harness.h"

namespace corv {
namespace {

constexpr size_t kPageLines = 60;

class Form4562PrintTest : public FormPrintTest {
 protected:
  // Stores record `code` of instance `letter` computed as its screen leaves it.
  void storeRecord(std::string_view code, char letter, void (*compute)(FormRecord&),
                   SlotValues slots, Texts texts) {
    FormRecord f = typedRecord(slots, texts);
    f.at(1) = letter;
    compute(f);
    storeComputed(code, letter, f, 400);
  }
  // The YES/NO words printed on the line holding label, in order.
  std::vector<std::string> words(std::string_view label) const {
    std::vector<std::string> w;
    std::string l = lineWith(label);
    for (size_t at = l.find_first_of("YN"); at != std::string::npos;
         at = l.find_first_of("YN", at + 2)) {
      if (l.compare(at, 3, "YES") == 0)
        w.push_back("YES");
      else if (l.compare(at, 2, "NO") == 0)
        w.push_back("NO");
    }
    return w;
  }
};

// A carpentry business: tools expensed under section 179 above the threshold, a table saw
// and a shop building depreciated, a pickup truck as listed property, its miles, and the
// amortization of a start-up cost.
TEST_F(Form4562PrintTest, FilledBusiness) {
  {
    using namespace f4562a;
    storeRecord(kForm4562Code, 'B', &ComputeForm4562Page1,
                {{kCost, 204000},
                 {kPropertyCost, 3000},
                 {kPropertyElected, 3000},
                 {kPropertyCost + 1, 2500},
                 {kPropertyElected + 1, 2500},
                 {kListedElected, 1500},
                 {kCarryoverFrom1991, 400},
                 {kIncomeLimitEntered, 5000},
                 {kGdsBasis + 2, 8000},
                 {kGdsDeduction + 2, 1143},
                 {kGdsBasis + 8, 60000},
                 {kGdsDeduction + 8, 1349},
                 {kAdsBasis, 2000},
                 {kAdsDeduction, 200},
                 {kEarlierAssets, 700},
                 {kAcrsOther, 125},
                 {kListedDepreciation, 1920},
                 {kBasis263A, 350}},
                {{kActivity, "PUBLIC CARPENTRY AND CABINETS"},
                 {kPropertyDescription, "TABLE SAW"},
                 {kPropertyDescription + kPropertyDescriptionStep, "PLANER"},
                 {kClassText + 2 * kClassTextStep, "7"},
                 {kClassText + 2 * kClassTextStep + kConventionOffset, "HY"},
                 {kClassText + 2 * kClassTextStep + kMethodOffset, "200DB"},
                 {kRealDate + 2 * kDateStep, "05/92"},
                 {kClassLifePeriod, "10"},
                 {kClassLifeConvention, "HY"}});
  }
  {
    using namespace f4562b;
    storeRecord(kForm4562ListedCode, 'B', &ComputeForm4562Listed,
                {{kCost, 12000},
                 {kBasis, 9600},
                 {kDepreciation, 1920},
                 {kElected, 1500},
                 {kCost + 3, 2000},
                 {kBasis + 3, 800},
                 {kDepreciation + 3, 80}},
                {{kEvidence, "Y"},
                 {kEvidenceWritten, "N"},
                 {kRowText, "PICKUP TRUCK"},
                 {kRowText + kDateOffset, "03/15/92"},
                 {kRowText + kPercentOffset, "80"},
                 {kRowText + kPeriodOffset, "5"},
                 {kRowText + kMethodOffset, "200DB/HY"},
                 {kRowText + 3 * kRowTextStep, "CELLULAR PHONE"},
                 {kRowText + 3 * kRowTextStep + kDateOffset, "07/01/92"},
                 {kRowText + 3 * kRowTextStep + kPercentOffset, "40"},
                 {kRowText + 3 * kRowTextStep + kPeriodOffset, "7"},
                 {kRowText + 3 * kRowTextStep + kMethodOffset, "S/L-HY"}});
  }
  {
    using namespace f4562c;
    storeRecord(kForm4562VehiclesCode, 'B', &ComputeForm4562Vehicles,
                {{kBusinessMiles, 12000},
                 {kCommutingMiles, 2500},
                 {kPersonalMiles, 1500},
                 {kAmortizable, 6000},
                 {kAmortization, 400},
                 {kEarlierAmortization, 150}},
                {{kVehicleAnswers, "Y"},
                 {kVehicleAnswers + kVehicles, "Y"},
                 {kVehicleAnswers + 2 * kVehicles, "N"},
                 {kEmployerAnswers, "N"},
                 {kEmployerAnswers + 4, "Y"},
                 {kAmortizationText, "BUSINESS START-UP COSTS"},
                 {kAmortizationText + kBeginsOffset, "01/01/92"},
                 {kAmortizationText + kCodeOffset, "195"},
                 {kAmortizationText + kPeriodOffset, "60 MOS"}});
  }

  print(print_row::kForm4562Page1, 'B');
  ASSERT_TRUE(interpreter.instance.printed);
  EXPECT_LE(lines.size(), kPageLines);
  EXPECT_NE(lineWith("DOE JOHN AND JANE").find("111-22-3333"), std::string::npos);
  EXPECT_NE(lineWith("PUBLIC CARPENTRY AND CABINETS"), "");
  EXPECT_NE(lineWith(" 1 Maximum dollar limitation").find("10,000."), std::string::npos);
  EXPECT_NE(lineWith(" 3 Threshold cost").find("200,000."), std::string::npos);
  EXPECT_NE(lineWith(" 5 Dollar limitation").find("6,000."), std::string::npos);
  EXPECT_NE(lineWith("TABLE SAW").find("3,000."), std::string::npos);
  EXPECT_NE(lineWith(" 8 Total elected cost").find("7,000."), std::string::npos);
  EXPECT_NE(lineWith("12 Section 179").find("5,000."), std::string::npos);
  EXPECT_NE(lineWith("13 Carryover to 1993").find("1,400."), std::string::npos);
  EXPECT_NE(lineWith("c 7-year property").find("200DB"), std::string::npos);
  EXPECT_NE(lineWith("h Nonresidential").find("05/92"), std::string::npos);
  // 5,000 + 1,143 + 1,349 + 200 + 700 + 125 + 1,920
  EXPECT_NE(lineWith("lines of your return").find("10,437."), std::string::npos);
  std::string text = printed();

  print(print_row::kForm4562Page2, 'B');
  ASSERT_TRUE(interpreter.instance.printed);
  EXPECT_EQ(lines.size(), kPageLines);
  EXPECT_EQ(lineWith("22a Evidence").substr(71), "YES");
  EXPECT_EQ(lineWith("22b If \"Yes,\"").substr(71), "NO");
  EXPECT_NE(lineWith("PICKUP TRUCK").find("03/15/92 80"), std::string::npos);
  EXPECT_NE(lineWith("200DB/HY").find("1,920."), std::string::npos);
  EXPECT_NE(lineWith("200DB/HY").find("1,500."), std::string::npos);
  EXPECT_NE(lineWith("25 Add amounts").find("2,000."), std::string::npos);
  EXPECT_NE(lineWith("26 Add amounts").find("1,500."), std::string::npos);
  EXPECT_NE(lineWith("30 Total").find("16,000"), std::string::npos);
  EXPECT_EQ(words("31 Personal use"), (std::vector<std::string>{"YES"}));
  EXPECT_EQ(words("32 Used by"), (std::vector<std::string>{"YES"}));
  EXPECT_EQ(words("33 Another"), (std::vector<std::string>{"NO"}));
  EXPECT_EQ(lineWith("including commuting, by your").substr(71), "NO");
  EXPECT_EQ(lineWith("demonstration use").substr(71), "YES");
  EXPECT_NE(lineWith("BUSINESS START-UP COSTS").find("01/01/92"), std::string::npos);
  EXPECT_NE(lineWith("60 MOS").find("400."), std::string::npos);
  EXPECT_NE(lineWith("Expenses\" line of your return").find("550."), std::string::npos);
  text += "--- page 2 ---\n" + printed();
  expectGolden("form4562.txt", text);
}

// Page 2 prints only for a business whose page 1 is stored; an empty page 1 prints.
TEST_F(Form4562PrintTest, Page2NeedsPage1) {
  storeRecord(kForm4562ListedCode, 'A', &ComputeForm4562Listed, {{f4562b::kDepreciation, 100}}, {});
  print(print_row::kForm4562Page2, 'A');
  EXPECT_FALSE(interpreter.instance.printed);
  EXPECT_TRUE(lines.empty());

  print(print_row::kForm4562Page1, 'A');
  ASSERT_TRUE(interpreter.instance.printed);
  EXPECT_NE(lineWith(" 1 Maximum dollar limitation"), "");
}

}  // namespace
}  // namespace corv
