#include "setup/manual_viewer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../core/program_fixture.h"
#include "console/prompts.h"
#include "platform/headless_backend.h"
#include "setup/manual_file.h"

namespace corv {
namespace {

// Writes CORV92.MAN with the count line as given and lines "Line 000" ... .
void writeManual(const std::string& dir, const std::string& countLine, int lines) {
  std::ofstream out(dir + "/" + kManualFileName, std::ios::binary);
  out << countLine << "\r\n";
  char buf[32];
  for (int i = 0; i < lines; ++i) {
    std::snprintf(buf, sizeof buf, "Line %03d  \r\n", i);
    out << buf;
  }
}

std::string textRow(const ScreenModel& m, int row) {
  std::string s;
  for (int c = 6; c < 74; ++c) s += static_cast<char>(m.at(c, row).ch ? m.at(c, row).ch : ' ');
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string lineName(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "Line %03d", n);
  return buf;
}

// Holds the button for a number of polls, then releases it.
class HoldingBackend : public HeadlessBackend {
 public:
  HoldingBackend(std::string_view script, int polls)
      : HeadlessBackend(parseKeyScript(script), "/dev/null"), polls_(polls) {}
  InputEvent pollEvent() override {
    ++polled;
    if (polled < polls_) return {};
    return {InputEvent::Kind::kRelease, 0, 0, 0};
  }
  int polled = 0;

