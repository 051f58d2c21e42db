// The print preparation of Form 2441, both pages, run as the print run runs its queue
// entries, with the printed lines collected; a filled form against its golden printouts.
//
// CORV92_UPDATE_SNAPS=1 (that value only) rewrites the golden printouts under
// tests/print/golden/ instead of comparing them, and the test that rewrote them reports
// itself skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/form2441.h"
#include "forms/taxpayer.h"
#include "forms/taxpayer_record.h"
#include "print/print_forms.h"
#include "storage/record_store.h"
#include "tests/print/form_print_fixture.h"
#include "tests/print/print_harness.h"

namespace corv {
namespace {

using namespace f2441;

class Form2441PrintTest : public FormPrintTest {
 protected:
  // Stores the form as its screens leave it on a joint return with the given wages and
  // adjusted gross income.
  void storeForm() {
    records.taxpayer.at(tpos::kFilingStatus) = '2';
    taxpayerHandler(env, records.taxpayer, ev::kRecompute);
    records.taxpayer.slots[tslot::kWages] = 41000;
    records.taxpayer.slots[tslot::kWages + kSpouse] = 16500;
    records.taxpayer.slots[tslot::kAgi] = 25500;
    FormRecord f(130, 769, true);
    f.setText(kProviderName[0], "LITTLE ACORNS DAY", kProviderNameWidth);
    f.setText(kProviderAddress[0], "418 ELM STREET", kProviderAddressWidth);
    f.setText(kProviderCity[0], "SPRINGFIELD IL 62704", kProviderAddressWidth);
    f.setText(kProviderId[0], "37-1234567", kProviderIdWidth);
    f.setText(kProviderName[1], "MARY SMITH", kProviderNameWidth);
    f.setText(kProviderAddress[1], "22 OAK LANE", kProviderAddressWidth);
    f.setText(kProviderCity[1], "SPRINGFIELD IL 62704", kProviderAddressWidth);
    f.setText(kProviderId[1], "333-44-5555", kProviderIdWidth);
    f.slots[kProviderPaid[0]] = 5200;
    f.slots[kProviderPaid[1]] = 1650;
    f.slots[kQualifyingPersons] = 2;
    f.slots[kBenefits] = 2000;
    f.slots[kExpensesPaid] = 4850;
    ComputeForm2441(env, f);
    storeComputed(kForm2441Code, ' ', f, kProviderId[kProviders - 1] + kProviderIdWidth);
  }
};

// Two children, two providers and 2,000 of benefits, all excluded: 4,800 less 2,000 leaves
// 2,800 of the 4,850 paid, at .22 for an income of 25,500 a credit of 616.
TEST_F(Form2441PrintTest, PageOneProvidersAndCredit) {
  storeForm();
  print(print_row::kForm2441Page1);
  ASSERT_TRUE(interpreter.instance.printed);
  EXPECT_NE(lineWith("DOE JOHN AND JANE").find("111-22-3333"), std::string::npos);
  const std::string first = lineWith("LITTLE ACORNS DAY");
  EXPECT_NE(first.find("418 ELM STREET"), std::string::npos);
  EXPECT_NE(first.find("37-1234567"), std::string::npos);
  EXPECT_NE(first.find("5,200."), std::string::npos);
  EXPECT_NE(lineWith(" 2 Add the amounts").find("6,850."), std::string::npos);
  EXPECT_NE(lineWith("   1992 ......").find("  2"), std::string::npos);
  EXPECT_NE(lineWith("benefits, if any, from line 25").find("2,000."), std::string::npos);
  EXPECT_NE(lineWith("8 through 13").find("2,800."), std::string::npos);
  EXPECT_NE(lineWith("   18,000  20,000").find(" .22"), std::string::npos);
  EXPECT_NE(lineWith("enter on Form 1040, line 41").find("616."), std::string::npos);
  expectGolden("form2441_page1.txt", printed());
}

TEST_F(Form2441PrintTest, PageTwoBenefits) {
  storeForm();
  print(print_row::kForm2441Page2);
  ASSERT_TRUE(interpreter.instance.printed);
  EXPECT_NE(lineWith("wages in box 10").find("2,000."), std::string::npos);
  EXPECT_NE(lineWith("two amounts here ....").find("2,000."), std::string::npos);
  EXPECT_NE(lineWith("to enter.)").find("16,500."), std::string::npos);
  EXPECT_NE(lineWith("* $5,000").find("2,000."), std::string::npos);
  // Nothing of the benefits is taxable: line 26 stays blank.
  std::string taxable = lineWith("write \"DCB\"");
  while (!taxable.empty() && taxable.back() == ' ') taxable.pop_back();
  EXPECT_TRUE(taxable.ends_with(" 26")) << taxable;
  expectGolden("form2441_page2.txt", printed());
}

TEST_F(Form2441PrintTest, NoFormNothingPrinted) {
  for (int row : {print_row::kForm2441Page1, print_row::kForm2441Page2}) {
    print(row);
    EXPECT_FALSE(interpreter.instance.printed);
    EXPECT_TRUE(lines.empty());
  }
}

}  // namespace
}  // namespace corv
