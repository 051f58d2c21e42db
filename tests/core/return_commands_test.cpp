// The File menu's return commands through the screens: access, save as, delete.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/record_io.h"
#include "storage/return_file_store.h"
#include "tests/core/program_fixture.h"

namespace corv {
namespace {

// A program on the taxpayer screen of the return SMITH, whose taxpayer record holds a name.
struct ReturnFixture : ProgramFixture {
  explicit ReturnFixture(std::string_view script) : ProgramFixture(script) {
    BlockFile file(dir.path());
    file.openReturnFile("SMITH", [](const std::string&) { return true; });
    ReturnFileStore store(file);
    FormRecord t(310, 513, false);
    store.getRec(t, "0010");
    // What the taxpayer screen needs before it may be left: a single filer's name, social
    // security number and first name line.
    t.setText(31, "SMITH JOHN", 10);
    t.setText(191, "123-45-6789", 11);
    t.setText(331, "JOHN SMITH", 10);
    t.at(9) = '1';
    store.putRec(t, 1);
  }
  bool exists(const char* file) const { return std::filesystem::exists(dir.path() + "/" + file); }
};

TEST(ReturnCommandsTest, AccessListsReturnsAndOpensTheOneTyped) {
  // The list shows SMITH; typing a new name asks to create it.
  ReturnFixture f("ESC F10 \"f\" \"a\" SNAP \"JONES\" ENTER \"y\"");
  f.run();
  EXPECT_TRUE(f.program.ret.open);
  EXPECT_EQ(f.program.ret.name, "JONES");
  EXPECT_TRUE(f.exists("JONES.T92"));
  EXPECT_EQ(f.program.ctx.screenIndex, 25);      // a new return starts on the taxpayer screen
  ReturnFixture g("ESC F10 \"f\" \"a\" ENTER");  // the highlighted name
  g.run();
  EXPECT_EQ(g.program.ret.name, "SMITH");
  EXPECT_EQ(g.row(2).substr(0, 21), "SMITH      SMITH JOHN");
  ReturnFixture bad("ESC F10 \"f\" \"a\" \"A.B\" ENTER");
  bad.run();
  EXPECT_NE(bad.backend.finalScreen.cells.size(), 0u);
  std::string shown;
  for (const Cell& c : bad.backend.finalScreen.cells) shown += static_cast<char>(c.ch);
  EXPECT_NE(shown.find("DO NOT INCLUDE PATH, EXTENSION OR SPACES"), std::string::npos);
}

TEST(ReturnCommandsTest, SaveAsCopiesAndContinuesWithTheCopy) {
  struct Case {
    const char* script;
    const char* current;
    bool copy;
    const char* message;  // on the final screen, or ""
  } cases[] = {
      {"\"Smith2\" ENTER", "Smith2", true, ""},
      {"\"SMITH\" ENTER", "SMITH", false, "CAN'T COPY TAX RETURN FILE TO ITSELF"},
      {"ESC ENTER", "SMITH", false, ""},
  };
  for (const auto& c : cases) {
    ReturnFixture f(std::string("ESC F10 \"f\" \"a\" ENTER F10 \"f\" \"s\" ") + c.script);
    f.run();
    EXPECT_EQ(f.program.ret.name, c.current) << c.script;
    EXPECT_EQ(f.exists("Smith2.T92"), c.copy) << c.script;
    std::string shown;
    for (const Cell& cell : f.backend.finalScreen.cells) shown += static_cast<char>(cell.ch);
    if (*c.message) {
      EXPECT_NE(shown.find(c.message), std::string::npos) << c.script;
    }
  }
}

TEST(ReturnCommandsTest, SaveAsOverAnExistingFileAsks) {
  ReturnFixture f(
      "ESC F10 \"f\" \"a\" ENTER F10 \"f\" \"s\" \"COPY\" ENTER "
      "F10 \"f\" \"a\" \"SMITH\" ENTER F10 \"f\" \"s\" \"COPY\" ENTER SNAP \"n\"");
  f.run();
  EXPECT_EQ(f.program.ret.name, "SMITH");  // No: nothing copied, the return stays
}

TEST(ReturnCommandsTest, DeleteNeedsYesAndLeavesNoReturnOpen) {
  ReturnFixture f("ESC F10 \"f\" \"a\" ENTER F10 \"f\" \"d\" \"yes\" ENTER");
  f.run();
  EXPECT_FALSE(f.exists("SMITH.T92"));
  EXPECT_FALSE(f.program.ret.open);
  ReturnFixture g("ESC F10 \"f\" \"a\" ENTER F10 \"f\" \"d\" \"no\" ENTER ESC");
  g.run();
  EXPECT_TRUE(g.exists("SMITH.T92"));
  EXPECT_TRUE(g.program.ret.open);
  ReturnFixture none("ESC F10 \"f\" \"d\"");
  none.run();
  std::string shown;
  for (const Cell& cell : none.backend.finalScreen.cells) shown += static_cast<char>(cell.ch);
  EXPECT_NE(shown.find("NO TAX RETURN FILE SELECTED"), std::string::npos);
}

}  // namespace
}  // namespace corv
