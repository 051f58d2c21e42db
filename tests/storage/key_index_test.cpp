#include "storage/key_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "tests/storage/storage_test_util.h"

namespace corv {
namespace {

using testing::blockAt;
using testing::fatalNumber;
using testing::readBytes;
using testing::sealBlock;
using testing::TempDir;
using testing::writeBytes;

KeyEntry entryOf(std::string_view key, BlockNumber block = 0) {
  KeyEntry e;
  for (size_t i = 0; i < e.key.size(); ++i) e.key[i] = i < key.size() ? key[i] : ' ';
  e.block = block;
  return e;
}

std::string keyText(const KeyEntry& e) {
  return std::string(e.key.data(), e.key.size());
}

// "K0017 " and the like: six characters for the numbers the tests use (0-9999).
std::string numbered(int i) {
  std::string text = std::to_string(10000 + i % 10000);
  text[0] = 'K';
  return text + " ";
}

class KeyIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(file.openReturnFile("IDX", [](const std::string&) { return true; }),
              OpenStatus::kCreated);
  }
  std::string path() const { return dir.file("IDX.T92"); }

  // The keys of each index block along the chain, read from disk.
  std::vector<std::vector<std::string>> chain() {
    std::vector<std::vector<std::string>> blocks;
    std::vector<uint8_t> bytes = readBytes(path());
    int n = 1;
    while (n != 0 && blocks.size() < 100) {
      const uint8_t* b = blockAt(bytes, n);
      std::vector<std::string> keys;
      for (int i = 0; i < get16(b + 2); ++i)
        keys.emplace_back(reinterpret_cast<const char*>(b) + 14 + 8 * i, 6);
      blocks.push_back(keys);
      n = get16(b);
    }
    return blocks;
  }

  // Every key in index order, by keySearch from the smallest and keyNext.
  std::vector<std::string> walk() {
    std::vector<std::string> keys;
    KeyEntry e = entryOf("");
    e.key.fill('\0');
    if (keySearch(file, e) > 0) return keys;
    do keys.push_back(keyText(e));
    while (keyNext(file, e) == 0);
    return keys;
  }

  void insert(std::string_view key, BlockNumber block = 7) { keyInsert(file, entryOf(key, block)); }
  void remove(std::string_view key) {
    KeyEntry e = entryOf(key);
    ASSERT_EQ(keyDelete(file, e), 1) << key;
  }

  TempDir dir;
  BlockFile file{dir.path()};
};

TEST_F(KeyIndexTest, EmptyIndex) {
  KeyEntry e = entryOf("0010");
  EXPECT_EQ(keySearch(file, e), 1);
  EXPECT_EQ(keyNext(file, e), 1);
  EXPECT_EQ(keyDelete(file, e), 0);
}

TEST_F(KeyIndexTest, DescendingInsertsStaySortedAndThe31stKeyOpensASecondBlock) {
  for (int i = 31; i >= 1; --i) insert(numbered(i), BlockNumber(100 + i));
  auto blocks = chain();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].size(), 30u);
  EXPECT_EQ(blocks[1], std::vector<std::string>{numbered(31)});
  EXPECT_EQ(blocks[0].front(), numbered(1));
  std::vector<std::string> all = walk();
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  EXPECT_EQ(all.size(), 31u);

  KeyEntry e = entryOf(numbered(17));
  EXPECT_EQ(keySearch(file, e), 0);
  EXPECT_EQ(e.block, 117);
}

TEST_F(KeyIndexTest, InsertRipplesThroughFullBlocksIntoANewOne) {
  for (int i = 10; i < 70; i += 1) insert(numbered(i));  // blocks 1 and 2 full, block 3 not
  ASSERT_EQ(chain().size(), 2u);
  ASSERT_EQ(chain()[1].size(), 30u);
  insert(numbered(1));
  auto blocks = chain();
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].front(), numbered(1));
  EXPECT_EQ(blocks[0].back(), numbered(38));
  EXPECT_EQ(blocks[1].front(), numbered(39));
  EXPECT_EQ(blocks[1].back(), numbered(68));
  EXPECT_EQ(blocks[2], std::vector<std::string>{numbered(69)});
  // The index's second block came with the file's first growth and its spare blocks; the
  // ripple wrote the new second and third blocks into two of those spares.
  EXPECT_EQ(file.nextBlock(), 3 + kGrowthSpare);
}

TEST_F(KeyIndexTest, InsertingAPresentKeyReplacesItsBlockOnly) {
  insert("AAAAA ", 5);
  insert("BBBBB ", 6);
  insert("AAAAA ", 9);
  EXPECT_EQ(chain()[0].size(), 2u);
  KeyEntry e = entryOf("AAAAA ");
  ASSERT_EQ(keySearch(file, e), 0);
  EXPECT_EQ(e.block, 9);
}

TEST_F(KeyIndexTest, SearchWithANulFindsTheFirstKeyOfAForm) {
  for (const char* k : {"W010 C", "W010 A", "W011 B", "1040A "}) insert(k);
  KeyEntry e = entryOf("W010 ");
  e.key[5] = '\0';
  EXPECT_EQ(keySearch(file, e), -1);
  EXPECT_EQ(keyText(e), "W010 A");
  ASSERT_EQ(keyNext(file, e), 0);
  EXPECT_EQ(keyText(e), "W010 C");

  e = entryOf("W0105 ");  // between "W010 C" and "W011 B"
  EXPECT_EQ(keySearch(file, e), -1);
  EXPECT_EQ(keyText(e), "W011 B");
  e = entryOf("ZZZZZZ");
  EXPECT_EQ(keySearch(file, e), 1);
  EXPECT_EQ(keyNext(file, e), 1);
}

