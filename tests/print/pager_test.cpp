// The screen pager and stopping a run: the pager's keys at its two prompts, and Ctrl-Break
// between lines of a printer or file run.
#include <gtest/gtest.h>

#include "print/layout.h"
#include "print/output.h"
#include "tests/print/print_harness.h"

namespace corv {
namespace {

using testing::layoutBytes;
using testing::PrintHarness;
using testing::TempDir;

constexpr std::string_view kLinePrompt = "Next:  \x19=line  PGDN=screen  END=page  ESC=quit";
constexpr std::string_view kFormPrompt = "PGDN,END=next page   ESC=quit";

// A layout of n lines "L01", "L02", ...
std::vector<uint8_t> numberedLines(int n) {
  std::vector<uint8_t> bytes;
  for (int i = 1; i <= n; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "$#L%02d", i % 100);
    bytes.insert(bytes.end(), line, line + 5);
    bytes.push_back(0);
  }
  bytes.insert(bytes.end(), {0x7F, 0, 0});
  return bytes;
}

std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

struct ScreenRun {
  explicit ScreenRun(std::string_view script, int lines) : h(script), bytes(numberedLines(lines)) {
    layout = PrintLayout::fromBytes(bytes);
    h.output.useScreen();
    h.output.prepareCodes(PrinterSettings{});
    h.interpreter.startInstance(&layout, false, false);
  }
  PrintHarness h;
  std::vector<uint8_t> bytes;
  PrintLayout layout;
};

TEST(ScreenPagerTest, LineScreenAndPageKeys) {
  ScreenRun run("\"x\" DOWN PGDN END", 50);
  run.h.interpreter.printSection(0);
  const auto& screens = run.h.backend.screens;
  ASSERT_EQ(screens.size(), 4u);  // the beep costs one more wait
  // 23 lines, then the prompt on the bottom line.
  EXPECT_EQ(trimmed(screens[0][22]), "L23");
  EXPECT_EQ(trimmed(screens[0][0]), "L01");
  EXPECT_NE(screens[0][23].find(kLinePrompt), std::string::npos);
  EXPECT_EQ(run.h.backend.beepCount(), 1);
  // Down arrow: exactly one more line.
  EXPECT_EQ(trimmed(screens[2][22]), "L24");
  EXPECT_NE(screens[2][23].find(kLinePrompt), std::string::npos);
  // PGDN: a screenful of 23.
  EXPECT_EQ(trimmed(screens[3][22]), "L47");
  EXPECT_EQ(trimmed(screens[3][0]), "L25");
  // END skipped the rest of the form and cleared the screen.
  int shown = 0;
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) shown += run.h.model.at(c, r).ch > ' ';
  }
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(run.h.interpreter.instance.lineCount, 50);
  // After a skipped form the next follows at once: no prompt (the script is used up).
  EXPECT_NO_THROW(run.h.output.screenPager(PagerMoment::kEndOfForm));
  EXPECT_FALSE(run.h.output.stopped);
}

TEST(ScreenPagerTest, EndOfFormPrompt) {
  ScreenRun run("\"x\" PGDN ESC", 3);
  run.h.interpreter.printSection(0);
  EXPECT_FALSE(run.h.output.screenPager(PagerMoment::kEndOfForm));
  EXPECT_TRUE(run.h.backend.showed(kFormPrompt));
  EXPECT_EQ(run.h.backend.beepCount(), 1);
  EXPECT_EQ(trimmed(run.h.backend.screens[0][22]), "L03");
  EXPECT_FALSE(run.h.output.stopped);
  // The budget is full again for the next form; ESC at its end stops the run.
  run.h.interpreter.startInstance(&run.layout, false, false);
  run.h.interpreter.printSection(0);
  run.h.output.screenPager(PagerMoment::kEndOfForm);
  EXPECT_TRUE(run.h.output.stopped);
}

TEST(ScreenPagerTest, EscAtALinePromptStopsSilently) {
  ScreenRun run("ESC", 30);
  run.h.interpreter.printSection(0);
  EXPECT_TRUE(run.h.output.stopped);
  EXPECT_EQ(run.h.interpreter.instance.lineCount, 24);  // the 24th waited and was skipped
  EXPECT_NO_THROW(run.h.output.screenPager(PagerMoment::kEndOfForm));
  run.h.interpreter.printSection(0);
  EXPECT_EQ(run.h.interpreter.instance.lineCount, 24);
}

TEST(ScreenPagerTest, PrinterAndFileAlwaysShow) {
  PrintHarness h;
  EXPECT_TRUE(h.output.screenPager(PagerMoment::kBeforeLine));
  EXPECT_FALSE(h.output.screenPager(PagerMoment::kEndOfForm));
}

// ---- Ctrl-Break -------------------------------------------------------------------------

TEST(CtrlBreakTest, BreakStopsAtTheNextLine) {
  TempDir t;
  // One form prints whole; the key at the mount-form pause lets the break through during
  // the second one.
  PrintHarness h("\"k\" BREAK");
  std::vector<uint8_t> bytes = numberedLines(3);
  PrintLayout layout = PrintLayout::fromBytes(bytes);
  ASSERT_TRUE(h.output.openFile(t / "out.prn", false));
  h.output.prepareCodes(PrinterSettings{});
  h.output.catchBreak();
  h.interpreter.startInstance(&layout, false, false);
  h.interpreter.printSection(0);
  EXPECT_FALSE(h.output.stopped);
  ASSERT_TRUE(h.output.mountFormPause());
  h.interpreter.startInstance(&layout, false, false);
  h.interpreter.printSection(0);
  EXPECT_TRUE(h.output.stopped);
  EXPECT_EQ(h.interpreter.instance.lineCount, 0);
  h.interpreter.printSection(0);  // a stopped run prints nothing more
  h.output.releaseBreak();
  ASSERT_TRUE(h.output.closeOutput());
  EXPECT_EQ(testing::readAll(t / "out.prn"), "     L01\r\n     L02\r\n     L03\r");
  EXPECT_TRUE(h.backend.scriptDone());
}

TEST(CtrlBreakTest, WithoutTheHookBreakIsNotTaken) {
  TempDir t;
  PrintHarness h("BREAK");
  std::vector<uint8_t> bytes = numberedLines(2);
  PrintLayout layout = PrintLayout::fromBytes(bytes);
  ASSERT_TRUE(h.output.openFile(t / "out.prn", false));
  h.interpreter.startInstance(&layout, false, false);
  h.interpreter.printSection(0);
  EXPECT_FALSE(h.output.stopped);
  EXPECT_EQ(h.interpreter.instance.lineCount, 2);
  EXPECT_FALSE(h.backend.scriptDone());
}

}  // namespace
}  // namespace corv
