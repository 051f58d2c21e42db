#include "console/menu.h"

#include <gtest/gtest.h>

#include "platform/headless_backend.h"

namespace corv {
namespace {

// A menu over a scripted console; the runner records the chosen item.
struct MenuFixture {
  explicit MenuFixture(std::string_view script)
      : backend(parseKeyScript(script), "/dev/null"), con(model, backend), menu(con) {
    con.input.initInput();
    con.input.menuBarClick = [this](int r, int c) { return menu.menuClick(r, c); };
    menu.drawMenuBar();
  }
  // The chosen item's label, "" when cancelled, "?" when the script ran out.
  std::string run() {
    std::string chosen;
    try {
      int r = menu.runMenu([&](const MenuItem& item) {
        chosen = std::string(item.label);
        return 1;
      });
      if (r == 0) chosen = "";
    } catch (const ScriptExhausted&) {
      chosen = "?";
    }
    return chosen;
  }
  ScreenModel model;
  HeadlessBackend backend;
  Console con;
  Menu menu;
};

TEST(MenuTest, BarLayout) {
  MenuFixture f("");
  int want[] = {2, 9, 15, 21, 28, 35, 43, 50, 57};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(f.menu.titles()[i].column, want[i]) << i;
  EXPECT_EQ(f.model.at(71, 0).ch, ' ');
  EXPECT_EQ(f.model.at(72, 0).ch, 0x1F);
  EXPECT_EQ(f.model.at(77, 0).ch, 0x1E);
  EXPECT_EQ(f.model.at(78, 0).ch, ' ');
  EXPECT_EQ(f.model.at(79, 0).ch, 0);      // the bar is 79 characters
  EXPECT_EQ(f.model.at(2, 0).attr, 0x0F);  // the highlighted "A"
  EXPECT_EQ(f.model.at(3, 0).attr, 0x70);
}

TEST(MenuTest, KeysChooseItems) {
  struct Case {
    const char* script;
    const char* chosen;
    int beeps;
  } cases[] = {
      {"ENTER ENTER", "|Sign On Screen", 0},
      {"\"s\" \"e\"", "Sch |E - Supplemental Income and Loss", 0},
      {"ALT-S UP ENTER", "Sch |SE - Self-Employment Tax", 0},
      {"\"x\" ESC", "", 1},
      {"LEFT ENTER DOWN DOWN ENTER", "|Back", 0},        // Left from About: Go
      {"LEFT RIGHT ENTER ENTER", "|Sign On Screen", 0},  // Right from Go: About
      {"\"r\" RIGHT \"c\"", "|Client Invoice", 0},       // the open pull-down follows
      {"\"p\" \"q\" ESC ESC", "", 1},
      {"\"o\" DOWN F10 ENTER ENTER", "|Another Instance of Form", 0},  // F10 closes it
      {"\"g\" ALT-P", "|Previous", 0},
  };
  for (const auto& c : cases) {
    MenuFixture f(c.script);
    EXPECT_EQ(f.run(), c.chosen) << c.script;
    EXPECT_EQ(f.backend.beepCount(), c.beeps) << c.script;
  }
}

TEST(MenuTest, RemembersTitleAndItem) {
  MenuFixture f("\"s\" DOWN DOWN ENTER F10 ENTER ENTER");
  EXPECT_EQ(f.run(), "Sch |C - Profit or Loss from Business");
  EXPECT_EQ(f.run(), "Sch |C - Profit or Loss from Business");
}

TEST(MenuTest, Clicks) {
  struct Case {
    const char* script;
    const char* chosen;
  } cases[] = {
      {"CLICK(22,0) CLICK(25,3)", "Sch |B - Interest & Dividend Income"},
      {"CLICK(22,0) CLICK(5,20)", ""},      // outside the pull-down closes the menu
      {"CLICK(22,0) CLICK(58,3) ESC", ""},  // inside, off the items: ignored
      {"\"a\" CLICK(44,0) ENTER", "|Current Form Only"},
  };
  for (const auto& c : cases) {
    MenuFixture f(c.script);
    EXPECT_EQ(f.run(), c.chosen) << c.script;
  }
  MenuFixture idle("");
  EXPECT_EQ(idle.menu.menuClick(0, 72), key::kPageDown);
  EXPECT_EQ(idle.menu.menuClick(0, 77), key::kPageUp);
  EXPECT_EQ(idle.menu.menuClick(0, 68), 0);
  EXPECT_EQ(idle.menu.menuClick(10, 10), 0);  // not active: the click is not the menu's
}

TEST(MenuTest, HelpWindowsAndRestore) {
  MenuFixture f("F1 ESC");
  ScreenModel before = f.model;
  EXPECT_EQ(f.run(), "");
  for (int r = 1; r < 23; ++r) {
    for (int c = 0; c < 80; ++c) EXPECT_EQ(f.model.at(c, r), before.at(c, r)) << c << "," << r;
  }
  MenuFixture g("\"f\" UP F1");
  g.run();
  std::string rows;
  for (int r = 17; r < 21; ++r) {
    for (int c = 0; c < 80; ++c) rows += static_cast<char>(g.model.at(c, r).ch);
  }
  EXPECT_NE(rows.find("Exit to the operating system."), std::string::npos);
}

}  // namespace
}  // namespace corv

namespace corv {
namespace {

// Every item of every title shows its own help lines with F1, inside the screen.
TEST(MenuTest, EveryItemHasItsHelp) {
  MenuFixture probe("");
  int items = 0;
  for (size_t t = 0; t < probe.menu.titles().size(); ++t) {
    const MenuTitle& title = probe.menu.titles()[t];
    for (size_t i = 0; i < title.items.size(); ++i, ++items) {
      std::string script =
          "RIGHT*" + std::to_string(t) + " ENTER DOWN*" + std::to_string(i) + " F1";
      MenuFixture f(script);
      EXPECT_EQ(f.run(), "?");  // the script ends with the help shown
      std::string shown;
      for (const Cell& c : f.backend.finalScreen.cells) shown += static_cast<char>(c.ch);
      ASSERT_FALSE(title.items[i].help.empty()) << title.items[i].label;
      for (const std::string& line : title.items[i].help) {
        EXPECT_NE(shown.find(line), std::string::npos) << title.items[i].label << ": " << line;
      }
    }
  }
  EXPECT_EQ(items, 5 + 4 + 8 + 8 + 10 + 8 + 7 + 6 + 3);
}

}  // namespace
}  // namespace corv
