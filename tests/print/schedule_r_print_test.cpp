// The print preparation of Schedule R, run as the print run runs its queue entries, with
// the printed lines collected; a filled schedule is compared with its golden printout.
//
// CORV92_UPDATE_SNAPS=1 (that value only) rewrites tests/print/golden/schedule_r.txt
// instead of comparing it.
#include <gtest/gtest.h>

#include "tests/print/form_print_fixture.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form_support.h"
#include "forms/schedule_r.h"
#include "forms/taxpayer_record.h"
#include "print/print_forms.h"
#include "tests/print/print_harness.h"

namespace corv {
namespace {

using namespace schr;

constexpr size_t kPageLines = 60;

class ScheduleRPrintTest : public FormPrintTest {
 protected:
  ScheduleRPrintTest() {
    FormRecord& t = records.taxpayer;
    t.setText(tpos::kName, "DOE JOHN AND JANE", tpos::kNameWidth);
    t.setText(tpos::kSsn, "111-22-3333", tpos::kSsnWidth);
  }

  // Stores "R010" as its screens leave it: the answers from position 1 and the typed
  // amounts, computed for the filing status digit with the taxpayer slots given.
  void storeScheduleR(char status, std::string_view answers,
                      std::vector<std::pair<int, Amount>> entries,
                      std::vector<std::pair<int, Amount>> carries,
                      std::vector<std::pair<int, std::string>> texts = {}) {
    records.taxpayer.at(tpos::kFilingStatus) = status;
    RefreshFilingStatus(env);
    for (auto [n, x] : carries) env.T(n) = x;
    FormRecord r(130, 769, true);
    for (size_t i = 0; i < answers.size(); ++i) r.at(kYou65 + static_cast<int>(i)) = answers[i];
    for (auto [n, x] : entries) r.slots[n] = x;
    for (auto& [p, text] : texts) r.setText(p, text, static_cast<int>(text.size()));
    ComputeScheduleR(env, r);
    storeComputed(kScheduleRCode, ' ', r);
  }
  // The character inside the brackets at the end of the line holding label.
  char boxAtEnd(std::string_view label) const {
    std::string l = lineWith(label);
    size_t box = l.rfind('[');
    return box == std::string::npos || box + 1 >= l.size() ? '?' : l[box + 1];
  }
  // The marks of boxes 1-9 in order: each box is printed as its number and brackets at
  // the end of its line.
  std::string boxMarks() const {
    constexpr size_t kBoxColumn = 67;
    std::string marks(kLastBox, '?');
    for (const std::string& l : lines) {
      if (l.size() < kBoxColumn + 5 || l.compare(kBoxColumn + 1, 2, " [") != 0) continue;
      int n = l[kBoxColumn] - '0';
      if (n >= kBoxSingleAged && n <= kLastBox) marks[n - 1] = l[kBoxColumn + 3];
    }
    return marks;
  }
};

TEST_F(ScheduleRPrintTest, NothingPrintsWithoutTheRecord) {
  print(print_row::kScheduleRPage1);
  EXPECT_TRUE(lines.empty());
  print(print_row::kScheduleRPage2);
  EXPECT_TRUE(lines.empty());
}

// The box of the filer's category is the only one marked; no box marks none.
TEST_F(ScheduleRPrintTest, PageOneMarksTheFilersBox) {
  struct Case {
    char status;
    const char* answers;
    const char* marks;
  };
  const Case cases[] = {
      {'1', "Y", "X        "},   {'4', " Y", " X       "},    {'2', "Y Y", "  X      "},
      {'2', " Y", "   X     "},  {'2', " Y Y", "    X    "},  {'2', "Y  Y", "     X   "},
      {'2', "  Y", "      X  "}, {'3', "Y   Y", "       X "}, {'3', " Y  Y", "        X"},
      {'3', "Y", "         "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.status) + " '" + c.answers + "'");
    storeScheduleR(c.status, c.answers, {}, {});
    print(print_row::kScheduleRPage1);
    ASSERT_EQ(lines.size(), kPageLines);
    EXPECT_EQ(boxMarks(), c.marks);
    EXPECT_EQ(boxAtEnd("check this box"), ' ');
  }
}

// Part II: the box for an earlier statement, the disabled person and the date retired, and
// lines for the physician to sign.
TEST_F(ScheduleRPrintTest, PageOneShowsThePhysiciansStatement) {
  storeScheduleR('1', " Y   Y", {{kYourDisabilityIncome, 3000}}, {},
                 {{kDisabledName, "JOHN DOE"}, {kDateRetired, "06/30/90"}});
  print(print_row::kScheduleRPage1);
  EXPECT_EQ(boxMarks(), " X       ");
  EXPECT_EQ(boxAtEnd("check this box"), 'X');
  EXPECT_EQ(lineWith("I certify that"), "I certify that JOHN DOE");
  EXPECT_EQ(lineWith("06/30/90"), "  > 06/30/90");
  EXPECT_NE(lineWith("at least a year").find(std::string(32, '_') + "  " + std::string(12, '_')),
            std::string::npos);
  EXPECT_NE(lineWith("Physician's name").find(std::string(20, '_')), std::string::npos);
  // The record is printed as stored, not changed.
  EXPECT_EQ(store.records[recordKeyText(kScheduleRCode)].slots[kBox], kBoxSingleDisabled);
}

// A filled schedule of a joint return whose taxpayer is 65 and whose spouse is neither 65
// nor disabled: box 7, with 12,000 of AGI and 800 of nontaxable social security.
TEST_F(ScheduleRPrintTest, GoldenPrintout) {
  storeScheduleR('2', "YNNN", {{kOtherNontaxable, 150}},
                 {{tslot::kAgi, 12000},
                  {tslot::kTotalIncome, 12000},
                  {tslot::kSocialSecurityTotal, 800},
                  {tslot::kLine40, 900}});
  print(print_row::kScheduleRPage1);
  ASSERT_EQ(lines.size(), kPageLines);
  std::string text = printed();
  print(print_row::kScheduleRPage2);
  ASSERT_LE(lines.size(), kPageLines);
  EXPECT_NE(lineWith("} ....").find("5,000."), std::string::npos);
  EXPECT_NE(lineWith("13c").find("950."), std::string::npos);
  EXPECT_NE(lineWith("Form 1040, line 42").find("458."), std::string::npos);  // 15% of 3,050
  text += "\f\n" + printed();
  expectGolden("schedule_r.txt", text);
}

}  // namespace
}  // namespace corv
