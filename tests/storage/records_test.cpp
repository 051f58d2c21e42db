/*
 * Checks how a FormRecord becomes a byte stream and how that stream is kept in a chain of 256-byte
 * blocks. The first tests call encodeRecordStream alone and compare exact bytes. The RecordsTest
 * fixture then drives GetRec, PutRec and EraRec on a real file, where GetRec has to come first
 * because the buffer it fills carries the key and the chain the other two work from. Expected
 * block numbers follow from the free list, so the order of writes inside a test matters. The last
 * tests load hand-built images with damaged or overlong chains.
 */
#include "storage/records.h"

#include <gtest/gtest.h>

#include "storage/key_index.h"
#include "tests/storage/image_builder.h"

namespace corv {
namespace {

using testing::blockAt;
using testing::bytesOf;
using testing::fatalNumber;
using testing::ImageBuilder;
using testing::le32;
using testing::operator+;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;
using Bytes = std::vector<uint8_t>;

const CreateAsker kYes = [](const std::string&) { return true; };

// A string area holding text from position 1, blank after it.
void setStrings(FormRecord& r, std::string_view text) {
  // The last byte is left alone: it is the terminating zero, so an area of 769 holds at most 768
  // characters.
  std::fill(r.strings.begin(), r.strings.end() - 1, ' ');
  std::copy(text.begin(), text.end(), r.strings.begin());
}

// A slot below 250 is coded as one byte; a higher one takes two, 249 + slot / 250 and slot % 250.
// Slot 999 gives 249 + 3 = 252 and then 249. The amount follows in four bytes, lowest first, and
// may itself contain 0xFF, so the end mark counts as one only where a slot code is due.
TEST(RecordStreamTest, SlotCodes) {
  struct Case {
    int slot;
    Amount value;
    Bytes expected;
  } cases[] = {
      {3, 100, {3, 0x64, 0, 0, 0}},    {0, -1, {0, 0xFF, 0xFF, 0xFF, 0xFF}},
      {249, 1, {249, 1, 0, 0, 0}},     {250, 1, {250, 0, 1, 0, 0, 0}},
      {260, 1, {250, 10, 1, 0, 0, 0}}, {499, 1, {250, 249, 1, 0, 0, 0}},
      {500, 1, {251, 0, 1, 0, 0, 0}},  {999, 0x12345678, {252, 249, 0x78, 0x56, 0x34, 0x12}},
  };
  for (const Case& c : cases) {
    FormRecord r(1000, 20, false);
    r.slots[c.slot] = c.value;
    Bytes expected = c.expected;
    expected.push_back(0xFF);
    expected.push_back(0xFF);
    EXPECT_EQ(encodeRecordStream(r), expected) << "slot " << c.slot;
  }
}

// Three or more blanks become 0x1F and a count, which is one byte and so stops at 255; shorter
// runs and short remainders stay literal. 256 blanks are therefore 0x1F, 255 and one plain blank,
// while 258 leave three over and need a second pair. Blanks after the last character are dropped.
TEST(RecordStreamTest, SpaceRuns) {
  struct Case {
    int spaces;
    Bytes run;
  } cases[] = {
      {1, {' '}},
      {2, {' ', ' '}},
      {3, {0x1F, 3}},
      {45, {0x1F, 45}},
      {255, {0x1F, 255}},
      {256, {0x1F, 255, ' '}},
      {257, {0x1F, 255, ' ', ' '}},
      {258, {0x1F, 255, 0x1F, 3}},
      {300, {0x1F, 255, 0x1F, 45}},
      {600, {0x1F, 255, 0x1F, 255, 0x1F, 90}},
  };
  for (const Case& c : cases) {
    FormRecord r(130, 769, true);
    // Inside the area, at its start, and as trailing blanks.
    setStrings(r, "AB" + std::string(size_t(c.spaces), ' ') + "C");
    EXPECT_EQ(encodeRecordStream(r), (Bytes{0xFF, 'A', 'B'} + c.run + Bytes{'C', 0xFF}))
        << c.spaces;
    setStrings(r, std::string(size_t(c.spaces), ' ') + "C");
    EXPECT_EQ(encodeRecordStream(r), (Bytes{0xFF} + c.run + Bytes{'C', 0xFF})) << c.spaces;
    setStrings(r, "C" + std::string(size_t(c.spaces), ' '));
    EXPECT_EQ(encodeRecordStream(r), (Bytes{0xFF, 'C', 0xFF})) << c.spaces;
  }
}

TEST(RecordStreamTest, EmptyAndFullStringAreas) {
  FormRecord r(130, 769, true);
  EXPECT_EQ(encodeRecordStream(r), (Bytes{0xFF, 0xFF}));
  std::fill(r.strings.begin(), r.strings.end() - 1, 'x');
  Bytes full = Bytes{0xFF} + Bytes(768, 'x') + Bytes{0xFF};
  EXPECT_EQ(encodeRecordStream(r), full);
}

// SetUp creates a REC.T92 that holds just the header, block 1, so the first record block is number
// 2.
class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(file.openReturnFile("REC", kYes), OpenStatus::kCreated); }
  std::string path() const { return dir.file("REC.T92"); }
  void reopen() { ASSERT_EQ(file.openReturnFile("REC", kYes), OpenStatus::kOpened); }
  // Loads key into a fresh copy of the given shape and compares it with r.
  void expectStored(const FormRecord& r, std::string_view code) {
    FormRecord back(r.slotCount(), r.stringSize(), false);
    ASSERT_TRUE(GetRec(file, back, code)) << code;
    EXPECT_EQ(back.slots, r.slots) << code;
    EXPECT_EQ(back.strings, r.strings) << code;
    EXPECT_TRUE(back.exists);
  }

