// The print preparation of the supplemental statements, one queue entry per stored
// letter, with the printed lines collected; a filled statement against its golden
// printout.
//
// CORV92_UPDATE_SNAPS=1 (that value only) rewrites the golden printout under
// tests/print/golden/ instead of comparing it, and the test that rewrote it reports itself
// skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/supplemental.h"
#include "print/print_forms.h"
#include "print/supplemental_print.h"
#include "storage/record_store.h"
#include "tests/print/form_print_fixture.h"
#include "tests/print/print_harness.h"

namespace corv {
namespace {

using namespace supp;

// A line of a statement: its index j (0-17), text and amount in cents.
struct Line {
  int j;
  std::string text;
  Amount cents;
};

class SupplementalPrintTest : public FormPrintTest {
 protected:
  // Stores statement `letter` as its screen leaves it.
  void storeStatement(char letter, std::string form, std::string description,
                      std::vector<Line> entries) {
    FormRecord f(130, 769, true);
    f.at(kSelector) = letter;
    f.setText(kForm, form, kFormWidth);
    f.setText(kDescription, description, kDescriptionWidth);
    for (const Line& l : entries) {
      f.setText(textOf(l.j), l.text, kTextWidth);
      f.slots[kFirstAmount + l.j] = l.cents;
    }
    ComputeSupplemental(f);
    storeComputed(kSupplementalCode, letter, f, 512);
  }
  // The printed detail lines: those after the column heading, before the blank line.
  std::vector<std::string> detailLines() const {
    std::vector<std::string> d;
    int at = indexOf("Description");
    for (size_t i = at + 1; at >= 0 && i < lines.size() && !lines[i].empty(); ++i) {
      d.push_back(lines[i]);
    }
    return d;
  }
};

TEST_F(SupplementalPrintTest, AFilledStatement) {
  storeStatement('B', "SCHEDULE A, LINE 20", "OTHER MISCELLANEOUS DEDUCTIONS",
                 {{0, "TAX PREPARATION FEE", 15000},
                  {1, "SAFE DEPOSIT BOX", 3500},
                  {2, "INVESTMENT PUBLICATIONS", 12995},
                  {3, "UNION DUES", 42000},
                  {5, "REFUND OF DUES", -2550}});
  print(print_row::kSupplemental, 'B');
  ASSERT_TRUE(interpreter.instance.printed);
  EXPECT_NE(lineWith("SUPPLEMENTAL SCHEDULE B"), "");
  EXPECT_NE(lineWith("DOE JOHN AND JANE").find("111-22-3333"), std::string::npos);
  EXPECT_NE(lineWith("Attached to: SCHEDULE A, LINE 20"), "");
  const std::vector<std::string> d = detailLines();
  ASSERT_EQ(d.size(), 6u);  // line 4 (j = 4) is empty but prints, below a used line
  EXPECT_NE(d[2].find("INVESTMENT PUBLICATIONS"), std::string::npos);
  EXPECT_NE(d[2].find("129.95"), std::string::npos);
  EXPECT_EQ(d[4].find_first_not_of(" ."), std::string::npos);
  EXPECT_NE(d[5].find("(25.50)"), std::string::npos);
  EXPECT_NE(lineWith("Total").find("709."), std::string::npos);  // 709.45
  expectGolden("supplemental_schedule.txt", printed());
}

// The lines printed run to the last one used, and line 0 always prints.
TEST_F(SupplementalPrintTest, LinesUpToTheLastOneUsed) {
  struct Case {
    const char* what;
    std::vector<Line> entries;
    size_t printed;
  };
  const std::vector<Case> cases = {
      {"an empty statement prints line 0", {}, 1},
      {"only line 0", {{0, "ONE", 100}}, 1},
      {"text only on line 4", {{4, "FIFTH LINE", 0}}, 5},
      {"an amount only on line 17", {{17, "", 1}}, 18},
      {"a blank text with a zero amount is unused", {{9, "   ", 0}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    storeStatement('A', "FORM 2106", "", c.entries);
    print(print_row::kSupplemental, 'A');
    EXPECT_EQ(detailLines().size(), c.printed);
    EXPECT_EQ(SupplementalLinesUsed(records.screen), static_cast<int>(c.printed));
  }
}

}  // namespace
}  // namespace corv
