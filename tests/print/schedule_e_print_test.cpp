// The print preparation of Schedule E, run over the queue the print run builds for its
// screen group (the properties grouped three to a sheet, the five totals collected), with
// the printed lines collected. CORV92_UPDATE_SNAPS=1 rewrites the golden printout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/schedule_e.h"
#include "print/print_run.h"
#include "tests/print/form_print_fixture.h"
#include "tests/print/print_harness.h"

namespace corv {
namespace {

using namespace sche;

constexpr int kScheduleERows[] = {print_row::kScheduleEPage1, print_row::kScheduleEPage2};

class ScheduleEPrintTest : public FormPrintTest {
 protected:
  // Stores record code (with the selector for a property) as its screen leaves it.
  void type(std::string_view code, char selector, FormHandler handler, SlotValues amounts,
            Texts texts = {}) {
    std::string key = recordKeyText(code);
    if (selector != ' ') key[5] = selector;
    FormRecord& f = records.screen;
    store.getRec(f, key);
    if (selector != ' ') f.at(kSelector) = selector;
    for (auto [slot, x] : amounts) f.slots[slot] = x;
    for (auto& [p, t] : texts) f.setText(p, t, static_cast<int>(t.size()));
    f.modified = true;
    handler(env, f, ev::kRecompute);
    store.putRec(f, 0);
  }
  void property(char letter, SlotValues amounts, Texts texts = {}) {
    type(kScheduleECode, letter, &scheduleERentsHandler, std::move(amounts), std::move(texts));
  }
  // Every queue entry of the Schedule E group, printed as the run prints them; each
  // entry's lines follow a line naming it.
  std::string printGroup() {
    ScheduleETotals totals{};
    const std::vector<PrintQueueEntry> queue =
        buildPrintQueue(kScheduleERows, env, con, totals, nullptr);
    queued.clear();
    std::string all;
    for (const PrintQueueEntry& e : queue) {
      job.scheduleETotals = totals;
      job.scheduleESheets = groupedSheets(queue);
      print(e.row, e.selector);
      queued += std::to_string(e.row) + e.selector + ' ';
      all += "=== row " + std::to_string(e.row) + " " + e.selector + " ===\n";
      for (const std::string& l : lines) all += l + '\n';
    }
    return all;
  }
  // The lines of the queue entry named `entry` ("9D") in a printGroup text.
  static std::string entryText(const std::string& all, std::string_view entry) {
    std::string head =
        "=== row " + std::string(entry.substr(0, entry.size() - 1)) + " " + entry.back() + " ===\n";
    size_t at = all.find(head);
    if (at == std::string::npos) return "";
    size_t end = all.find("=== row", at + head.size());
    return all.substr(at + head.size(), end == std::string::npos ? end : end - at - head.size());
  }

  // The line of text that begins with label, or empty.
  static std::string lineIn(const std::string& text, std::string_view label) {
    size_t at = text.find("\n" + std::string(label));
    if (at == std::string::npos) return "";
    return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
  }

