/*
 * Runs the key label line, prompt boxes and text window over scripted input and reads the screen
 * cells they leave. A key script feeds the backend, the console draws into a ScreenModel, and the
 * tests read characters, attributes and box edges from it. A message box is gone again when its
 * call returns, so its layout is checked on a copy taken while it waits.
 */
#include "console/prompts.h"

#include <gtest/gtest.h>

#include "platform/fatal_error.h"
#include "platform/headless_backend.h"

namespace corv {
namespace {

struct ScriptedConsole {
  explicit ScriptedConsole(std::string_view script)
      : backend(parseKeyScript(script), "/dev/null"), con(model, backend) {
    con.input.initInput();
  }
  // Cells nothing has written hold 0 and become NUL characters, so the string is 80 long and a
  // position in it is a column.
  std::string row(int r) const {
    std::string s;
    for (int c = 0; c < 80; ++c) s += static_cast<char>(model.at(c, r).ch);
    return s;
  }
  ScreenModel model;
  HeadlessBackend backend;
  Console con;
};

// Gaps between labels are equal: 41 + 8 * 4 = 73; the 7 characters of F9=BACK make it 48 + 9 * 3 =
// 75; the last case has 57 characters and ten gaps of 1.
TEST(KeyLabelsTest, GapRule) {
  struct Case {
    int flags;
    bool back;
    size_t length;
    int gap;
  } cases[] = {
      {0x1D, false, 73, 4},  // 41 characters in 9 labels
      {0x1D, true, 75, 3},   // with F9=BACK
      {0x1F, true, 10 * 1 + 41 + 7 + 9, 1},
  };
  for (const auto& c : cases) {
    std::string text = keyLabelText(c.flags, c.back);
    EXPECT_EQ(text.size(), c.length) << c.flags;
    EXPECT_EQ(text.find("PGUP") - (text.find("F4=PRINT") + 8), static_cast<size_t>(c.gap));
  }
  ScriptedConsole s("");
  EXPECT_EQ(drawKeyLabels(s.con, 0x1D, false), 0x1D);
  // 73 characters centred in 80 columns start at (80 - 73) / 2 = 3.
  EXPECT_EQ(s.row(23).find("F3=ERASE"), 3u);
  EXPECT_EQ(s.con.input.statusLine, s.row(23));
  EXPECT_EQ(s.model.at(0, 23).attr, 0x70);
}

TEST(MessageBoxTest, GeometryBeepAndEsc) {
  ScriptedConsole s("\"x\" CLICK(0,0) SNAP ESC");
  ScreenModel before = s.model;
  messageBox(s.con, "NO ACTIVE RECORD TO ERASE");
  EXPECT_EQ(s.backend.beepCount(), 1);
  // Restored on ESC.
  for (int r = 9; r <= 13; ++r) {
    for (int c = 26; c <= 54; ++c) EXPECT_EQ(s.model.at(c, r), before.at(c, r));
  }
  // Row 23 is not among the restored rows: the ESC label is still there after the box has closed.
  EXPECT_EQ(s.row(23).find("ESC"), 38u);
}

// Remembers the screen as it was at the first wait.
class PeekingBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  // The copy is made before the first event is delivered, since that event may close the box and
  // restore the screen.
  InputEvent waitEvent(const ScreenModel& model) override {
    if (!peeked) {
      seen = model;
      peeked = true;
    }
    return HeadlessBackend::waitEvent(model);
  }
  ScreenModel seen;
  bool peeked = false;
};

TEST(MessageBoxTest, LayoutWhileOpen) {
  // A box is 4 columns wider than its text, 25 + 4 = 29, but "abc" gets 17 columns, not 7: there
  // is a minimum width.
  struct Case {
    const char* text;
    int left, right;
  } cases[] = {{"NO ACTIVE RECORD TO ERASE", 26, 54}, {"abc", 32, 48}};
  for (const auto& c : cases) {
    ScreenModel model;
    PeekingBackend backend(parseKeyScript("CLICK(40,11)"), "/dev/null");
    Console con(model, backend);
    con.input.initInput();
    messageBox(con, c.text, kNoBeep);
    const ScreenModel& m = backend.seen;
    EXPECT_EQ(m.at(c.left, 9).ch, 0xC9) << c.text;
    EXPECT_EQ(m.at(c.right, 13).ch, 0xBC) << c.text;
    EXPECT_EQ(m.at(c.left - 1, 9).ch, 0) << c.text;
    std::string row11, row10;
    for (int col = c.left; col <= c.right; ++col) {
      row11 += static_cast<char>(m.at(col, 11).ch);
      row10 += static_cast<char>(m.at(col, 10).ch);
    }
    EXPECT_NE(row11.find(c.text), std::string::npos);
    EXPECT_NE(row10.find(" ERROR"), std::string::npos);
    EXPECT_EQ(backend.beepCount(), 0);
    EXPECT_EQ(model.at(c.left, 9).ch, 0);  // closed by the click inside the box
  }
}

TEST(TextWindowTest, SizeAndTooLarge) {
  ScriptedConsole s("");
  textWindow(s.con, {"line one", "two"}, 10);
  // c = 8: columns 34 to 45, rows 10 to 13.
  EXPECT_EQ(s.model.at(34, 10).ch, 0xDA);
  EXPECT_EQ(s.model.at(45, 13).ch, 0xD9);
  EXPECT_EQ(s.row(11).substr(36, 8), "line one");
  closeTextWindow(s.con);
  EXPECT_EQ(s.model.at(34, 10).ch, 0);
  // Six lines of 76 need 80 columns by 8 rows, 640 cells, more than the 560 that fit.
  std::vector<std::string> big(6, std::string(76, 'x'));
  try {
    textWindow(s.con, big, 2);
    FAIL() << "expected Help too large";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "Help too large");
  }
}

