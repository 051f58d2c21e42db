#include "pickers/instances.h"

#include <gtest/gtest.h>

#include "platform/headless_backend.h"

namespace corv {
namespace {

struct SelectorFixture {
  explicit SelectorFixture(std::string_view script)
      : backend(parseKeyScript(script), "/dev/null"), con(model, backend) {
    con.input.initInput();
    ctx.key = {'W', '0', '1', '0', ' ', ' '};
  }
  void add(const char* key, const char* text = "x") {
    store.records[key] = {std::vector<Amount>(130, 0), text};
  }
  std::string screen() const {
    std::string s;
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) s += static_cast<char>(model.at(c, r).ch);
    }
    return s;
  }
  ScreenModel model;
  HeadlessBackend backend;
  Console con;
  ScreenContext ctx;
  MemoryRecordStore store;
  FormRecord screenRecord{130, 769, true};
  SelectorScreen s{con, ctx, store, screenRecord, 2, 3};
};

TEST(CollectSelectorsTest, KeyOrderOnlyThatForm) {
  SelectorFixture f("");
  f.add("W010 C");
  f.add("W011 B");
  f.add("W010 A");
  f.add("0010  ");
  EXPECT_EQ(collectInstanceLetters(f.con, f.store, "W010"), "AC");
  EXPECT_EQ(collectInstanceLetters(f.con, f.store, "W011 "), "B");
  EXPECT_EQ(collectInstanceLetters(f.con, f.store, "C010"), "");
}

TEST(CollectSelectorsTest, TooManyKeepsTheFirst26) {
  SelectorFixture f("ESC");
  for (char c = 'A'; c <= 'Z'; ++c) f.add((std::string("C010 ") + c).c_str());
  f.add("C010 a");  // a 27th key: only letters are valid, but a file may hold anything
  EXPECT_EQ(collectInstanceLetters(f.con, f.store, "C010"), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(f.backend.beepCount(), 1);
}

TEST(SelectorPromptTest, ValidatesByKind) {
  struct Case {
    const char* script;
    SelectorKind kind;
    int result;
    char selector;
    int beeps;
  } cases[] = {
      {"\"b\" ENTER", SelectorKind::kLetter, 1, 'B', 0},
      {"\"1\" ENTER ESC ESC", SelectorKind::kLetter, 0, ' ', 1},  // MUST BE A LETTER
      {"\"1\" ENTER ESC \"c\" ENTER", SelectorKind::kLetter, 1, 'C', 1},
      {"\"x\" ENTER ESC \"s\" ENTER", SelectorKind::kPerson, 1, 'S', 1},  // MUST BE T OR S
      {"PGDN", SelectorKind::kLetter, 0, ' ', 0},
  };
  for (const auto& c : cases) {
    SelectorFixture f(c.script);
    EXPECT_EQ(selectorPrompt(f.s, {c.kind, 0, 0}), c.result) << c.script;
    EXPECT_EQ(f.ctx.key[5], c.selector) << c.script;
    EXPECT_EQ(f.backend.beepCount(), c.beeps) << c.script;
  }
}

TEST(SelectorPromptTest, LookupListsInstancesWithDescriptions) {
  SelectorFixture f("F2 SNAP DOWN ENTER");
  std::string desc(70, ' ');
  f.add("W010 A", (desc + "ACME TOOLS").c_str());
  f.add("W010 D", (desc + "BETA BAKERY").c_str());
  EXPECT_EQ(selectorPrompt(f.s, {SelectorKind::kLetter, 71, 35}), 1);
  EXPECT_EQ(f.ctx.key[5], 'D');
  EXPECT_EQ(std::string(f.screenRecord.text(71, 11)), "BETA BAKERY");
}

TEST(SelectorPromptTest, LookupShowsEmptyListAndTypedNewLetter) {
  SelectorFixture f("F2 \"q\" ENTER");
  EXPECT_EQ(selectorPrompt(f.s, {SelectorKind::kLetter, 71, 35}), 1);
  EXPECT_EQ(f.ctx.key[5], 'Q');
  EXPECT_FALSE(f.screenRecord.exists);  // a new, empty instance
  SelectorFixture g("F2 ESC");
  EXPECT_EQ(selectorPrompt(g.s, {SelectorKind::kLetter, 71, 35}), 0);
  EXPECT_EQ(g.ctx.key[5], ' ');
  SelectorFixture open("F2");  // the script ends while the list is shown
  EXPECT_THROW(selectorPrompt(open.s, {SelectorKind::kLetter, 71, 35}), ScriptExhausted);
  std::string shown;
  for (const Cell& cell : open.backend.finalScreen.cells) shown += static_cast<char>(cell.ch);
  EXPECT_NE(shown.find("*** No Instances of this Screen on File ***"), std::string::npos);
  EXPECT_NE(shown.find("Letter  Name"), std::string::npos);
}

}  // namespace
}  // namespace corv
