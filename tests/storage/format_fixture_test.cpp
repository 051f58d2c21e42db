// A small return file built byte by byte from the format's definitions: what the engine
// writes must equal it exactly, and what it holds must read back.
#include <gtest/gtest.h>

#include "storage/records.h"
#include "tests/storage/image_builder.h"

namespace corv {
namespace {

using testing::blockAt;
using testing::bytesOf;
using testing::ImageBuilder;
using testing::le32;
using testing::operator+;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;
using Bytes = std::vector<uint8_t>;

// "0010": slot 0 = 1, slot 260 = 5000, 'Y' at position 1 and "SMITH" at position 31.
const Bytes kTaxpayerStream = Bytes{0x00, 0x01, 0x00, 0x00, 0x00,        // slot 0
                                    0xFA, 0x0A, 0x88, 0x13, 0x00, 0x00,  // slot 260
                                    0xFF, 'Y',  0x1F, 29} +              // 29 blanks
                              bytesOf("SMITH") +
                              Bytes{0xFF};
// "W010 A": slot 5 = -2, 'A' at position 1 and "ACME" at position 71.
const Bytes kW2Stream =
    Bytes{0x05, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 'A', 0x1F, 69} + bytesOf("ACME") + Bytes{0xFF};

// "1040A ": slots 1-60 = 1000 + slot, a 302-byte stream over two blocks.
Bytes form1040Stream() {
  Bytes stream;
  for (int j = 1; j <= 60; ++j) stream = stream + Bytes{uint8_t(j)} + le32(1000 + j);
  return stream + Bytes{0xFF, 0xFF};
}

Bytes stageOneImage() {
  ImageBuilder b;
  b.addRecord("0010  ", kTaxpayerStream);   // block 2
  b.addRecord("1040A ", form1040Stream());  // blocks 3 and 4
  b.addRecord("W010 A", kW2Stream);         // block 5
  return b.image();
}

// What the engine writes for the three records: the first record grows the file by its
// block and seven spare ones (3-9) for the free list, from which the others take theirs,
// so blocks 6-9 are still free: zeros with the list's links, never sealed.
Bytes engineStageOne() {
  ImageBuilder b;
  b.addRecord("0010  ", kTaxpayerStream);
  b.addRecord("1040A ", form1040Stream());
  b.addRecord("W010 A", kW2Stream);
  for (int n = 6; n <= 9; ++n) put16(b.block(b.addBlock()), uint16_t(n < 9 ? n + 1 : 0));
  b.setFreeHead(6);
  return b.image({6, 7, 8, 9});
}

void fillTaxpayer(FormRecord& r) {
  r.slots[0] = 1;
  r.slots[260] = 5000;
  r.at(1) = 'Y';
  r.setText(31, "SMITH", 5);
}

void fillForm1040(FormRecord& r) {
  for (int j = 1; j <= 60; ++j) r.slots[j] = 1000 + j;
}

void fillW2(FormRecord& r) {
  r.slots[5] = -2;
  r.at(1) = 'A';
  r.setText(71, "ACME", 4);
}

TEST(FormatFixtureTest, HeaderBytes) {
  const Bytes image = stageOneImage();
  ASSERT_EQ(image.size(), 5 * 256u);
  const Bytes header = Bytes{0, 0, 3, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0} + bytesOf("0010  ") +
                       Bytes{2, 0} + bytesOf("1040A ") + Bytes{3, 0} + bytesOf("W010 A") +
                       Bytes{5, 0};
  EXPECT_EQ(Bytes(image.begin(), image.begin() + long(header.size())), header);
  const uint8_t* second = &image[3 * 256];  // block 4, the second of "1040A "
  EXPECT_EQ(Bytes(second, second + 9), (bytesOf("1040A 1") + Bytes{0, 0}));
  EXPECT_EQ(second[9 + 56], 0xFF);  // the stream's last byte: 302 - 245 = 57 bytes here
  EXPECT_EQ(second[9 + 57], 0xEE);
}

TEST(FormatFixtureTest, EngineWritesTheSameBytes) {
  TempDir dir;
  BlockFile file{dir.path()};
  ASSERT_EQ(file.openReturnFile("FIX", [](const std::string&) { return true; }),
            OpenStatus::kCreated);
  RecordBuffers buffers;
  GetRec(file, buffers.taxpayer, "0010");
  fillTaxpayer(buffers.taxpayer);
  PutRec(file, buffers.taxpayer, true);
  GetRec(file, buffers.screen, "1040A");
  fillForm1040(buffers.screen);
  PutRec(file, buffers.screen, true);
  GetRec(file, buffers.work2, "W010 A");
  fillW2(buffers.work2);
  PutRec(file, buffers.work2, true);
  const Bytes stageOne = engineStageOne();
  ASSERT_EQ(readBytes(dir.file("FIX.T92")), stageOne);

  // Shrinking "1040A " to one block writes the new chain into the free block 6, switches
  // the index entry to it, then frees the old chain 3-4: only their links are written.
  GetRec(file, buffers.screen, "1040A");
  std::fill(buffers.screen.slots.begin(), buffers.screen.slots.end(), 0);
  buffers.screen.slots[1] = 7;
  PutRec(file, buffers.screen, true);
  Bytes stageTwo = stageOne;
  put16(&stageTwo[4], 3);           // freeHead: 3 -> 4 -> 7 -> 8 -> 9
  put16(&stageTwo[14 + 8 + 6], 6);  // "1040A " now starts at block 6
  testing::sealBlock(blockAt(stageTwo, 1));
  ImageBuilder one;
  one.subRecord(1, "1040A ", '0', 0, {0x01, 0x07, 0, 0, 0, 0xFF, 0xFF});
  testing::sealBlock(one.block(1));
  std::copy(one.block(1), one.block(1) + 256, blockAt(stageTwo, 6));
  put16(blockAt(stageTwo, 3), 4);
  put16(blockAt(stageTwo, 4), 7);
  ASSERT_EQ(readBytes(dir.file("FIX.T92")), stageTwo);

  // A new record takes the block freed last; its key goes between the others.
  GetRec(file, buffers.work3, "SCHA");
  buffers.work3.slots[2] = 3;
  PutRec(file, buffers.work3, true);
  Bytes stageThree = stageTwo;
  const Bytes header = Bytes{0, 0, 4, 0, 4, 0, 10, 0, 0, 0, 0, 0, 0, 0} + bytesOf("0010  ") +
                       Bytes{2, 0} + bytesOf("1040A ") + Bytes{6, 0} + bytesOf("SCHA  ") +
                       Bytes{3, 0} + bytesOf("W010 A") + Bytes{5, 0};
  std::copy(header.begin(), header.end(), stageThree.begin());
  testing::sealBlock(blockAt(stageThree, 1));
  ImageBuilder scha;
  scha.subRecord(1, "SCHA  ", '0', 0, {0x02, 0x03, 0, 0, 0, 0xFF, 0xFF});
  testing::sealBlock(scha.block(1));
  std::copy(scha.block(1), scha.block(1) + 256, blockAt(stageThree, 3));
  EXPECT_EQ(readBytes(dir.file("FIX.T92")), stageThree);
}

TEST(FormatFixtureTest, EngineReadsTheHandBuiltFile) {
  TempDir dir;
  writeBytes(dir.file("FIX.T92"), stageOneImage());
  BlockFile file{dir.path()};
  ASSERT_EQ(file.openReturnFile("FIX", nullptr), OpenStatus::kOpened);
  RecordBuffers buffers, expected;
  fillTaxpayer(expected.taxpayer);
  fillForm1040(expected.screen);
  fillW2(expected.work2);
  ASSERT_TRUE(GetRec(file, buffers.taxpayer, "0010"));
  EXPECT_EQ(buffers.taxpayer.slots, expected.taxpayer.slots);
  EXPECT_EQ(buffers.taxpayer.strings, expected.taxpayer.strings);
  ASSERT_TRUE(GetRec(file, buffers.screen, "1040A"));
  EXPECT_EQ(buffers.screen.slots, expected.screen.slots);
  EXPECT_EQ(buffers.screen.nextp[1], 4);
  ASSERT_TRUE(GetRec(file, buffers.work2, "W010 A"));
  EXPECT_EQ(buffers.work2.slots, expected.work2.slots);
  EXPECT_EQ(buffers.work2.strings, expected.work2.strings);
  EXPECT_FALSE(GetRec(file, buffers.work3, "W010 B"));
}

}  // namespace
}  // namespace corv