  // Declared before file because the initializer of file uses dir.path(); members are destroyed in
  // reverse, so the BlockFile also ends before its directory does.
  TempDir dir;
  BlockFile file{dir.path()};
};

// GetRec answers false for a missing key yet leaves a usable buffer: cleared, loaded and keyed
// with the code padded to six characters. The values set beforehand show that nothing of an
// earlier record survives.
TEST_F(RecordsTest, MissingRecordLoadsEmptyAndWritesNothingUnlessChanged) {
  FormRecord r(130, 769, true);
  r.slots[5] = 9;
  r.modified = true;
  EXPECT_FALSE(GetRec(file, r, "SCHA"));
  EXPECT_TRUE(r.loaded);
  EXPECT_FALSE(r.exists);
  EXPECT_FALSE(r.modified);
  EXPECT_EQ(std::string(r.key.data(), 6), "SCHA  ");
  EXPECT_EQ(r.slots[5], 0);
  EXPECT_EQ(r.strings.back(), '\0');
  const Bytes before = readBytes(path());
  PutRec(file, r, false);
  PutRec(file, r, true);  // forced, but empty: still nothing stored
  EXPECT_EQ(readBytes(path()), before);
  EXPECT_FALSE(r.exists);
}

// A block holds six key characters, a sequence character starting at '0', a 16-bit link to the
// next block at offset 7 and data from 9 to 253. The stream here takes seven bytes, five for slot
// 3 and two end marks, so the other 238 of the 245 data bytes are the filler 0xEE.
TEST_F(RecordsTest, OneSlotRecordIsOneBlock) {
  FormRecord r(130, 769, true);
  GetRec(file, r, "SCHA");
  r.slots[3] = 100;
  PutRec(file, r, true);
  EXPECT_TRUE(r.exists);
  Bytes bytes = readBytes(path());
  // The file grew by the record's block and the spare blocks that came with it.
  ASSERT_EQ(bytes.size(), (2 + kGrowthSpare) * 256u);
  const uint8_t* b = blockAt(bytes, 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b), 7), "SCHA  0");
  EXPECT_EQ(get16(b + 7), 0);
  EXPECT_EQ(Bytes(b + 9, b + 16), (Bytes{3, 0x64, 0, 0, 0, 0xFF, 0xFF}));
  EXPECT_EQ(Bytes(b + 16, b + 254), Bytes(238, 0xEE));
  EXPECT_EQ(get16(&bytes[2]), 1);  // one index entry, pointing at block 2
  EXPECT_EQ(get16(&bytes[14 + 6]), 2);
}

