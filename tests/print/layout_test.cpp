#include "print/layout.h"

#include <gtest/gtest.h>

#include "platform/fatal_error.h"
#include "print/layout_code.h"
#include "tests/print/print_harness.h"

namespace corv {
namespace {

using testing::layoutBytes;
using testing::PrintHarness;

constexpr char kPictureCode[] = "#,##,###,##0.-";  // "##,###,##0.-", 12 characters
const std::string kDots36(36, '.');

// Interprets section 0 of a one-line layout and gives back its line.
PrintLine interpretOne(PrintHarness& h, const std::string& codes, bool dataOnly = false) {
  std::vector<uint8_t> bytes = layoutBytes({codes});
  PrintLayout layout = PrintLayout::fromBytes(bytes);
  h.interpreter.startInstance(&layout, dataOnly, false);
  h.interpreter.printSection(0);
  return h.interpreter.line();
}

// 'x' where the line's character carries the data mark, '.' where it does not.
std::string marks(const PrintLine& line) {
  std::string s;
  for (int i = 0; i < line.length; ++i) s += PrintLine::marked(line.chars[i]) ? 'x' : '.';
  return s;
}

TEST(InterpretLineTest, EachCode) {
  struct Case {
    const char* what;
    std::string codes;
    std::string text;
    std::string marked;  // empty: not checked
  } cases[] = {
      {"literal", "$%abcde", "abcde", "....."},
      {"blanks", " *$!x", "          x", "..........."},
      {"dot leader", "$!a.%", "a.....", "......"},
      {"asterisks", "*($!z", "********z", "........."},
      {"text variable", "w%*", "HELLO", "xxxxx"},
      {"check box", " *$$1  [w!$$(] Single", "          1  [X] Single", ""},
      {"shifted text", "+%aH*$!|", std::string(40, 'T') + "|", ""},
      {"shifted amount", "#\"##+!W&", "70", "xx"},
      {"shift waits for the next variable", "#\"##+!$!=W&", "=70", ".xx"},
      // As on the W-2 worksheet's excess line: a far slot, then a near one.
      {"shift ends with its amount", "#\"##+!W& !W&", "70  6", "xx.xx"},
      {"shift ends with its text", "+%a!* !w%*", "T HELLO", "x.xxxxx"},
      {"amount", std::string(kPictureCode) + "W!", "      (123.)", std::string(12, 'x')},
      {"positive amount keeps the sign place", std::string(kPictureCode) + "W\"", "       567.",
       std::string(11, 'x')},
      {"zero leaves blanks", std::string(kPictureCode) + "$!<W#$!>", "<            >", ""},
      {"@ shows the zero", std::string(kPictureCode) + "@W#", "         0.", ""},
      {"@ is used up", std::string(kPictureCode) + "@W#W#$!>",
       "         0." + std::string(13, ' ') + ">", ""},
      {"short picture", "#$##0-W$", " (5)", ""},
      {"fill copied plainly", "w!%", ".", "."},
      {"^ keeps the fill marked", "^w!%w!%", "..", "x."},
  };
  for (const Case& c : cases) {
    PrintHarness h;
    h.scratch.startInstance(false);
    std::copy_n("HELLO", 5, h.scratch.PrintText.begin() + 10);
    h.scratch.PrintText[4] = 'X';
    h.scratch.PrintText[5] = h.scratch.fill;
    h.scratch.PrintAmounts[1] = -123;
    h.scratch.PrintAmounts[2] = 567;
    h.scratch.PrintAmounts[4] = -5;
    h.scratch.PrintAmounts[6] = 6;
    h.scratch.PrintAmounts[70] = 70;
    std::fill_n(h.records.taxpayer.strings.begin() + 330, 40, 'T');
    PrintLine line = interpretOne(h, c.codes);
    EXPECT_EQ(line.text(), c.text) << c.what;
    if (!c.marked.empty()) {
      EXPECT_EQ(marks(line), c.marked) << c.what;
    }
  }
}

TEST(InterpretLineTest, WorkedExampleLine) {
  PrintHarness h;
  h.records.screen.slots[5] = -123;
  PrintLine line = interpretOne(h, std::string(kPictureCode) + "$8E   11  Alimony received.DF%");
  EXPECT_EQ(line.text(), "E   11  Alimony received" + kDots36 + "      (123.)");
  EXPECT_EQ(marks(line), std::string(60, '.') + std::string(12, 'x'));

  h.records.screen.slots[5] = 0;
  EXPECT_EQ(interpretOne(h, "$8E   11  Alimony received.DF%").text(),
            "E   11  Alimony received" + kDots36);

  // Data only: the amount alone, in the same columns.
  h.records.screen.slots[5] = 567;
  EXPECT_EQ(interpretOne(h, "$8E   11  Alimony received.DF%", true).text(),
            std::string(60, ' ') + "       567.");
}

TEST(InterpretLineTest, PictureKeepsAcrossLinesSectionsAndForms) {
  PrintHarness h;
  h.scratch.PrintAmounts[1] = 1234;
  std::vector<uint8_t> a = layoutBytes({"#'$##,##0W!", "W!|", "W!"}, {2});
  PrintLayout first = PrintLayout::fromBytes(a);
  h.collectLines();
  h.interpreter.startInstance(&first, false, false);
  h.interpreter.printSection(0);
  h.interpreter.printSection(1);
  EXPECT_EQ(h.interpreter.picture(), "$##,##0");
  // The next form starts with the picture left by this one.
  std::vector<uint8_t> b = layoutBytes({"W!"});
  PrintLayout second = PrintLayout::fromBytes(b);
  h.interpreter.startInstance(&second, false, false);
  h.interpreter.printSection(0);
  EXPECT_EQ(h.lines, (std::vector<std::string>(4, " $1,234")));
}

TEST(InterpretLineTest, DataOnlyLeavesTextOutButKeepsColumnsAndLines) {
  PrintHarness h;
  h.scratch.startInstance(true);
  h.scratch.PrintText[0] = 'X';
  h.scratch.PrintText[1] = h.scratch.fill;  // a blank in data-only mode
  std::vector<uint8_t> bytes = layoutBytes({"$%Title", "$!a.&*&w! w!!$!b"});
  PrintLayout layout = PrintLayout::fromBytes(bytes);
  h.collectLines();
  h.interpreter.startInstance(&layout, true, false);
  h.interpreter.printSection(0);
  // The line of literal text alone is still output, empty, and still counted.
  EXPECT_EQ(h.lines, (std::vector<std::string>{"", "             X"}));
  EXPECT_EQ(h.interpreter.instance.lineCount, 2);
  // The fill prints as a marked blank, which is nothing visible and is trimmed.
  EXPECT_EQ(h.interpreter.line().length, 14);
}

TEST(PrintSectionTest, SectionsRunToTheirEndCode) {
  PrintHarness h;
  h.collectLines();
  std::vector<uint8_t> bytes = layoutBytes({"$!a", "$!b|$!B", "$!c", "$!d|", "$!e"}, {2, 4});
  PrintLayout layout = PrintLayout::fromBytes(bytes);
  h.interpreter.startInstance(&layout, false, false);
  h.interpreter.printSection(2);
  h.interpreter.printSection(0);
  h.interpreter.printSection(1);
  // A '|' in the middle of a line still prints the whole line.
  EXPECT_EQ(h.lines, (std::vector<std::string>{"e", "a", "bB", "c", "d"}));
  EXPECT_TRUE(h.interpreter.instance.printed);
  EXPECT_TRUE(h.interpreter.found);
}

TEST(PrintSectionTest, PageStartOnlyMarksAndFeeds) {
  testing::TempDir dir;
  PrintHarness h;
  ASSERT_TRUE(h.output.openFile(dir / "out.prn", false));
  std::vector<uint8_t> bytes = layoutBytes({"$!a", "$!b"});
  PrintLayout layout = PrintLayout::fromBytes(bytes);
  h.interpreter.startInstance(&layout, false, true);
  h.output.margin = 0;
  h.interpreter.printSection(-1);
  EXPECT_TRUE(h.interpreter.instance.printed);
  EXPECT_EQ(h.interpreter.instance.lineCount, 0);
  EXPECT_EQ(h.output.margin, kLeftMargin);
  h.interpreter.printSection(0);
  ASSERT_TRUE(h.output.closeOutput());
  EXPECT_EQ(testing::readAll(dir / "out.prn"), "\r\f\r\f     a\r\n     b\r");
}

TEST(PrintSectionTest, EmptyLayoutAndStoppedRunPrintNothing) {
  PrintHarness h;
  h.collectLines();
  std::vector<uint8_t> empty = layoutBytes({});
  PrintLayout layout = PrintLayout::fromBytes(empty);
  EXPECT_TRUE(layout.empty());
  h.interpreter.startInstance(&layout, false, false);
  for (int k : {-1, 0, 1, 5}) h.interpreter.printSection(k);
  EXPECT_FALSE(h.interpreter.instance.printed);
  EXPECT_FALSE(h.interpreter.found);

  std::vector<uint8_t> bytes = layoutBytes({"$!a"});
  PrintLayout one = PrintLayout::fromBytes(bytes);
  h.interpreter.startInstance(&one, false, false);
  h.output.stopped = true;
  h.interpreter.printSection(0);
  EXPECT_FALSE(h.interpreter.instance.printed);
  EXPECT_TRUE(h.lines.empty());
}

TEST(PrintSectionTest, FatalLayoutErrors) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int section;
    const char* message;
  } cases[] = {
      {"no code", layoutBytes({"$!a\x01"}), 0, "Invalid Print Code: 1"},
      {"unbound text letter", layoutBytes({"x!!"}), 0, "Undefined String Variable: x"},
      {"unbound amount letter", layoutBytes({"#!#N!"}), 0, "Undefined Numeric Variable: N"},
      {"text past PrintText", layoutBytes({"+#w!("}), 0, "Invalid Print Code: 119"},
      {"text running past PrintText", layoutBytes({"+#w*#"}), 0, "Invalid Print Code: 119"},
      {"slot past PrintAmounts", layoutBytes({"#!#+\"W "}), 0, "Invalid Print Code: 87"},
      {"slot past the screen record", layoutBytes({"#!#+\"F\""}), 0, "Invalid Print Code: 70"},
      {"text past the preparer entry", layoutBytes({"+\"d\"P"}), 0, "Invalid Print Code: 100"},
      {"picture of 32", layoutBytes({"#@" + std::string(32, '#')}), 0, "Invalid Print Code: 35"},
      {"past column 80", layoutBytes({" p$!x"}), 0, "Invalid Print Code: 36"},
      {"blanks past column 80", layoutBytes({" q"}), 0, "Invalid Print Code: 32"},
      {"amount past column 80", layoutBytes({"#!# pW!"}), 0, "Invalid Print Code: 87"},
      {"operand past the layout", layoutBytes({"$~ab"}), 0, "Invalid Print Code: 36"},
      {"section past the table", layoutBytes({"$!a|", "$!b"}, {1}), 2, "Invalid Print Code: 2"},
      {"line without its end", {'$', '!', 'a', 0x7F, 0, 0}, 0, "Invalid Print Code: 127"},
      {"section beyond the text",
       {'$', '!', 'a', 0, 0x7F, 200, 0, 0, 0},
       1,
       "Invalid Print Code: 1"},
  };
  for (const Case& c : cases) {
    PrintHarness h;
    h.scratch.PrintAmounts[1] = 1;
    PrintLayout layout = PrintLayout::fromBytes(c.bytes);
    h.interpreter.startInstance(&layout, false, false);
    try {
      h.interpreter.printSection(c.section);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const FatalError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
  }
}

TEST(BindingsTest, StandardBindingsHaveTheCompilersSizes) {
  RecordBuffers records;
  FormRecord preparer{4, 176, false};
  PrintScratch scratch;
  LayoutBindings b = standardBindings(records, preparer, scratch);
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const char upper = static_cast<char>(letter - 'a' + 'A');
    std::optional<int> text = layoutBindingSize(letter);
    std::optional<int> slots = layoutBindingSize(upper);
    EXPECT_EQ(b.text(letter).data != nullptr, text.has_value()) << letter;
    EXPECT_EQ(b.slots(upper).data != nullptr, slots.has_value()) << upper;
    if (text) {
      EXPECT_EQ(b.text(letter).size, *text) << letter;
    }
    if (slots) {
      EXPECT_EQ(b.slots(upper).count, *slots) << upper;
    }
  }
  // b and B look into the taxpayer record at their offsets.
  EXPECT_EQ(b.text('b').data, records.taxpayer.strings.data() + 412);
  EXPECT_EQ(b.slots('B').data, records.taxpayer.slots.data() + 10);
}

TEST(ScratchTest, FillCharacterAndHeading) {
  PrintScratch s;
  s.PrintText.fill('x');
  s.PrintAmounts.fill(9);
  s.startInstance(false);
  EXPECT_EQ(static_cast<uint8_t>(s.fill), '.' | kDataMark);
  EXPECT_EQ(s.PrintText[199], ' ');
  EXPECT_EQ(s.PrintAmounts[127], 0);
  s.startInstance(true);
  EXPECT_EQ(s.fill, ' ');
  s.setHeading("123-45-6789", "JOHN Q PUBLIC");
  std::string heading(s.PrintHeading.begin(), s.PrintHeading.end());
  EXPECT_EQ(heading.substr(10, 11), "123-45-6789");
  EXPECT_EQ(heading.substr(21, 13), "JOHN Q PUBLIC");
  EXPECT_EQ(heading.find_last_not_of(' '), 33u);
}

}  // namespace
}  // namespace corv
