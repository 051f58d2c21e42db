#include "console/input.h"

#include <gtest/gtest.h>

#include "console/line_editor.h"
#include "console/prompts.h"
#include "platform/headless_backend.h"

namespace corv {
namespace {

// A console fed from a key script.
struct Scripted {
  explicit Scripted(std::string_view script)
      : backend(parseKeyScript(script), "/dev/null"), video(model, backend), input(video, backend) {
    input.initInput();
  }
  ScreenModel model;
  HeadlessBackend backend;
  Video video;
  Input input;
};

TEST(InputTest, KeyLabelClicksActAsTheirKeys) {
  Scripted s("");
  s.input.statusLine = std::string(80, ' ');
  std::string labels = "F3=ERASE F1=HELP \x18TAB \x18 TAB F10=MENU";
  s.input.statusLine.replace(2, labels.size(), labels);
  auto at = [&](std::string_view label) { return 2 + static_cast<int>(labels.find(label)) + 1; };
  EXPECT_EQ(s.input.keyLabelClick(at("F10=MENU")), key::kF10);
  EXPECT_EQ(s.input.keyLabelClick(at("F1=HELP")), key::kF1);
  EXPECT_EQ(s.input.keyLabelClick(at("F3=ERASE")), key::kF3);
  EXPECT_EQ(s.input.keyLabelClick(2 + static_cast<int>(labels.find("\x18TAB"))), key::kShiftTab);
  EXPECT_EQ(s.input.keyLabelClick(2 + static_cast<int>(labels.find("\x18 "))), key::kUp);
  EXPECT_EQ(s.input.keyLabelClick(2 + static_cast<int>(labels.find(" TAB ")) + 2), key::kTab);
  EXPECT_EQ(s.input.keyLabelClick(2 + static_cast<int>(labels.find(' '))), 0);  // a gap
  EXPECT_EQ(s.input.keyLabelClick(0), 0);
}

TEST(InputTest, ClickRoutingAndModalBoxes) {
  Scripted s("CLICK(5,23) CLICK(10,8) CLICK(10,8) CLICK(10,8) \"x\"");
  s.input.statusLine = std::string(80, ' ');
  s.input.statusLine.replace(3, 4, "PGDN");
  int hits = 0;
  s.input.fieldHitTest = [&](int row, int column) -> KeyCode {
    ++hits;
    return row == 8 && column == 10 ? key::kFieldClick : 0;
  };
  EXPECT_EQ(s.input.getEvent(), key::kPageDown);
  EXPECT_EQ(s.input.getEvent(), key::kFieldClick);
  // While a box owns the mouse, clicks never reach the fields underneath.
  s.input.modalDepth = 1;
  s.input.clickHandler = [](int, int, int) -> KeyCode { return 0; };
  EXPECT_EQ(s.input.getEvent(), 'x');
  EXPECT_EQ(hits, 1);
}

TEST(InputTest, PushBackQueueComesFirstInOrder) {
  Scripted s("\"a\"");
  s.input.pushKey(key::kF2);
  s.input.pushKey(key::kF10);
  EXPECT_EQ(s.input.getEvent(), key::kF2);
  EXPECT_EQ(s.input.getEvent(), key::kF10);
  EXPECT_EQ(s.input.getEvent(), 'a');
  EXPECT_THROW(s.input.getEvent(), ScriptExhausted);
}

TEST(InputTest, AltLetterTranslation) {
  EXPECT_EQ(Input::altLetter(0x2100), 'F');
  EXPECT_EQ(Input::altLetter('F'), 0);
  EXPECT_EQ(Input::altLetter(0x7800), '1');
  EXPECT_EQ(Input::altLetter(0x8100), '0');
  EXPECT_EQ(Input::altLetter(key::kF1), 0);
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(Input::altLetter(key::altCode(c)), c);
}

TEST(InputTest, BreakHookFiresOnceThenCtrlCIsAKey) {
  Scripted s("BREAK \"a\" BREAK");
  int calls = 0;
  s.input.breakInstall([&] { ++calls; });
  EXPECT_EQ(s.input.getEvent(), 'a');
  EXPECT_TRUE(s.input.breakFlag);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(s.input.breakInstalled());
  EXPECT_EQ(s.input.getEvent(), 3);  // without the hook Ctrl-C is an ordinary key
  EXPECT_EQ(calls, 1);
}

TEST(InputTest, PollBreakTakesAPendingBreakWithoutWaiting) {
  Scripted s("BREAK");
  s.input.breakInstall({});
  s.input.pollBreak();
  EXPECT_TRUE(s.input.breakFlag);
  EXPECT_FALSE(s.input.breakInstalled());
}

TEST(InputTest, GetKeyEchoEchoesPrintableKeys) {
  Scripted s("\"q\" F1");
  s.video.gotoXY(4, 4);
  EXPECT_EQ(s.input.getKeyEcho(), 'q');
  EXPECT_EQ(s.model.at(4, 4).ch, 'q');
  EXPECT_EQ(s.input.getKeyEcho(), key::kF1);
  EXPECT_EQ(s.video.column(), 5);
}

// The line editor: each case types a script into a field holding `initial`.
struct EditCase {
  const char* name;
  const char* initial;
  int length;
  const char* script;
  const char* mode;
  bool changed;
  const char* result;  // the buffer afterwards
};

void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

class LineEditorTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditorTest, Edits) {
  const EditCase& c = GetParam();
  Scripted s(c.script);
  std::string buf = c.initial;
  static constexpr KeyCode kExit[] = {key::kTab};
  s.video.gotoXY(10, 5);
  bool changed = editLine(s.video, s.input, buf, c.length, kExit, c.mode);
  EXPECT_EQ(changed, c.changed);
  EXPECT_EQ(buf, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditorTest,
    ::testing::Values(
        EditCase{"FirstKeyReplaces", "    1,234", 9, "\"7\" ENTER", "", true, "7        "},
        EditCase{"RightThenOverwrite", "  123", 5, "RIGHT \"9\" ENTER", "", true, "  193"},
        EditCase{"EscRestoresThenEnterIsUnchanged", "abc", 5, "\"x\" ESC ENTER", "", false, ""},
        EditCase{"LengthOneKeepsTheSecond", " ", 1, "\"a\" \"b\" ENTER", "", true, "b"},
        EditCase{"UpperMode", "", 4, "\"ab1\" ENTER", "u", true, "AB1 "},
        EditCase{"InsertMode", "abcd", 4, "RIGHT INS \"x\" ENTER", "", true, "axbc"},
        EditCase{"DeleteAndBackspace", "abcd", 4, "RIGHT DEL END BKSP ENTER", "", true, "ac  "},
        EditCase{"CtrlBackspaceBlanks", "abcd", 4, "CBKSP ENTER", "", true, "    "},
        EditCase{"ExitKeyEnds", "ab", 2, "TAB", "", false, ""},
        EditCase{"CtrlLeftToWordStart", "ab cd", 5, "END C-LEFT \"X\" ENTER", "", true, "ab Xd"},
        EditCase{"CtrlLeftStopsAtZeroInBlankBuffer", "", 4, "C-LEFT C-LEFT \"z\" ENTER", "", true,
                 "z   "},
        EditCase{"CtrlRightNeverPastEnd", "ab cd", 5, "C-RIGHT C-RIGHT C-RIGHT \"Z\" ENTER", "",
                 true, "ab cZ"},
        EditCase{"TypingAtFullEndBeeps", "abc", 3, "END \"x\" ENTER", "", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineEditorTest, BeepingKeyKeepsFirstKeyReplace) {
  Scripted s("F5 \"9\" ENTER");
  std::string buf = "1234";
  static constexpr KeyCode kNone[] = {0};
  s.video.gotoXY(0, 3);
  editLine(s.video, s.input, buf, 4, std::span<const KeyCode>(kNone, 0), "");
  EXPECT_EQ(buf, "9   ");
  EXPECT_EQ(s.backend.beepCount(), 1);
}

TEST(LineEditorTest, EditFieldTrimsAndDraws) {
  Scripted s("\"hi\" ENTER");
  std::string buf = "old";
  static constexpr KeyCode kNone[] = {0};
  editField(s.video, s.input, 20, 7, buf, 6, std::span<const KeyCode>(kNone, 0), "t");
  EXPECT_EQ(buf, "hi");
  EXPECT_EQ(s.model.at(20, 7).ch, 'h');
  EXPECT_EQ(s.model.at(22, 7).ch, ' ');
  EXPECT_EQ(s.input.lastKey, key::kEnter);
}

}  // namespace
}  // namespace corv