// The label in what doubles as the record key, so labels have to differ within their first six
// characters, the width of a key, or one case would overwrite another.
TEST_F(RecordsTest, RoundTrips) {
  struct Case {
    const char* what;
    int slotCount, stringSize;
    std::vector<std::pair<int, Amount>> slots;
    std::string text;
  } cases[] = {
      {"slot codes around 250",
       1000,
       100,
       {{0, 1}, {249, -2}, {250, 3}, {499, 4}, {500, 5}, {999, -6}},
       ""},
      {"runs",
       130,
       769,
       {},
       "A B  C   D" + std::string(255, ' ') + "E" + std::string(256, ' ') + "F"},
      {"more runs", 130, 769, {{1, 1}}, std::string(257, ' ') + "G" + std::string(258, ' ') + "H"},
      {"full string area", 130, 769, {}, std::string(768, '#')},
      {"every slot", 310, 513, {}, std::string(512, 'z')},
      {"extreme amounts", 130, 769, {{1, INT32_MIN}, {2, INT32_MAX}, {129, -1}}, " x"},
  };
  for (Case& c : cases) {
    FormRecord r(c.slotCount, c.stringSize, false);
    GetRec(file, r, c.what);
    // An empty list with 310 slots picks out the "every slot" case. Its stream is 250 * 5 + 60 * 6
    // + 512 + 2 = 2124 bytes, which takes nine blocks of 245.
    if (c.slots.empty() && c.slotCount == 310) {
      for (int j = 0; j < 310; ++j) r.slots[j] = j + 1;
    }
    for (auto [slot, value] : c.slots) r.slots[slot] = value;
    setStrings(r, c.text);
    PutRec(file, r, true);
    expectStored(r, c.what);
  }
  reopen();
  for (Case& c : cases) {
    FormRecord r(c.slotCount, c.stringSize, false);
    EXPECT_TRUE(GetRec(file, r, c.what)) << c.what;
  }
}

// PutRec takes blocks for the new chain before it frees the old ones, so a rewrite never reuses
// the blocks it replaces. Each step below depends on the free list left by the step before.
TEST_F(RecordsTest, ChainsGrowShrinkAndDisappear) {
  FormRecord r(130, 769, true);
  GetRec(file, r, "BIG");
  setStrings(r, std::string(500, 'q'));  // a 502-byte stream: three blocks
  r.modified = true;
  PutRec(file, r, false);
  // nextp lists the blocks of the chain in order and ends with 0. The 502 bytes split into 245 +
  // 245 + 12.
  EXPECT_EQ((std::vector<uint16_t>(r.nextp.begin(), r.nextp.begin() + 4)),
            (std::vector<uint16_t>{2, 3, 4, 0}));
  Bytes bytes = readBytes(path());
  for (int k = 0; k < 3; ++k) {
    const uint8_t* b = blockAt(bytes, 2 + k);
    EXPECT_EQ(b[6], '0' + k);
    EXPECT_EQ(get16(b + 7), k < 2 ? 3 + k : 0);
  }
  EXPECT_EQ(blockAt(bytes, 3)[253], 'q');  // the first two data fields are full
  expectStored(r, "BIG");

  // The growth came with seven spare blocks, 5-11, on the free list.
  EXPECT_EQ(file.freeHead(), 5);

  // Less data: the new chain goes into a free block (5), the index entry switches to it and
  // the old chain is freed in chain order: 2 -> 3 -> 4 -> 6.
  GetRec(file, r, "BIG");
  setStrings(r, "small");
  PutRec(file, r, true);
  EXPECT_EQ(r.nextp[0], 5);
  EXPECT_EQ(r.nextp[1], 0);
  EXPECT_EQ(file.freeHead(), 2);
  KeyEntry e;
  e.key = recordKey("BIG");
  ASSERT_EQ(keySearch(file, e), 0);
  EXPECT_EQ(e.block, 5);
  expectStored(r, "BIG");

  // Growing again takes the freed blocks back, last freed first, then frees block 5.
  setStrings(r, std::string(300, 'w'));
  // The 302-byte stream needs two blocks. 2 and 3 come off the front of the list, leaving 4 -> 6,
  // and block 5 is then put ahead of those.
  PutRec(file, r, true);
  EXPECT_EQ((std::vector<uint16_t>(r.nextp.begin(), r.nextp.begin() + 3)),
            (std::vector<uint16_t>{2, 3, 0}));
  EXPECT_EQ(file.freeHead(), 5);
  expectStored(r, "BIG");

  // Emptied: no index entry and every block freed; the file never shrinks or grows.
  setStrings(r, "");
  PutRec(file, r, true);
  EXPECT_FALSE(r.exists);
  EXPECT_EQ(r.nextp[0], 0);
  e.key = recordKey("BIG");
  EXPECT_NE(keySearch(file, e), 0);
  EXPECT_EQ(file.freeHead(), 2);
  EXPECT_EQ(readBytes(path()).size(), 11 * 256u);
}

