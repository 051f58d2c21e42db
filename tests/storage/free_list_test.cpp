// Damaged free lists: allocation hands out only blocks that are really free; where the list
// turns bad it ends (what is left of it is leaked) and the file grows instead, so that no
// block ever gets two owners. A head that cannot be a free block is a damaged header.
#include <gtest/gtest.h>

#include <functional>

#include "storage/records.h"
#include "tests/storage/image_builder.h"

namespace corv {
namespace {

using testing::fatalNumber;
using testing::ImageBuilder;
using testing::operator+;
using testing::TempDir;
using testing::writeBytes;
using Bytes = std::vector<uint8_t>;

const Bytes kSmallStream = {0x01, 0x05, 0, 0, 0, 0xFF, 'X', 0xFF};

// Allocates until error or until the file grows; returns the blocks handed out and the
// error number (-1 when the list ended cleanly and an extension followed).
std::pair<std::vector<int>, int> drain(BlockFile& file) {
  std::vector<int> blocks;
  const int end = file.nextBlock();
  for (int i = 0; i < 50; ++i) {
    int error = fatalNumber([&] { blocks.push_back(file.recAllocate()); });
    if (error != -1) return {blocks, error};
    if (blocks.back() >= end) return {blocks, -1};
  }
  return {blocks, 0};
}

TEST(FreeListTest, AllocationStopsWhereTheListTurnsBad) {
  struct Case {
    const char* what;
    std::function<void(ImageBuilder&)> build;
    std::vector<int> handedOut;
    int error;
  } cases[] = {
      {"healthy list, then the file grows",
       [](ImageBuilder& b) {
         b.addBlock();  // 3
         b.addBlock();  // 4
         put16(b.block(4), 3);
         b.setFreeHead(4);
       },
       {4, 3, 5},
       -1},
      {"list loops",
       [](ImageBuilder& b) {
         b.addBlock();
         b.addBlock();
         put16(b.block(3), 4);
         put16(b.block(4), 3);
         b.setFreeHead(3);
       },
       {3, 4, 5},
       -1},
      {"list leads into a record",
       [](ImageBuilder& b) {
         put16(b.block(b.addBlock()), 2);
         b.setFreeHead(3);
       },
       {3, 4},
       -1},
      {"head is a record's block", [](ImageBuilder& b) { b.setFreeHead(2); }, {3}, -1},
      {"list leads into an index block",
       [](ImageBuilder& b) {
         int index = b.addBlock();
         b.setIndexNext(index);
         put16(b.block(b.addBlock()), uint16_t(index));
         b.setFreeHead(4);
       },
       {4, 5},
       -1},
      {"list leads into a block a damaged chain links to",
       [](ImageBuilder& b) {
         int first = b.addRecord("BROKEN", Bytes(245, 0) + Bytes{0xFF, 0xFF});
         b.block(first + 1)[0] = 'X';  // its second block carries another key
         put16(b.block(b.addBlock()), uint16_t(first + 1));
         b.setFreeHead(first + 2);
       },
       {5, 6},
       -1},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ImageBuilder b;
    b.addRecord("LIVE  ", kSmallStream);  // block 2
    c.build(b);
    writeBytes(dir.file("F.T92"), b.image());
    BlockFile file{dir.path()};
    ASSERT_EQ(file.openReturnFile("F", nullptr), OpenStatus::kOpened) << c.what;
    auto [blocks, error] = drain(file);
    EXPECT_EQ(blocks, c.handedOut) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    FormRecord r(130, 769, true);
    EXPECT_TRUE(GetRec(file, r, "LIVE")) << c.what;
    EXPECT_EQ(r.slots[1], 5) << c.what;
  }
}

// A live block that a damaged list also holds is freed when its record goes: the list must
// not come to hold it twice.
TEST(FreeListTest, FreeingABlockTheListAlreadyHoldsCreatesNoLoop) {
  TempDir dir;
  ImageBuilder b;
  b.addRecord("LIVE  ", kSmallStream);  // block 2
  put16(b.block(b.addBlock()), 2);      // free list 3 -> 2
  b.setFreeHead(3);
  writeBytes(dir.file("F.T92"), b.image());
  BlockFile file{dir.path()};
  ASSERT_EQ(file.openReturnFile("F", nullptr), OpenStatus::kOpened);
  FormRecord r(130, 769, true);
  ASSERT_TRUE(GetRec(file, r, "LIVE"));
  EraRec(file, r);
  auto [blocks, error] = drain(file);
  EXPECT_EQ(blocks, (std::vector<int>{3, 2, 4}));
  EXPECT_EQ(error, -1);
}

TEST(FreeListTest, AHeadThatCannotBeFreeIsADamagedHeader) {
  for (int head : {1, 40}) {
    TempDir dir;
    ImageBuilder b;
    b.addRecord("LIVE  ", kSmallStream);
    b.setFreeHead(head);
    writeBytes(dir.file("F.T92"), b.image());
    BlockFile file{dir.path()};
    EXPECT_EQ(fatalNumber([&] { file.openReturnFile("F", nullptr); }), 1211) << head;
    EXPECT_FALSE(file.isOpen());
  }
}

// Records written over a damaged list keep their neighbours intact.
TEST(FreeListTest, PutRecOverADamagedListLeavesOtherRecordsIntact) {
  TempDir dir;
  ImageBuilder b;
  b.addRecord("LIVE  ", kSmallStream);
  b.setFreeHead(2);
  writeBytes(dir.file("F.T92"), b.image());
  BlockFile file{dir.path()};
  ASSERT_EQ(file.openReturnFile("F", nullptr), OpenStatus::kOpened);
  FormRecord r(130, 769, true);
  GetRec(file, r, "NEW");
  r.slots[2] = 2;
  PutRec(file, r, true);
  ASSERT_TRUE(GetRec(file, r, "LIVE"));
  EXPECT_EQ(r.slots[1], 5);
  ASSERT_TRUE(GetRec(file, r, "NEW"));
  EXPECT_EQ(r.slots[2], 2);
}

}  // namespace
}  // namespace corv
