// The print preparation of Schedule D, run as the print run runs their queue
// entries, with the printed lines collected.
#include <gtest/gtest.h>

#include "tests/print/form_print_fixture.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "forms/form_env.h"
#include "forms/schedule_d.h"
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

class ScheduleDPrintTest : public FormPrintTest {};

TEST_F(ScheduleDPrintTest, NothingPrintsWithoutAStoredPage) {
  print(print_row::kScheduleDPage1);
  EXPECT_TRUE(lines.empty());
  print(print_row::kScheduleDPage2);
  EXPECT_TRUE(lines.empty());
}

TEST_F(ScheduleDPrintTest, PageOneShowsBothPartsFromTheirRecords) {
  using namespace schd;
  std::vector<Amount> slots(130, 0);
  slots[kSalesPrice] = 1000;
  slots[kBasis] = 1500;
  slots[kLoss] = -500;
  slots[kNet] = -500;
  std::string strings(kSold + kDateWidth, ' ');
  strings.replace(kDescription - 1, 9, "100 SH XY");
  strings.replace(kAcquired - 1, 8, "03/02/92");
  storeRecord(kScheduleDShortTermCode, slots);
  store.records[recordKeyText(kScheduleDShortTermCode)].strings = strings;
  std::vector<Amount> longTerm(130, 0);
  longTerm[kDistributions] = 250;
  longTerm[kNet] = 250;
  storeRecord(kScheduleDLongTermCode, longTerm);
  print(print_row::kScheduleDPage1);
  EXPECT_NE(lineWith("DOE JOHN AND JANE").find("111-22-3333"), std::string::npos);
  EXPECT_EQ(lineWith("100 SH XY"), "100 SH XY    03/02/92            1,000.    1,500.     (500.)");
  EXPECT_EQ(lineWith("8  Net short-term").substr(61), "   (500.)");
  EXPECT_EQ(lineWith("14 Capital gain distributions").substr(61), "    250.");
  EXPECT_LT(indexOf("Part I "), indexOf("Part II "));
}

TEST_F(ScheduleDPrintTest, PageTwoMarksTheElection) {
  using namespace schd;
  std::vector<Amount> slots(130, 0);
  slots[kNetGainOrLoss] = -5000;
  slots[kAllowedLoss] = -3000;
  slots[kValuationPercent] = 7550;
  slots[kBarterFirst + 1] = 40;
  std::string strings(kBarterDescription1 + 10, ' ');
  strings[kElection - 1] = 'Y';
  strings.replace(kBarterDescription1 - 1, 10, "SCHEDULE C");
  storeRecord(kScheduleDSummaryCode, slots, strings);
  print(print_row::kScheduleDPage2);
  EXPECT_EQ(lineWith("19 Combine").substr(64), " (5,000.)");
  EXPECT_EQ(lineWith("20 Loss allowed").substr(64), " (3,000.)");
  EXPECT_EQ(lineWith("46 Election").substr(64), "[X]");
  EXPECT_EQ(lineWith("48 Percentage").substr(60), " 75.50");
  EXPECT_EQ(lineWith("SCHEDULE C").substr(64), "     40.");
}

}  // namespace
}  // namespace corv