// The 402-byte stream fills blocks 2 and 3. The slot set after the second load is discarded along
// with the record, and the buffer stays loaded but empty.
TEST_F(RecordsTest, EraRec) {
  FormRecord r(130, 769, true);
  GetRec(file, r, "GONE");
  EraRec(file, r);  // nothing stored: the buffer is only cleared
  EXPECT_EQ(readBytes(path()).size(), 256u);

  setStrings(r, std::string(400, 'e'));
  PutRec(file, r, true);
  GetRec(file, r, "GONE");
  r.slots[7] = 7;
  EraRec(file, r);
  EXPECT_FALSE(r.exists);
  EXPECT_TRUE(r.loaded);
  EXPECT_EQ(r.slots[7], 0);
  EXPECT_FALSE(GetRec(file, r, "GONE"));
  EXPECT_EQ(file.freeHead(), 2);  // blocks 2 and 3 freed in chain order, before the spares
}

TEST_F(RecordsTest, CallingErrors) {
  FormRecord never(130, 769, true);
  EXPECT_EQ(fatalNumber([&] { PutRec(file, never, true); }), 1030);
  EXPECT_EQ(fatalNumber([&] { EraRec(file, never); }), 1051);

  // One slot more than the 1000 that round-trip above: the record is refused although only slot 1
  // is filled.
  FormRecord wide(1001, 10, false);
  GetRec(file, wide, "WIDE");
  wide.slots[1] = 1;
  EXPECT_EQ(fatalNumber([&] { PutRec(file, wide, true); }), 1031);

  // A stream longer than 29 blocks is refused before anything is written.
  FormRecord huge(1000, 2500, false);
  GetRec(file, huge, "HUGE");
  // 250 * 5 + 750 * 6 bytes of slots, 2000 of text and two marks make 7752, more than the 29 * 245
  // = 7105 a chain can hold.
  std::fill(huge.slots.begin(), huge.slots.end(), 1);
  setStrings(huge, std::string(2000, 'h'));
  const Bytes before = readBytes(path());
  EXPECT_EQ(fatalNumber([&] { PutRec(file, huge, true); }), 1031);
  EXPECT_EQ(readBytes(path()), before);

  // The index changed behind the buffer's back.
  FormRecord r(130, 769, true);
  GetRec(file, r, "AAAA");
  r.slots[1] = 1;
  PutRec(file, r, true);
  GetRec(file, r, "AAAA");
  // The buffer remembers the chain it loaded, and EraRec holds that against the index entry. An
  // entry naming another block, here 77, gives 1053; an absent entry gives 1052.
  KeyEntry e;
  e.key = r.key;
  e.block = 77;
  keyInsert(file, e);
  EXPECT_EQ(fatalNumber([&] { EraRec(file, r); }), 1053);
  GetRec(file, r, "BBBB");
  r.slots[1] = 1;
  PutRec(file, r, true);
  e.key = r.key;
  keyDelete(file, e);
  EXPECT_EQ(fatalNumber([&] { EraRec(file, r); }), 1052);
}

