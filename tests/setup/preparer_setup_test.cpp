#include "setup/preparer_setup.h"

#include <gtest/gtest.h>

#include "tests/setup/setup_fixture.h"

namespace corv {
namespace {

// Reads entry n of the fixture's TPREP.DAT through a second handle on the file.
struct StoredPreparer {
  explicit StoredPreparer(const SetupFixture& f, int n) : file(f.dir.path()) {
    file.openPreparerFile();
    found = file.GetPrp(n);
  }
  std::string text(int pos, int width) const { return std::string(file.entry.text(pos, width)); }
  PreparerFile file;
  bool found = false;
};

std::string padded(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

TEST(PreparerSetupTest, EnteredPreparerIsStoredAndReadBack) {
  SetupFixture f("PREP",
                 R"("5" ENTER "Jane Doe" ENTER "123-45-6789" ENTER "y" ENTER "Doe Tax Service"
                    ENTER "12 Main Street" ENTER "02134" ENTER "04-1234567" ENTER PGDN)");
  ASSERT_TRUE(f.run(preparerSetup));
  EXPECT_EQ(f.selectionsEnded, 1);
  EXPECT_EQ(f.leaveKeys, std::vector<KeyCode>{key::kPageDown});

  StoredPreparer p(f, 5);
  ASSERT_TRUE(p.found);
  EXPECT_EQ(p.file.entry.slots[preparer::kNumberSlot], 5);
  EXPECT_EQ(p.text(preparer::kName, preparer::kNameWidth), padded("Jane Doe", 25));
  EXPECT_EQ(p.text(preparer::kSsn, preparer::kSsnWidth), "123-45-6789 ");
  EXPECT_EQ(p.file.entry.at(preparer::kSelfEmployed), 'Y');
  EXPECT_EQ(p.text(preparer::kFirmName, 30), padded("Doe Tax Service", 30));
  EXPECT_EQ(p.text(preparer::kFirmAddress, 30), padded("12 Main Street", 30));
  EXPECT_EQ(p.text(preparer::kZipCode, 10), padded("02134", 10));
  EXPECT_EQ(p.text(preparer::kEmployerId, 12), padded("04-1234567", 12));
  // Nothing else was touched.
  EXPECT_FALSE(StoredPreparer(f, 4).found);
  EXPECT_FALSE(StoredPreparer(f, 6).found);
}

TEST(PreparerSetupTest, NumbersOutsideOneToTwentyAreAskedAgain) {
  for (const char* bad : {"0", "21"}) {
    SCOPED_TRACE(bad);
    SetupFixture f("PREP", std::string("\"") + bad +
                               R"(" ENTER SNAP ESC BKSP*4 "20" ENTER "Last One" ENTER PGDN)");
    ASSERT_TRUE(f.run(preparerSetup));
    EXPECT_NE(f.snaps().find("PREPARER NUMBER OUT OF RANGE"), std::string::npos);
    StoredPreparer p(f, 20);
    ASSERT_TRUE(p.found);
    EXPECT_EQ(p.text(preparer::kName, 8), "Last One");
  }
}

TEST(PreparerSetupTest, StoredEntryIsShownAndF2StoresItBeforeTheNextNumber) {
  SetupFixture f("PREP", R"("5" ENTER "Jane Doe" ENTER F2 SNAP "5" ENTER SNAP
                            "Jane Roe" F2 "6" ENTER PGUP)");
  ASSERT_TRUE(f.run(preparerSetup));
  std::string snaps = f.snaps();
  // After F2 the fields are empty again and the number is asked; entry 5 then comes back.
  size_t second = snaps.find("--- snap 2");
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(snaps.substr(0, second).find("Jane Doe"), std::string::npos);
  EXPECT_NE(snaps.find("Jane Doe", second), std::string::npos);
  EXPECT_EQ(StoredPreparer(f, 5).text(preparer::kName, 8), "Jane Roe");
  EXPECT_EQ(f.leaveKeys, std::vector<KeyCode>{key::kPageUp});
}

TEST(PreparerSetupTest, EraseFreesTheEntryOnlyAfterYes) {
  struct Case {
    const char* answer;
    bool kept;
  } cases[] = {{"yes", false}, {"no", true}, {"ye", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    SetupFixture f("PREP", std::string(R"("3" ENTER "Old Name" ENTER F2 "3" ENTER F3 ")") +
                               c.answer + R"(" ENTER PGDN PGDN)");
    f.run(preparerSetup);
    StoredPreparer p(f, 3);
    EXPECT_EQ(p.found, c.kept);
    EXPECT_EQ(p.file.entry.slots[preparer::kNumberSlot], c.kept ? 3 : 0);
  }
}

TEST(PreparerSetupTest, F9WithNowhereToGoKeepsTheScreenAndItsEntry) {
  // The stand-in refuses F9; the entry is stored once and editing goes on.
  SetupFixture f("PREP", R"("7" ENTER "Kept" F9 ENTER "Self" ENTER "Y" PGDN)");
  ASSERT_TRUE(f.run(preparerSetup));
  EXPECT_EQ(f.leaveKeys, (std::vector<KeyCode>{key::kF9, key::kPageDown}));
  StoredPreparer p(f, 7);
  EXPECT_EQ(p.text(preparer::kName, 4), "Kept");
  EXPECT_EQ(p.text(preparer::kSsn, 4), "Self");
  EXPECT_EQ(p.file.entry.at(preparer::kSelfEmployed), 'Y');
}

}  // namespace
}  // namespace corv
