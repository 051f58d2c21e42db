/*
 * Checks work on whole return files: which names are accepted and listed, how one file is copied
 * over another, and how the instances of one form are found through the index. The name tests need
 * nothing but directory entries, so they write empty files. The copy and selector tests store
 * small records through GetRec and PutRec and then compare file bytes or selector letters.
 */
#include "storage/return_files.h"

#include <gtest/gtest.h>

#include "storage/records.h"
#include "storage/selectors.h"
#include "tests/storage/storage_test_util.h"

namespace corv {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

const CreateAsker kYes = [](const std::string&) { return true; };

TEST(ReturnNamesTest, CheckReturnName) {
  for (const char* good : {"SMITH", "a", "Jones-2", "12345678"})
    EXPECT_TRUE(checkReturnName(good)) << good;
  // A colon, backslash, slash, dot or space rules a name out, so a name can neither lead out of
  // the directory nor bring its own extension.
  for (const char* bad : {"A:B", "C:\\X", "X.T92", "TWO WORDS", "../up", "sub/x"}) {
    EXPECT_FALSE(checkReturnName(bad)) << bad;
  }
}

TEST(ReturnNamesTest, GatherListsValidNamesSorted) {
  TempDir dir;
  for (const char* f : {"ZED.T92", "alpha.t92", "MID.T92", "MID.t92", "notes.txt", "LONGNAME9.T92",
                        "two.dots.T92", "TMISC.DAT"}) {
    writeBytes(dir.file(f), {});
  }
  ReturnList list = gatherReturnNames(dir.path());
  EXPECT_FALSE(list.tooMany);
  // Names are padded to eight characters and sorted by byte value, so capitals come before small
  // letters. MID appears once although it is written with both extensions; the nine-character name
  // and the one with an inner dot are left out.
  EXPECT_EQ(list.names, (std::vector<std::string>{"MID     ", "ZED     ", "alpha   "}));
  EXPECT_EQ(existingReturnPath(dir.path(), "alpha"), dir.file("alpha.t92"));
  EXPECT_EQ(existingReturnPath(dir.path(), "ALPHA"), "");
}

TEST(ReturnNamesTest, AtMostAHundredNames) {
  TempDir dir;
  for (int i = 0; i < 101; ++i) writeBytes(dir.file("R" + std::to_string(i) + ".T92"), {});
  ReturnList list = gatherReturnNames(dir.path());
  EXPECT_TRUE(list.tooMany);
  EXPECT_EQ(list.names.size(), 100u);
  EXPECT_TRUE(std::is_sorted(list.names.begin(), list.names.end()));
}

// Loads r from the given file first, so one buffer can serve two open files in turn.
void putSlotOne(BlockFile& file, FormRecord& r, const char* key, int value) {
  GetRec(file, r, key);
  r.slots[1] = value;
  PutRec(file, r, true);
}

TEST(ReturnCopyTest, CopyThenEditTheCopyLeavesTheOriginal) {
  TempDir dir;
  BlockFile file{dir.path()};
  file.openReturnFile("ORIG", kYes);
  FormRecord r(130, 769, true);
  putSlotOne(file, r, "W010 A", 11);
  const auto original = readBytes(dir.file("ORIG.T92"));

  ASSERT_EQ(copyReturnFile(file, dir.file("COPY.T92")), CopyResult::kCopied);
  EXPECT_EQ(readBytes(dir.file("COPY.T92")), original);
  EXPECT_EQ(copyReturnFile(file, dir.file("missing/COPY.T92")), CopyResult::kCantOpen);
  {
    // A target another program holds is not replaced.
    BlockFile other{dir.path()};
    // The second BlockFile holds COPY until this block ends. Its extra record makes COPY differ
    // from the original, so the comparison after the later copy proves a real replacement.
    ASSERT_EQ(other.openReturnFile("COPY", kYes), OpenStatus::kOpened);
    putSlotOne(other, r, "W010 C", 33);
    const auto held = readBytes(dir.file("COPY.T92"));
    EXPECT_EQ(copyReturnFile(file, dir.file("COPY.T92")), CopyResult::kInUse);
    EXPECT_EQ(readBytes(dir.file("COPY.T92")), held);
  }
  // Once it is free, it is replaced whole.
  ASSERT_EQ(copyReturnFile(file, dir.file("COPY.T92")), CopyResult::kCopied);
  EXPECT_EQ(readBytes(dir.file("COPY.T92")), original);

  ASSERT_EQ(file.openReturnFile("COPY", kYes), OpenStatus::kOpened);
  putSlotOne(file, r, "W010 B", 22);
  EXPECT_EQ(collectSelectors(file, "W010").letters, "AB");
  EXPECT_EQ(readBytes(dir.file("ORIG.T92")), original);

  EXPECT_TRUE(deleteReturnFile(file));
  EXPECT_FALSE(file.isOpen());
  EXPECT_FALSE(std::filesystem::exists(dir.file("COPY.T92")));
}

TEST(SelectorsTest, CollectsTheInstancesOfOneForm) {
  TempDir dir;
  BlockFile file{dir.path()};
  file.openReturnFile("SEL", kYes);
  FormRecord r(130, 769, true);
  for (const char* code : {"W010 C", "W010 A", "W011 B", "2106AT", "2106AS"}) {
    GetRec(file, r, code);
    r.slots[1] = 1;
    PutRec(file, r, true);
  }
  // The selector is the sixth key character, and the five before it, padded with blanks, name the
  // form. That is why a trailing blank changes nothing and W011 stays out.
  EXPECT_EQ(collectSelectors(file, "W010").letters, "AC");
  EXPECT_EQ(collectSelectors(file, "W010 ").letters, "AC");
  EXPECT_EQ(collectSelectors(file, "2106A").letters, "ST");
  EXPECT_EQ(collectSelectors(file, "SCHC").letters, "");

  for (char c = 'A'; c <= 'Z'; ++c) {
    GetRec(file, r, std::string("SCHC ") + c);
    r.slots[1] = 1;
    PutRec(file, r, true);
  }
  SelectorList all = collectSelectors(file, "SCHC");
  EXPECT_EQ(all.letters.size(), 26u);
  EXPECT_FALSE(all.tooMany);
  GetRec(file, r, "SCHC [");  // a 27th instance, past 'Z'
  r.slots[1] = 1;
  PutRec(file, r, true);
  // The list keeps the first 26 letters in key order; '[' sorts after 'Z', so it is the one
  // dropped.
  all = collectSelectors(file, "SCHC");
  EXPECT_TRUE(all.tooMany);
  EXPECT_EQ(all.letters, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

}  // namespace
}  // namespace corv
