// Form 4562's Part V screen as the user works it: leaving it carries the listed property to
// page 1 of the same letter, and whatever follows the leave (the menu closed without a
// command, F9 with nothing to go back to) leaves the screen bound to Part V, so the entries
// typed afterwards are stored as Part V's and page 1 keeps its own.
#include <gtest/gtest.h>

#include <string>

#include "core/catalogue.h"
#include "core/record_io.h"
#include "forms/form4562.h"
#include "tests/core/program_fixture.h"

namespace corv {
namespace {

struct Form4562ScreenFixture : ProgramFixture {
  explicit Form4562ScreenFixture(std::string_view script) : ProgramFixture(script) {
    program.ctx.cautionPending = false;
  }
  int go(std::string_view screen) {
    try {
      startProgram(program, {});
      createReturn("DEMO");
      openReturn(program, "DEMO");
      program.ctx.screenIndex = program.catalogue.find(screen);
      runMainLoop(program);
    } catch (const ScriptExhausted&) {
      return 3;
    }
    return 0;
  }
  // The stored record of code and letter, loaded into a buffer of its own; exists is false
  // when there is none.
  FormRecord stored(std::string_view code, char letter) {
    FormRecord r(130, 769, true);
    std::string key = recordKeyText(code);
    key[5] = letter;
    program.env.store->getRec(r, key);
    return r;
  }
};

// Part V, instance A: 22a, 22b, then the first property's type, date, percentage, cost,
// basis, period, method, depreciation and section 179 cost.
constexpr char kFirstProperty[] =
    "\"a\" ENTER \"y\" ENTER \"y\" ENTER \"PICKUP TRUCK\" ENTER \"03/15/92\" ENTER \"80\" "
    "ENTER \"12000\" ENTER \"9600\" ENTER \"5\" ENTER \"200DB/HY\" ENTER \"1920\" ENTER "
    "\"1500\" ENTER ";

TEST(Form4562ScreenTest, PartVStaysBoundAfterTheLeaveWhateverFollows) {
  struct Case {
    const char* what;
    const char* after;  // keys that leave the screen and come back to it, or stay on it
  };
  const Case cases[] = {
      {"the menu closed without a command", "F10 ESC "},
      {"F9 refused: nothing to go back to", "F9 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second property is typed after the leave; Page Up leaves the screen again.
    Form4562ScreenFixture f(std::string(kFirstProperty) + c.after +
                            "\"CAR\" ENTER \"01/02/92\" ENTER PGUP");
    EXPECT_EQ(f.go("4562D"), 3);
    EXPECT_EQ(f.program.ctx.screenIndex, f.program.catalogue.find("4562C"));

    FormRecord partV = f.stored(kForm4562ListedCode, 'A');
    ASSERT_TRUE(partV.exists);
    using namespace f4562b;
    EXPECT_EQ(partV.text(kRowText, 12), "PICKUP TRUCK");
    EXPECT_EQ(partV.text(kRowText + kRowTextStep, 3), "CAR");
    EXPECT_EQ(partV.text(kRowText + kRowTextStep + kDateOffset, kDateWidth), "01/02/92");
    EXPECT_EQ(partV.slots[kDepreciationTotal], 1920);
    EXPECT_EQ(partV.slots[kElectedTotal], 1500);

    FormRecord page1 = f.stored(kForm4562Code, 'A');
    ASSERT_TRUE(page1.exists);
    EXPECT_EQ(page1.slots[f4562a::kListedDepreciation], 1920);
    EXPECT_EQ(page1.slots[f4562a::kListedElected], 1500);
    EXPECT_EQ(page1.slots[f4562a::kDollarLimit], 10000);
    EXPECT_EQ(page1.slots[f4562a::kTotal], 1920);  // no business income: no section 179
    // Nothing typed on Part V went into page 1.
    EXPECT_EQ(page1.text(kRowText, 30), std::string(30, ' '));
    EXPECT_EQ(page1.text(kRowText + kRowTextStep, 30), std::string(30, ' '));
    for (int slot : {0, 10, 20, 30}) EXPECT_EQ(page1.slots[slot], 0) << "slot " << slot;
  }
}

// The carried lines show on page 1 as soon as Part V is left for it.
TEST(Form4562ScreenTest, Page1ShowsTheListedPropertyAfterPartV) {
  Form4562ScreenFixture f(std::string(kFirstProperty) + "PGUP PGUP PGUP");
  EXPECT_EQ(f.go("4562D"), 3);
  EXPECT_EQ(f.program.ctx.screenIndex, f.program.catalogue.find("4562"));
  EXPECT_NE(f.row(14).find("Listed property"), std::string::npos);
  EXPECT_NE(f.row(14).find("1,500"), std::string::npos) << f.row(14);
  EXPECT_NE(f.row(15).find("1,500"), std::string::npos) << f.row(15);  // line 8
}

}  // namespace
}  // namespace corv