 private:
  int polls_;
};

// A viewer session over a headless script (a click is released at once); the screen is read when
// the script ran out (or after ESC closed the viewer).
struct Session {
  Session(const std::string& dir, std::string_view script)
      : backend(script, 1), con(model, backend), manual(dir) {
    con.input.initInput();
    uint32_t* t = &clock;
    manual.ticks = [t] { return ++*t; };
    manual.idle = [] {};
  }
  // True when the viewer returned (ESC), false when the script ran out inside it.
  bool run() {
    try {
      viewManual(con, manual);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  const ScreenModel& screen() const { return backend.scriptDone() ? backend.finalScreen : model; }
  // The display line number shown in text row r (-1 when the row is empty).
  int shown(int r) const {
    std::string t = textRow(screen(), 3 + r);
    if (t.empty()) return -1;
    return std::stoi(t.substr(5));
  }

  ScreenModel model;
  HoldingBackend backend;
  Console con;
  ManualFile manual;
  uint32_t clock = 0;
};

TEST(ManualViewerTest, WindowFrameMarksAndKeyLine) {
  TempDir dir;
  writeManual(dir.path(), "100", 100);
  Session s(dir.path(), "");
  EXPECT_FALSE(s.run());
  const ScreenModel& m = s.screen();
  EXPECT_EQ(m.at(5, 2).ch, 0xC9);
  EXPECT_EQ(m.at(74, 21).ch, 0xBC);
  std::string top;
  for (int c = 5; c <= 74; ++c) top += static_cast<char>(m.at(c, 2).ch);
  EXPECT_NE(top.find(" View Manual "), std::string::npos);
  const uint8_t up[] = {0x1E, 0xCD, 0xCD, 0x1E, 0x1E};
  const uint8_t down[] = {0x1F, 0xCD, 0xCD, 0x1F, 0x1F};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(m.at(8 + i, 2).ch, up[i]) << i;
    EXPECT_EQ(m.at(8 + i, 21).ch, down[i]) << i;
  }
  std::string keys;
  for (int c = 0; c < 80; ++c) keys += static_cast<char>(m.at(c, 23).ch);
  EXPECT_NE(keys.find("\x18  \x19  PGUP  PGDN  HOME  END  ESC"), std::string::npos);
  // Trailing blanks and the carriage return are gone.
  EXPECT_EQ(textRow(m, 3), "Line 000");
  EXPECT_EQ(textRow(m, 20), "Line 017");
}

TEST(ManualViewerTest, ScrollsByKeys) {
  struct Case {
    const char* script;
    int lines;  // in the file and in its count
    int first;  // display line expected in the first row
    int beeps;
  } cases[] = {
      {"", 100, 0, 0},
      {"PGDN", 100, 17, 0},
      {"PGDN PGDN PGUP", 100, 17, 0},
      {"END", 100, 82, 0},
      {"END PGDN DOWN", 100, 82, 2},
      {"END UP", 100, 81, 0},
      {"END HOME", 100, 0, 0},
      {"PGDN HOME", 100, 0, 0},  // within a page of the top Home is Page Up
      {"HOME UP PGUP", 100, 0, 3},
      {"DOWN DOWN UP", 100, 1, 0},
      {"PGDN*4 PGDN", 100, 82, 0},  // the last page stops at the end exactly
      {"PGDN*4 \"x\"", 100, 68, 1},
      {"PGDN DOWN END", 90, 72, 0},  // 18 < 72 - 35: End jumps
      {"END", 40, 22, 0},
      {"END", 35, 17, 0},  // close to the end End acts as Page Down
      {"END", 30, 12, 0},
      {"PGDN DOWN END", 10, 0, 3},  // a short manual never scrolls
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeManual(dir.path(), std::to_string(c.lines), c.lines);
    Session s(dir.path(), c.script);
    EXPECT_FALSE(s.run()) << c.script;
    EXPECT_EQ(s.manual.first, c.first) << c.script << " / " << c.lines;
    EXPECT_EQ(s.shown(0), c.first) << c.script << " / " << c.lines;
    int last = c.first + 17 < c.lines ? c.first + 17 : -1;
    EXPECT_EQ(s.shown(17), last) << c.script << " / " << c.lines;
    EXPECT_EQ(s.backend.beepCount(), c.beeps) << c.script << " / " << c.lines;
    // Every row holds its own line after any mix of scrolls.
    for (int r = 0; r < 18; ++r) {
      int want = c.first + r < c.lines ? c.first + r : -1;
      EXPECT_EQ(s.shown(r), want) << c.script << " row " << r;
    }
  }
}

TEST(ManualViewerTest, EscRestoresScreenAndViewerStartsAtTopAgain) {
  TempDir dir;
  writeManual(dir.path(), "100", 100);
  Session s(dir.path(), "PGDN ESC PGDN");
  s.con.video.writeAt(10, 10, "underneath");
  statusLine(s.con, "F1=HELP");
  ScreenModel before = s.model;
  EXPECT_TRUE(s.run());
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      EXPECT_EQ(s.model.at(c, r), before.at(c, r)) << c << "," << r;
    }
  }
  EXPECT_EQ(s.con.input.statusLine.find("F1=HELP"), 36u);
  // Opened once, kept open: the second run starts from the top.
  EXPECT_TRUE(s.manual.isOpen());
  EXPECT_FALSE(s.run());
  EXPECT_EQ(s.shown(0), 17);
}

TEST(ManualViewerTest, CountAndFileDisagree) {
  // A count beyond the file: the rows past its end are empty and still reachable.
  {
    TempDir dir;
    writeManual(dir.path(), "  +30", 20);
    Session s(dir.path(), "END DOWN");
    EXPECT_FALSE(s.run());
    EXPECT_EQ(s.manual.first, 12);
    EXPECT_EQ(s.shown(0), 12);
    EXPECT_EQ(s.shown(7), 19);
    EXPECT_EQ(s.shown(8), -1);
    EXPECT_EQ(s.backend.beepCount(), 1);
  }
  // A count below it hides the rest.
  {
    TempDir dir;
    writeManual(dir.path(), "\t5", 20);
    Session s(dir.path(), "PGDN");
    EXPECT_FALSE(s.run());
    EXPECT_EQ(s.shown(4), 4);
    EXPECT_EQ(s.shown(5), -1);
    EXPECT_EQ(s.backend.beepCount(), 1);
  }
}

TEST(ManualViewerTest, LongLinesContinueAsDisplayLines) {
  TempDir dir;
  {
    std::ofstream out(dir.path() + "/" + kManualFileName, std::ios::binary);
    out << "4\n" << std::string(100, 'a') << "\n" << std::string(80, 'b') << "\nlast\n";
  }
  ManualFile m(dir.path());
  Session s(dir.path(), "");
  ASSERT_EQ(openManual(s.con, m), 1);
  EXPECT_EQ(m.line(0), std::string(80, 'a'));
  EXPECT_EQ(m.line(1), std::string(20, 'a'));
  EXPECT_EQ(m.line(2), std::string(80, 'b'));
  EXPECT_EQ(m.line(3), "");  // the line feed after exactly 80 characters
  EXPECT_EQ(m.line(4), "");  // beyond the count
}

TEST(ManualViewerTest, LinesStayInStepAcrossLongLinesWhenScrollingBack) {
  TempDir dir;
  {
    std::ofstream out(dir.path() + "/" + kManualFileName, std::ios::binary);
    out << "40\n";
    for (int i = 0; i < 39; ++i) {
      if (i == 20) {
        out << std::string(100, 'x') << "\n";  // display lines 20 and 21
      } else if (i < 20) {
        out << lineName(i) << "\n";
      } else {
        out << lineName(i + 1) << "\n";
      }
    }
  }
  Session s(dir.path(), "DOWN*22 UP*22");
  EXPECT_FALSE(s.run());
  EXPECT_EQ(s.shown(0), 0);
  EXPECT_EQ(s.shown(17), 17);
}

TEST(ManualViewerTest, MissingManualIsReportedAndTriedAgain) {
  TempDir dir;
  Session s(dir.path(), "ESC PGDN");
  EXPECT_EQ(viewManual(s.con, s.manual), 0);
  EXPECT_FALSE(s.manual.isOpen());
  EXPECT_EQ(s.backend.beepCount(), 1);
  ASSERT_EQ(writeDefaultManual(dir.path()), "");
  EXPECT_FALSE(s.run());
  EXPECT_TRUE(s.manual.isOpen());
}

TEST(ManualViewerTest, MissingManualMessageNamesThePath) {
  TempDir dir;
  Session s(dir.path(), "");
  EXPECT_FALSE(s.run());
  std::string row;
  for (int c = 0; c < 80; ++c) row += static_cast<char>(s.screen().at(c, 11).ch);
  EXPECT_NE(row.find("CAN'T OPEN MANUAL FILE \"" + dir.path() + "/CORV92.MAN\""),
            std::string::npos);
}

TEST(ManualViewerTest, Clicks) {
  struct Case {
    const char* script;
    int first;
    bool closed;
  } cases[] = {
      {"CLICK(40,21)", 17, false},             // bottom frame: Page Down
      {"CLICK(40,21) CLICK(40,2)", 0, false},  // top frame: Page Up
      {"CLICK(40,10)", 0, false},              // inside the text: nothing
      {"CLICK(2,10) PGDN", 0, true},           // outside: closes
      {"CLICK(75,21) PGDN", 0, true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeManual(dir.path(), "100", 100);
    Session s(dir.path(), c.script);
    EXPECT_EQ(s.run(), c.closed) << c.script;
    if (!c.closed) {
      EXPECT_EQ(s.shown(0), c.first) << c.script;
    }
  }
  // The key-label line acts as the key it names.
  TempDir dir;
  writeManual(dir.path(), "100", 100);
  Session s(dir.path(), "");
  statusLine(s.con, "\x18  \x19  PGUP  PGDN  HOME  END  ESC");
  int pgdn = static_cast<int>(s.con.input.statusLine.find("PGDN"));
  Session t(dir.path(), "CLICK(" + std::to_string(pgdn) + ",23)");
  EXPECT_FALSE(t.run());
  EXPECT_EQ(t.shown(0), 17);
}

TEST(ManualViewerTest, HeldButtonRepeats) {
  struct Case {
    int column;
    int row;
    int polls;  // polls before the release, one clock tick each
    int first;
  } cases[] = {
      {8, 21, 10, 10},       // line arrow: the press, then one line per tick
      {9, 21, 500, 82},      // ... until the end, however long it is held
      {30, 21, 10, 17 * 4},  // page arrow: every 3 ticks
      {30, 21, 1, 17},
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeManual(dir.path(), "100", 100);
    HoldingBackend backend("CLICK(" + std::to_string(c.column) + "," + std::to_string(c.row) + ")",
                           c.polls);
    ScreenModel model;
    Console con(model, backend);
    con.input.initInput();
    ManualFile manual(dir.path());
    uint32_t clock = 0;
    manual.ticks = [&clock] { return ++clock; };
    manual.idle = [] {};
    EXPECT_THROW(viewManual(con, manual), ScriptExhausted);
    EXPECT_EQ(manual.first, c.first) << c.column << " " << c.polls;
    EXPECT_EQ(textRow(backend.finalScreen, 3), lineName(c.first));
    EXPECT_EQ(backend.beepCount(), 0);
  }
}

}  // namespace
}  // namespace corv

namespace corv {
namespace {

// The shipped manual: END shows its last 18 lines, HOME its first, PGDN the next page.
TEST(ManualViewerTest, PagesTheShippedManual) {
  TempDir dir;
  ASSERT_EQ(writeDefaultManual(dir.path()), "");
  std::istringstream in(manualFileText());
  std::string line;
  std::getline(in, line);
  std::vector<std::string> lines;
  while (std::getline(in, line)) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  ASSERT_GT(lines.size(), 36u);
  struct Case {
    const char* script;
    size_t first;
  };
  for (const Case& c : {Case{"END", lines.size() - 18}, Case{"END HOME", 0}, Case{"PGDN", 17},
                        Case{"PGDN PGDN UP", 33}}) {
    Session s(dir.path(), c.script);
    EXPECT_FALSE(s.run());
    for (int r = 0; r < 18; ++r) {
      EXPECT_EQ(textRow(s.screen(), 3 + r), lines[c.first + r]) << c.script << " row " << r;
    }
  }
}

}  // namespace
}  // namespace corv