  std::string queued;
};

// Four properties (two sheets), a partnership and an estate: the first sheet carries the
// full heading and the paperwork notice, the second the continuation heading, the totals
// column and lines 24-26; page 2 follows as page 3.
TEST_F(ScheduleEPrintTest, FourPropertiesAPartnershipAndAnEstate) {
  const std::string shared = "LAWN CARE AND SNOWPLOW";  // exactly the field's 22 characters
  property('A',
           {{kRents, 12000},
            {kMortgageInterest, 4000},
            {kRepairs, 800},
            {kDepreciation, 2500},
            {kFirstOther, 300}},
           {{kKindAndLocation, "DUPLEX, 12 ELM ST, SPRINGFIELD IL"},
            {kPersonalUse, "N"},
            {kOtherDescription, shared}});
  property('B', {{kRents, 3000}, {kInsurance, 900}, {kDepreciation, 4100}, {kLossNotAllowed, 1000}},
           {{kKindAndLocation, "CONDO, 4 LAKE DR, CHICAGO IL"}, {kPersonalUse, "Y"}});
  property('C', {{kRoyalties, 1500}, {kProfessionalFees, 200}},
           {{kKindAndLocation, "OIL ROYALTY, KERN COUNTY CA"}});
  property('D', {{kRents, 6000}, {kMortgageInterest, 2000}, {kTaxes, 1200}},
           {{kKindAndLocation, "HOUSE, 9 OAK AVE, PEORIA IL"}});
  type(kScheduleETotalsCode, ' ', &scheduleETotalsHandler, {});
  type(kScheduleEPartnershipsCode, ' ', &scheduleEPartnershipsHandler,
       {{kPassiveLoss, 2000}, {kNonpassiveIncome + 1, 3500}},
       {{kPartnershipName, "MAPLE RIDGE ASSOCIATES"},
        {kEntityCode, "P"},
        {kForeign, "N"},
        {kAllAtRisk, "Y"},
        {kPartnershipId, "36-1234567"},
        {kPartnershipName + kPartnershipStep, "DOE ENTERPRISES INC"},
        {kEntityCode + kAnswerStep, "S"}});
  type(kScheduleEEstatesCode, ' ', &scheduleEEstatesHandler, {{kEstateOtherIncome, 1250}},
       {{kEstateName, "ESTATE OF MARY DOE"}, {kEstateId, "36-7654321"}});
  type(kScheduleESummaryCode, ' ', &scheduleESummaryHandler, {});

  const std::string all = printGroup();
  EXPECT_EQ(queued, "9A 9D 10  ");
  const std::string sheetA = entryText(all, "9A");
  const std::string sheetD = entryText(all, "9D");
  const std::string page2 = entryText(all, "10 ");
  EXPECT_EQ(sheetA.substr(0, 10), "SCHEDULE E");
  EXPECT_NE(sheetA.find("Paperwork Reduction Act"), std::string::npos);
  EXPECT_EQ(sheetA.find("24 Income."), std::string::npos);
  EXPECT_NE(sheetA.find("continued on Page 2"), std::string::npos);
  EXPECT_NE(sheetD.find("(Continued, Page 2)"), std::string::npos);
  EXPECT_EQ(sheetD.find("Paperwork Reduction Act"), std::string::npos);
  EXPECT_NE(sheetD.find("24 Income."), std::string::npos);
  EXPECT_NE(sheetD.find("continued on Page 3"), std::string::npos);
  EXPECT_NE(page2.find("Page 3"), std::string::npos);
  EXPECT_NE(page2.find("MAPLE RIDGE ASSOCIATES"), std::string::npos);
  // The shared description prints whole on the sheet it was typed on.
  EXPECT_NE(sheetA.find("\n   " + shared + "        300.\n"), std::string::npos);
  expectGolden("schedule_e.txt", all);
}

// Only partnerships: no first page; page 2 with the full heading and the paperwork notice.
TEST_F(ScheduleEPrintTest, OnlyPartnershipsPrintPage2Alone) {
  type(kScheduleEPartnershipsCode, ' ', &scheduleEPartnershipsHandler, {{kPassiveIncome, 800}},
       {{kPartnershipName, "RIVER FUND LP"}, {kEntityCode, "P"}});
  const std::string all = printGroup();
  EXPECT_EQ(queued, "10  ");
  EXPECT_EQ(lines[0].substr(0, 10), "SCHEDULE E");
  EXPECT_NE(lineWith("OMB No."), "");
  EXPECT_NE(lineWith("Paperwork Reduction Act"), "");
  EXPECT_EQ(lineWith("Page "), "");
  EXPECT_NE(lineWith("29 Add columns (h) and (k)").find("800."), std::string::npos);
  EXPECT_EQ(lineWith("RIVER FUND LP").substr(35), "  P");
}

// A property typed and set back to 0 keeps its flag but is not stored: the sheets are
// counted from the stored properties, so the last stored sheet still prints the totals.
TEST_F(ScheduleEPrintTest, SheetsAreCountedFromTheStoredProperties) {
  property('A', {{kRents, 1000}});
  property('D', {{kRents, 2000}});
  env.T(tslot::kScheduleEPresent) |= static_cast<Amount>(sche_bit::property(6));  // 'G'
  const std::string all = printGroup();
  EXPECT_EQ(queued, "9A 9D 10  ");
  const std::string sheetD = entryText(all, "9D");
  EXPECT_NE(sheetD.find("24 Income."), std::string::npos);
  EXPECT_EQ(sheetD.find("continued on Page"), std::string::npos);
  const std::string rents = lineIn(sheetD, " 3 Rents received");
  EXPECT_EQ(rents.substr(27, 11), "    2,000. ");  // the sign place follows
  EXPECT_EQ(rents.substr(63), "    3,000.");
}

// The last sheet holds Y and Z: its third column has no property and prints blank.
TEST_F(ScheduleEPrintTest, LettersPastZPrintBlank) {
  property('Y', {{kRents, 700}}, {{kKindAndLocation, "GARAGE"}});
  property('Z', {{kRents, 900}}, {{kKindAndLocation, "BOAT SLIP"}});
  const std::string sheet = entryText(printGroup(), "9Y");
  EXPECT_EQ(queued, "9Y 10  ");
  EXPECT_EQ(sheet.find('['), std::string::npos);
  EXPECT_NE(sheet.find("property:\n   Y GARAGE\n\n   Z BOAT SLIP\n\n\n\n 2 For each"),
            std::string::npos);
  EXPECT_NE(sheet.find("(Yes/No) .............  Y       Z\n"), std::string::npos);
  EXPECT_EQ(lineIn(sheet, "Income:"), "Income:" + std::string(25, ' ') + "Y" +
                                          std::string(11, ' ') + "Z" + std::string(18, ' ') +
                                          "(A, B, C)");
  EXPECT_EQ(store.records.count("E010 ["), 0u);
}

}  // namespace
}  // namespace corv
