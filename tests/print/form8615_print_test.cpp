// The print preparation of Form 8615, run as the print run runs its queue entry, with the
// printed lines collected; a filled form is compared with its golden printout.
//
// CORV92_UPDATE_SNAPS=1 (that value only) rewrites tests/print/golden/form8615.txt
// instead of comparing it.
#include <gtest/gtest.h>

#include "tests/print/form_print_fixture.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/form8615.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"
#include "print/print_forms.h"
#include "tests/print/print_harness.h"

namespace corv {
namespace {

using namespace f8615;

constexpr size_t kPageLines = 60;

class Form8615PrintTest : public FormPrintTest {
 protected:
  Form8615PrintTest() {
    FormRecord& t = records.taxpayer;
    t.setText(tpos::kName, "DOE MARY", tpos::kNameWidth);
    t.setText(tpos::kSsn, "222-33-4444", tpos::kSsnWidth);
    t.at(tpos::kFilingStatus) = '1';
    RefreshFilingStatus(env);
  }

  // Stores "8615A" as its screens leave it: the typed amounts and the parent's name and
  // number, computed with the taxpayer slots given.
  void storeForm8615(std::vector<std::pair<int, Amount>> entries,
                     std::vector<std::pair<int, Amount>> carries) {
    for (auto [n, x] : carries) env.T(n) = x;
    FormRecord r(130, 769, true);
    r.modified = true;  // as the screens leave it
    r.setText(kParentName, "DOE JOHN AND JANE", kParentNameWidth);
    r.setText(kParentSsn, "111-22-3333", kParentSsnWidth);
    for (auto [n, x] : entries) r.slots[n] = x;
    ComputeForm8615(env, r);
    storeComputed(kForm8615Code, ' ', r);
  }
  // The five filing status boxes of line C in order, each the character inside its
  // brackets.
  std::string statusMarks() const {
    std::string marks;
    for (std::string_view label :
         {"] Single", "] Married filing jointly", "] Married filing separately",
          "] Head of household", "] Qualifying widow(er)"}) {
      std::string l = lineWith(label);
      size_t at = l.find(label);
      marks += at == std::string::npos || at == 0 ? '?' : l[at - 1];
    }
    return marks;
  }
};

TEST_F(Form8615PrintTest, NothingPrintsWithoutTheRecord) {
  print(print_row::kForm8615);
  EXPECT_TRUE(lines.empty());
}

// Only the parent's status is marked; a status the field never took marks none.
TEST_F(Form8615PrintTest, TheParentsFilingStatusIsMarked) {
  const std::pair<Amount, const char*> cases[] = {
      {1, "X    "}, {2, " X   "}, {3, "  X  "}, {4, "   X "},
      {5, "    X"}, {0, "     "}, {7, "     "},
  };
  for (auto [status, marks] : cases) {
    SCOPED_TRACE(status);
    storeForm8615({{kParentStatus, status}}, {});
    print(print_row::kForm8615);
    ASSERT_LE(lines.size(), kPageLines);
    EXPECT_EQ(statusMarks(), marks);
  }
}

// Line 17's box says the child's own Schedule D gains set its tax at the maximum rate.
TEST_F(Form8615PrintTest, LineSeventeensBoxFollowsTheChildsGains) {
  auto box17 = [this] {
    std::string l = lineWith("check here >");
    size_t at = l.find('[');
    return at == std::string::npos ? '?' : l[at + 1];
  };
  const std::vector<std::pair<int, Amount>> child = {{tslot::kTotalIncome, 90000},
                                                     {tslot::kLine35LessLine36, 89450}};
  storeForm8615({{kParentStatus, 2}}, child);
  print(print_row::kForm8615);
  EXPECT_EQ(box17(), ' ');
  storeForm8615({{kParentStatus, 2}}, {{tslot::kLongTermNet, 20000}});
  print(print_row::kForm8615);
  EXPECT_EQ(box17(), 'X');
  // Below the threshold the gain changes nothing.
  storeForm8615({{kParentStatus, 2}},
                {{tslot::kTotalIncome, 30000}, {tslot::kLine35LessLine36, 29450}});
  print(print_row::kForm8615);
  EXPECT_EQ(box17(), ' ');
}

// The heading and lines 1-2 print the edition's amount; a preprinted form has its own.
TEST_F(Form8615PrintTest, TheAmountTaxedAtTheChildsRateIsTheEditions) {
  struct Case {
    Edition edition;
    bool dataOnly;
    const char* heading;
    const char* line1;
    const char* line2;
  };
  const Case cases[] = {
      {Edition::kPreliminary, false, "Income of More Than $1,100", "is $1,100 or less",
       "enter $1,100."},
      {Edition::kFinal, false, "Income of More Than $1,200", "is $1,200 or less", "enter $1,200."},
      {Edition::kFinal, true, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    env.edition = c.edition;
    storeForm8615({{kParentStatus, 1}}, {});
    print(print_row::kForm8615, ' ', c.dataOnly);
    for (const char* text : {c.heading, c.line1, c.line2}) {
      if (*text != 0) {
        EXPECT_NE(lineWith(text), "") << text;
      }
    }
    if (c.dataOnly) {
      for (const std::string& l : lines) EXPECT_EQ(l.find("$1,"), std::string::npos) << l;
    }
  }
}

// A filled form: a child with 90,000 of investment income, 20,000 of it a long-term gain,
// whose single parent has 50,000 of taxable income with a 5,000 gain of its own and
// another child under 14 with 3,000 of net investment income.
TEST_F(Form8615PrintTest, GoldenPrintout) {
  storeForm8615({{kParentStatus, 1},
                 {kParentTaxable, 50000},
                 {kOtherChildren, 3000},
                 {kParentLongTerm, 5000},
                 {kParentTax, 11219},
                 {kRestLongTerm, 0}},
                {{tslot::kTotalIncome, 90000},
                 {tslot::kLine35LessLine36, 89450},
                 {tslot::kShortTermNet, 0},
                 {tslot::kLongTermNet, 20000}});
  print(print_row::kForm8615);
  ASSERT_LE(lines.size(), kPageLines);
  EXPECT_EQ(statusMarks(), "X    ");
  EXPECT_NE(lineWith("DOE JOHN AND JANE").find("111-22-3333"), std::string::npos);
  EXPECT_NE(lineWith("DOE MARY").find("222-33-4444"), std::string::npos);
  // By hand: line 9 taxes 136,900 at the regular rates, 11,743.50 + 31% of 85,000 =
  // 38,094, and the 5,000 gain at 28%, 39,494; less the parent's 11,219, line 11 is 28,275,
  // and 0.97 of it (88,900 / 91,900) is 27,427. Line 17: 69,450 at the regular rates
  // (midpoint 69,475: 17,192) and 20,000 at 28%, 22,792, less than 27,427 + 84.
  EXPECT_NE(lineWith("rounded to two places").find("0.97"), std::string::npos);
  EXPECT_NE(lineWith("Add lines 13 and 15").find("27,511."), std::string::npos);
  EXPECT_NE(lineWith("check here >").find("[X]"), std::string::npos);
  EXPECT_NE(lineWith("check here >").find("22,792."), std::string::npos);
  expectGolden("form8615.txt", printed());
}

}  // namespace
}  // namespace corv
