// The print preparation of Schedules A and B, run as the print run runs their queue
// entries, with the printed lines collected.
#include <gtest/gtest.h>

#include "tests/print/form_print_fixture.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "forms/form_env.h"
#include "forms/schedule_a.h"
#include "forms/schedule_b.h"
#include "forms/taxpayer_record.h"
#include "platform/headless_backend.h"
#include "print/layouts.h"
#include "print/print_forms.h"
#include "print/print_job.h"
#include "storage/record_store.h"

namespace corv {
namespace {

// A printed page holds 60 lines, as the Form 1040 pages do.
constexpr size_t kPageLines = 60;

class ScheduleABPrintTest : public FormPrintTest {};

TEST_F(ScheduleABPrintTest, ScheduleAPrintsOnlyAStoredRecord) {
  print(print_row::kScheduleA);
  EXPECT_FALSE(interpreter.instance.printed);
  EXPECT_TRUE(lines.empty());
}

TEST_F(ScheduleABPrintTest, ScheduleAWithoutHandicappedExpenses) {
  using namespace scha;
  std::vector<Amount> slots(130, 0);
  slots[kMedicalTotal] = 6000;
  slots[kAgi] = 60000;
  slots[kTaxes] = 3000;
  slots[kGambling] = 100;
  slots[kOtherDeductions] = 150;
  slots[kTotal] = 17450;
  std::string strings(kOtherTaxesDescription + 3, ' ');
  strings.replace(kOtherTaxesDescription - 1, 4, "AUTO");
  storeRecord(kScheduleACode, slots, strings);
  print(print_row::kScheduleA);
  EXPECT_TRUE(interpreter.instance.printed);
  EXPECT_EQ(lines.size(), kPageLines - 1);
  EXPECT_NE(lineWith("DOE JOHN AND JANE").find("111-22-3333"), std::string::npos);
  EXPECT_EQ(lineWith(" 1 Medical and dental").substr(45), " 1     6,000.");
  EXPECT_NE(lineWith("   AUTO  ").find(" 7"), std::string::npos);
  EXPECT_EQ(lineWith(" 8 Add lines 5 through 7").substr(59), " 8     3,000.");
  // The section notes name the pages of the 1992 instructions.
  EXPECT_EQ(lineWith("TAXES YOU PAID"), "TAXES YOU PAID (See page A-1.)");
  EXPECT_EQ(lineWith("INTEREST YOU PAID").substr(0, 33), "INTEREST YOU PAID (See page A-2.)");
  EXPECT_EQ(lineWith("GIFTS TO CHARITY"), "GIFTS TO CHARITY (See page A-3.)");
  EXPECT_EQ(lineWith("TOTAL ITEMIZED DEDUCTIONS").substr(59), "26    17,450.");
  EXPECT_EQ(lineWith("Handicapped"), "");
  // Line 25's entries follow one another.
  int gambling = indexOf("Gambling losses");
  ASSERT_GT(gambling, 0);
  EXPECT_EQ(lines[gambling + 2].substr(59, 2), "25");
}

TEST_F(ScheduleABPrintTest, ScheduleAWithHandicappedExpenses) {
  std::vector<Amount> slots(130, 0);
  slots[scha::kHandicapped] = 400;
  storeRecord(kScheduleACode, slots);
  print(print_row::kScheduleA);
  // The whole form still fits one page.
  EXPECT_EQ(lines.size(), kPageLines);
  int handicapped = indexOf("Handicapped employees' business expenses");
  ASSERT_GT(handicapped, 0);
  EXPECT_EQ(indexOf("Gambling losses") + 1, handicapped);
  EXPECT_EQ(lines[handicapped].substr(45), "        400.");
}

TEST_F(ScheduleABPrintTest, ScheduleBPrintsWhenAnyPartIsStored) {
  print(print_row::kScheduleB);
  EXPECT_FALSE(interpreter.instance.printed);
  EXPECT_TRUE(lines.empty());

  // Part III alone prints the whole schedule, the answers as words.
  storeRecord(kScheduleBPartIIICode, {}, "YN                  CANADA");
  print(print_row::kScheduleB);
  EXPECT_TRUE(interpreter.instance.printed);
  EXPECT_EQ(lines.size(), kPageLines - 2);  // without the tax-exempt lines
  EXPECT_NE(indexOf("PART I - INTEREST"), -1);
  EXPECT_NE(indexOf("PART II - DIVIDEND"), -1);
  EXPECT_EQ(lineWith("TD F 90-22.1").substr(68), "YES");
  EXPECT_NE(lineWith("name the foreign country > CANADA"), "");
  EXPECT_EQ(lineWith("3520-A").substr(68), "NO");
  EXPECT_EQ(lineWith("Total of the amounts listed"), "");
}

TEST_F(ScheduleABPrintTest, ScheduleBWithTaxExemptInterest) {
  using namespace schb1;
  std::vector<Amount> interest(130, 0);
  interest[kFirstAmount] = 1200;
  interest[kFirstAmount + 1] = 800;
  interest[kListed] = 2000;
  interest[kLessTaxExempt] = -300;
  interest[kLine2] = 1700;
  interest[kTaxable] = 1700;
  std::string names(schb1::kFirstPayer - 1, ' ');
  names += "FIRST BANK";
  names.resize(schb1::kFirstPayer - 1 + schb1::kPayerWidth, ' ');
  names += "CITY BONDS";
  storeRecord(kScheduleBInterestCode, interest, names);
  std::vector<Amount> dividends(130, 0);
  dividends[schb2::kFirstAmount] = 900;
  dividends[schb2::kGross] = 900;
  dividends[schb2::kDividends] = 900;
  std::string payer(schb2::kFirstPayer - 1, ' ');
  storeRecord(kScheduleBDividendsCode, dividends, payer + "ACME CORP");
  print(print_row::kScheduleB);
  EXPECT_EQ(lines.size(), kPageLines);
  EXPECT_EQ(lineWith("FIRST BANK").substr(59), " 1     1,200.");
  EXPECT_EQ(lineWith("CITY BONDS").substr(59), "         800.");
  EXPECT_EQ(lineWith("Total of the amounts listed").substr(59), "       2,000.");
  EXPECT_EQ(lineWith("Less tax-exempt interest").substr(59), "        (300.)");
  EXPECT_EQ(lineWith(" 4 Subtract line 3 from line 2").substr(59), " 4     1,700.");
  EXPECT_EQ(lineWith("ACME CORP").substr(59), " 5       900.");
  EXPECT_EQ(lineWith("10 Subtract line 9 from line 6").substr(59), "10       900.");
  // Part III unanswered: no words.
  EXPECT_EQ(lineWith("TD F 90-22.1").back(), '.');
  EXPECT_EQ(lineWith("3520-A").back(), '.');
}

}  // namespace
}  // namespace corv
