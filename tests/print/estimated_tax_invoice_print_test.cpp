// The print preparation of the 1993 estimated tax worksheet and of the client invoice, run
// as the print run runs their queue entries; a filled worksheet and invoice are compared
// with their golden printouts.
//
// CORV92_UPDATE_SNAPS=1 (that value only) rewrites tests/print/golden/estimated_tax.txt
// and client_invoice.txt instead of comparing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/estimated_tax.h"
#include "forms/invoice.h"
#include "forms/taxpayer_record.h"
#include "print/print_forms.h"
#include "storage/preparer_file.h"
#include "tests/print/form_print_fixture.h"
#include "tests/print/print_harness.h"

namespace corv {
namespace {

constexpr size_t kPageLines = 60;

class EstimatedTaxInvoicePrintTest : public FormPrintTest {
 protected:
  EstimatedTaxInvoicePrintTest() {
    FormRecord& t = records.taxpayer;
    t.setText(tpos::kAddress, "12 ELM STREET", tpos::kAddressWidth);
    t.setText(tpos::kCity, "SPRINGFIELD IL 62704", tpos::kCityWidth);
  }
  // Stores "W070" as its screens leave it: the entries and answers, computed.
  void storeWorksheet(std::vector<std::pair<int, Amount>> entries, std::string_view answers) {
    FormRecord r(130, 769, true);
    for (auto [n, x] : entries) r.slots[n] = x;
    for (size_t i = 0; i < answers.size(); ++i)
      r.at(est::kYou65 + static_cast<int>(i)) = answers[i];
    ComputeEstimatedTax(env, r);
    storeComputed(kEstimatedTaxCode, ' ', r);
  }
  void storeInvoice() {
    FormRecord r(130, 769, true);
    r.slots[inv::kFee] = 175;
    r.slots[inv::kFirstCharge] = 40;
    r.setText(inv::chargeTextOf(0), "STATE RETURN", inv::kChargeTextWidth);
    r.slots[inv::kFirstCharge + 2] = 15;
    r.setText(inv::chargeTextOf(2), "ESTIMATED TAX VOUCHERS", inv::kChargeTextWidth);
    r.setText(inv::messageOf(0), "PAYMENT IS DUE ON RECEIPT.", inv::kMessageWidth);
    r.setText(inv::messageOf(1), "THANK YOU FOR YOUR BUSINESS.", inv::kMessageWidth);
    ComputeInvoice(env, r);
    storeComputed(kInvoiceCode, ' ', r);
  }
  // The preparer file holds entry 3, the return's preparer.
  void withPreparer() {
    env.T(tslot::kPreparer) = 3;
    job.loadPreparer = [this](int number) {
      preparer.clear();
      if (number != 3) return number == 0;
      preparer.setText(preparer::kFirmName, "PRAIRIE TAX SERVICE", preparer::kFirmNameWidth);
      preparer.setText(preparer::kFirmAddress, "200 MAIN STREET", preparer::kFirmAddressWidth);
      preparer.setText(preparer::kZipCode, "62701", preparer::kZipCodeWidth);
      preparer.setText(preparer::kEmployerId, "37-1234567", preparer::kEmployerIdWidth);
      return true;
    };
  }
};

TEST_F(EstimatedTaxInvoicePrintTest, NothingPrintsWithoutTheRecord) {
  print(print_row::kEstimatedTax);
  EXPECT_TRUE(lines.empty());
  print(print_row::kClientInvoice);
  EXPECT_TRUE(lines.empty());
}

// The boxes, the farmer's box and the caution are marked from the answers; each payment
// stands beside its due date, and the total is what line 16 leaves after the overpayment.
TEST_F(EstimatedTaxInvoicePrintTest, TheWorksheetMarksItsBoxesAndDatesItsPayments) {
  storeWorksheet({{est::kStatus, 1},
                  {est::kYourWages, 90000},
                  {est::kAdditionalTaxes, 8000},
                  {est::kPriorYearTax, 3000},
                  {est::kOverpayment, 400}},
                 " Y  YY");
  print(print_row::kEstimatedTax);
  ASSERT_LE(lines.size(), kPageLines);
  EXPECT_NE(lineWith("65 or older:").find("yourself [ ] spouse [ ]"), std::string::npos);
  EXPECT_NE(lineWith("Blind:").find("yourself [X] spouse [ ]"), std::string::npos);
  EXPECT_NE(lineWith("fishermen").find("[X]"), std::string::npos);
  EXPECT_NE(lineWith("Caution:").find("[X]"), std::string::npos);
  const char* dates[] = {"04/15/93", "06/15/93", "09/15/93", "01/18/94"};
  for (const char* date : dates) EXPECT_NE(lineWith(date), "") << date;
  // Line 14c is the 1992 tax of 3,000, less than two thirds of the estimate.
  EXPECT_NE(lineWith("04/15/93").find("350."), std::string::npos);  // 750 less 400
  EXPECT_NE(lineWith("01/18/94").find("750."), std::string::npos);
  EXPECT_NE(lineWith("Total ....").find("2,600."), std::string::npos);
}

// The firm of the return's preparer heads the invoice; without a preparer its lines stay
// blank and the invoice still prints.
TEST_F(EstimatedTaxInvoicePrintTest, TheInvoiceIsFromTheReturnsPreparer) {
  storeInvoice();
  print(print_row::kClientInvoice);
  EXPECT_EQ(lineWith("PRAIRIE"), "");
  EXPECT_NE(lineWith("Date").find("01/15/93"), std::string::npos);
  EXPECT_NE(lineWith("Total due").find("230."), std::string::npos);
  withPreparer();
  print(print_row::kClientInvoice);
  EXPECT_EQ(lineWith("PRAIRIE").find("PRAIRIE TAX SERVICE"), 0u);
  EXPECT_NE(lineWith("Employer ID").find("37-1234567"), std::string::npos);
}

// A joint return, the taxpayer 65: wages, the spouse's business, a capital gain, a 1992
// tax that limits the required payment, withholding and an overpayment applied; and the
// invoice of the same return.
TEST_F(EstimatedTaxInvoicePrintTest, GoldenPrintouts) {
  storeWorksheet({{est::kStatus, 2},
                  {est::kYourWages, 30000},
                  {est::kSpouseSelfEmployment, 20000},
                  {est::kLongTermGain, 5000},
                  {est::kShortTermGain, -1000},
                  {est::kOtherIncome, 2000},
                  {est::kExemptionCount, 2},
                  {est::kCredits, 100},
                  {est::kPriorYearTax, 4000},
                  {est::kWithholding, 1000},
                  {est::kOverpayment, 300}},
                 "Y");
  print(print_row::kEstimatedTax);
  ASSERT_LE(lines.size(), kPageLines);
  EXPECT_NE(lineWith("ANNUAL PAYMENT").find("4,000."), std::string::npos);
  const std::string worksheet = printed();

  storeInvoice();
  withPreparer();
  print(print_row::kClientInvoice);
  ASSERT_LE(lines.size(), kPageLines);
  const std::string invoice = printed();
  expectGolden("estimated_tax.txt", worksheet);
  expectGolden("client_invoice.txt", invoice);
}

}  // namespace
}  // namespace corv