TEST(YesNoTest, AnswersAndEcho) {
  // A wrong key beeps and the wait goes on; a letter answers in either case; ESC and a click
  // outside the box mean no.
  struct Case {
    const char* script;
    int answer;
    int beeps;
  } cases[] = {
      {"\"y\"", 1, 0}, {"\"N\"", 0, 0}, {"ESC", 0, 0}, {"\"q\" \"Y\"", 1, 1}, {"CLICK(0,0)", 0, 0}};
  for (const auto& c : cases) {
    ScriptedConsole s(c.script);
    EXPECT_EQ(yesNo(s.con, 13, "Exit to Operating System"), c.answer) << c.script;
    EXPECT_EQ(s.backend.beepCount(), c.beeps) << c.script;
  }
}

TEST(YesNoTest, LayoutAndHotLetterClick) {
  // "Exit to Operating System?  Yes/No?" is 34 visible characters: width 41, columns 19-59.
  ScriptedConsole s("CLICK(48,14)");
  EXPECT_EQ(yesNo(s.con, 13, "Exit to Operating System"), 1);
  ASSERT_EQ(s.con.hotLetters.size(), 2u);
  EXPECT_EQ(s.con.hotLetters[0].letter, 'Y');
  EXPECT_EQ(s.con.hotLetters[0].row, 14);
  // The text starts 2 columns in from the left edge and 27 characters precede the Y, giving column
  // 48, where the script clicks.
  EXPECT_EQ(s.con.hotLetters[0].column, 19 + 2 + 27);
}

TEST(PromptBoxTest, TypedAnswerIsUpperCase) {
  ScriptedConsole s("\"yes\" ENTER");
  std::string answer;
  EXPECT_NE(
      promptBox(s.con, 19, "", "ERASE THIS SCREEN?  IF SURE TYPE \"YES\":", 3, nullptr, &answer),
      0);
  EXPECT_EQ(answer, "YES");
}

}  // namespace
}  // namespace corv

namespace corv {
namespace {

TEST(PromptBoxTest, EscCancels) {
  ScriptedConsole s("\"ye\" ESC");
  // Starts non-empty, so the last check shows that ESC empties the caller's string and drops the
  // typed "ye".
  std::string answer = "x";
  EXPECT_EQ(
      promptBox(s.con, 19, "", "ERASE THIS SCREEN?  IF SURE TYPE \"YES\":", 3, nullptr, &answer),
      0);
  EXPECT_EQ(answer, "");
}

TEST(TextWindowTest, StaysOnTheScreen) {
  ScriptedConsole s("");
  // Five lines from row 20 would reach row 26: the window moves up to end on row 23.
  textWindow(s.con, {"a", "b", "c", "d", "e"}, 20);
  EXPECT_EQ(s.con.textWindow.bottom, 23);
  EXPECT_EQ(s.con.textWindow.top, 17);
  closeTextWindow(s.con);
  // The widest window that fits: 76 characters, columns 0-79, exactly 560 cells.
  textWindow(s.con, std::vector<std::string>(5, std::string(76, 'x')), 10);
  EXPECT_EQ(s.con.textWindow.left, 0);
  EXPECT_EQ(s.con.textWindow.right, 79);
  closeTextWindow(s.con);
  // 77 + 4 = 81 columns exceed the screen, so this is refused although its 243 cells are well
  // below the limit.
  EXPECT_THROW(textWindow(s.con, {std::string(77, 'x')}, 10), FatalError);
}

}  // namespace
}  // namespace corv