// Damaged chains, each built by hand: GetRec ends with the numbered error of the damage.
TEST(RecordDamageTest, GetRecErrors) {
  // 352 bytes: 245 go into the first block and 107 into the second, so the closing 0xFF lies at
  // offset 9 + 106 of the second.
  const Bytes twoBlockStream = Bytes(50, 0) + Bytes{0xFF} + Bytes(300, 'y') + Bytes{0xFF};
  // 50 zero bytes are slot 0 = 0 ten times: a valid, if odd, numeric section.
  struct Case {
    const char* what;
    // -1 stands for no error, the value fatalNumber gives when the call returns normally.
    int error;
    std::function<void(ImageBuilder&)> build;
  } cases[] = {
      {"valid two-block chain", -1,
       [&](ImageBuilder& b) { b.addRecord("FORM1 ", twoBlockStream); }},
      {"first block sequence", 1013,
       [&](ImageBuilder& b) {
         b.block(b.addRecord("FORM1 ", {0xFF, 0xFF}))[6] = '1';
       }},
      {"first block key", 1014,
       [&](ImageBuilder& b) {
         b.block(b.addRecord("FORM1 ", {0xFF, 0xFF}))[0] = 'X';
       }},
      {"index points at the header", 1014, [&](ImageBuilder& b) { b.addEntry(1, "FORM1 ", 1); }},
      {"slot number too large", 1015,
       [&](ImageBuilder& b) {
         b.addRecord("FORM1 ", {130, 1, 0, 0, 0, 0xFF, 0xFF});
       }},
      {"two-byte slot code too large", 1015,
       [&](ImageBuilder& b) {
         // Lead byte 254 followed by 0 means slot (254 - 249) * 250 = 1250, far past the 130 slots
         // of the record loaded below.
         b.addRecord("FORM1 ", {254, 0, 1, 0, 0, 0, 0xFF, 0xFF});
       }},
      {"string section too long", 1016,
       [&](ImageBuilder& b) {
         // 3 * 255 + 14 = 779 blanks and an 'x' do not fit the 768 characters of the area.
         b.addRecord("FORM1 ", {0xFF, 0x1F, 255, 0x1F, 255, 0x1F, 255, 0x1F, 14, 'x', 0xFF});
       }},
      {"skip past the area", 1016,
       [&](ImageBuilder& b) {
         b.addRecord("FORM1 ", {0xFF, 0x1F, 255, 0x1F, 255, 0x1F, 255, 0x1F, 255, 0xFF});
       }},
      {"stream ends before the chain", 1017,
       [&](ImageBuilder& b) {
         int first = b.addRecord("FORM1 ", {0xFF, 0xFF});
         put16(b.block(first) + 7, uint16_t(b.addBlock()));
       }},
      {"chain ends before the stream", 1020,
       [&](ImageBuilder& b) { b.addRecord("FORM1 ", Bytes(245, 0)); }},
      {"link with the top bit", 1020,
       [&](ImageBuilder& b) { put16(b.block(b.addRecord("FORM1 ", twoBlockStream)) + 7, 0x8003); }},
      {"link to the header", 1020,
       [&](ImageBuilder& b) { put16(b.block(b.addRecord("FORM1 ", twoBlockStream)) + 7, 1); }},
      {"link beyond the file", 1211,
       [&](ImageBuilder& b) { put16(b.block(b.addRecord("FORM1 ", twoBlockStream)) + 7, 40); }},
      {"second block sequence", 1023,
       [&](ImageBuilder& b) { b.block(b.addRecord("FORM1 ", twoBlockStream) + 1)[6] = '2'; }},
      {"chain loops back", 1023,
       [&](ImageBuilder& b) {
         int first = b.addRecord("FORM1 ", twoBlockStream);
         // The link leads back to a block with sequence '0' where '2' is due, which is how a loop
         // is caught instead of being followed without end.
         put16(b.block(first + 1) + 7, uint16_t(first));
         b.block(first + 1)[9 + 106] = 0;  // the stream goes on past the second block
       }},
      {"second block key", 1024,
       [&](ImageBuilder& b) { b.block(b.addRecord("FORM1 ", twoBlockStream) + 1)[5] = 'Z'; }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ImageBuilder builder;
    c.build(builder);
    writeBytes(dir.file("D.T92"), builder.image());
    BlockFile file{dir.path()};
    ASSERT_EQ(file.openReturnFile("D", nullptr), OpenStatus::kOpened) << c.what;
    FormRecord r(130, 769, true);
    EXPECT_EQ(fatalNumber([&] { GetRec(file, r, "FORM1"); }), c.error) << c.what;
  }
}

// Nextp holds 29 blocks and its terminating 0: a chain of 29 reads, one of 30 is refused.
TEST(RecordDamageTest, ChainLengthLimit) {
  for (int blocks : {29, 30}) {
    // Slot 1 = 1 repeated: a long but valid numeric section, ending exactly in the last block.
    Bytes stream;
    while (stream.size() + 2 <= size_t(blocks - 1) * 245) stream = stream + Bytes{1, 1, 0, 0, 0};
    stream = stream + Bytes{0xFF, 0xFF};
    TempDir dir;
    ImageBuilder builder;
    builder.addRecord("LONG  ", stream);
    ASSERT_EQ(builder.blocks(), 1 + blocks);
    writeBytes(dir.file("L.T92"), builder.image());
    BlockFile file{dir.path()};
    file.openReturnFile("L", nullptr);
    FormRecord r(130, 769, true);
    EXPECT_EQ(fatalNumber([&] { GetRec(file, r, "LONG"); }), blocks == 29 ? -1 : 1023);
    if (blocks == 29) {
      EXPECT_EQ(r.slots[1], 1);
      EXPECT_EQ(r.nextp[28], 30);
      EXPECT_EQ(r.nextp[29], 0);
      setStrings(r, "x");
      PutRec(file, r, true);  // the rewrite fits a single new block and frees all 29
      // The built image has blocks 1 to 30 and none free, so the file has to grow and the new
      // chain starts at 31.
      EXPECT_EQ(r.nextp[0], 31);
      EXPECT_EQ(r.nextp[1], 0);
      EXPECT_EQ(file.freeHead(), 2);
    }
  }
}

}  // namespace
}  // namespace corv