TEST_F(KeyIndexTest, EmptiedBlocksStayInTheChain) {
  for (int i = 1; i <= 61; ++i) insert(numbered(i));  // 30 + 30 + 1
  for (int i = 31; i <= 60; ++i) remove(numbered(i));
  auto blocks = chain();
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_TRUE(blocks[1].empty());
  // keyNext walks over the empty block.
  KeyEntry e = entryOf(numbered(30));
  ASSERT_EQ(keySearch(file, e), 0);
  ASSERT_EQ(keyNext(file, e), 0);
  EXPECT_EQ(keyText(e), numbered(61));
  // An empty block inside the chain takes nothing: the key goes on to the last block.
  insert(numbered(45));
  blocks = chain();
  EXPECT_TRUE(blocks[1].empty());
  EXPECT_EQ(blocks[2], (std::vector<std::string>{numbered(45), numbered(61)}));
}

TEST_F(KeyIndexTest, AnEmptiedLastBlockTakesGreaterKeysAlthoughTheHeaderHasRoom) {
  for (int i = 1; i <= 31; ++i) insert(numbered(i));
  remove(numbered(31));
  remove(numbered(5));
  ASSERT_EQ(chain().size(), 2u);
  insert(numbered(40));
  auto blocks = chain();
  EXPECT_EQ(blocks[0].size(), 29u);
  EXPECT_EQ(blocks[1], std::vector<std::string>{numbered(40)});
}

TEST_F(KeyIndexTest, DeletingAMissingKeyWritesNothing) {
  for (int i = 1; i <= 40; ++i) insert(numbered(i));
  std::vector<uint8_t> before = readBytes(path());
  KeyEntry e = entryOf(numbered(99));
  EXPECT_EQ(keyDelete(file, e), 0);
  EXPECT_EQ(readBytes(path()), before);
}

// Random inserts and deletes against a sorted map: the chain must always read back as the
// map's keys, with no block above 30 entries.
TEST_F(KeyIndexTest, MatchesAnOrderedMapUnderRandomChanges) {
  std::mt19937 rng(1992);
  std::map<std::string, BlockNumber> model;
  for (int step = 0; step < 1500; ++step) {
    std::string key = numbered(int(rng() % 400));
    if (rng() % 3 == 0) {
      KeyEntry e = entryOf(key);
      EXPECT_EQ(keyDelete(file, e), int(model.erase(key))) << key;
    } else {
      BlockNumber b = BlockNumber(2 + rng() % 1000);
      keyInsert(file, entryOf(key, b));
      model[key] = b;
    }
  }
  std::vector<std::string> expected;
  for (const auto& [k, b] : model) {
    expected.push_back(k);
    KeyEntry e = entryOf(k);
    ASSERT_EQ(keySearch(file, e), 0);
    EXPECT_EQ(e.block, b);
  }
  EXPECT_EQ(walk(), expected);
  for (const auto& keys : chain()) EXPECT_LE(keys.size(), 30u);
}

// Damaged chains end in error 1211 instead of looping or reading past a block.
TEST_F(KeyIndexTest, DamagedChainsAreErrorsNotLoops) {
  for (int i = 1; i <= 61; ++i) insert(numbered(i));  // chain 1 -> 2 -> 3
  file.closeReturnFile();                             // the damaged copies are opened on their own
  const std::vector<uint8_t> good = readBytes(path());
  struct Damage {
    const char* what;
    int block;
    size_t offset;
    uint16_t value;
  } damages[] = {
      {"last block links back to the header", 3, 0, 1},
      {"last block links to itself", 3, 0, 3},
      {"middle block links back", 2, 0, 2},
      {"header claims 31 entries", 1, 2, 31},
      {"block claims 0xFFFF entries", 2, 2, 0xFFFF},
      {"link beyond the file", 3, 0, 900},
  };
  for (const Damage& d : damages) {
    std::vector<uint8_t> bytes = good;
    put16(blockAt(bytes, d.block) + d.offset, d.value);
    sealBlock(blockAt(bytes, d.block));
    writeBytes(path(), bytes);
    BlockFile damaged{dir.path()};
    if (d.block == 1) {
      // A header that cannot describe an index is refused as the file is opened.
      EXPECT_EQ(fatalNumber([&] { damaged.openReturnFile("IDX", nullptr); }), 1211) << d.what;
      continue;
    }
    ASSERT_EQ(damaged.openReturnFile("IDX", nullptr), OpenStatus::kOpened);
    KeyEntry e = entryOf("ZZZZZZ");
    EXPECT_EQ(fatalNumber([&] { keySearch(damaged, e); }), 1211) << d.what;
    EXPECT_EQ(fatalNumber([&] { keyInsert(damaged, entryOf("ZZZZZZ", 5)); }), 1211) << d.what;
    EXPECT_EQ(fatalNumber([&] { keyDelete(damaged, e); }), 1211) << d.what;
    EXPECT_EQ(fatalNumber([&] {
                KeyEntry first = entryOf(numbered(1));
                if (keySearch(damaged, first) <= 0)
                  while (keyNext(damaged, first) == 0) {
                  }
              }),
              1211)
        << d.what;
  }
}

}  // namespace
}  // namespace corv
