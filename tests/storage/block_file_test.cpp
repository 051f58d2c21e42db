#include "storage/block_file.h"

#include <gtest/gtest.h>

#include "model/form_record.h"
#include "storage/crc16.h"
#include "storage/file_error.h"
#include "storage/records.h"
#include "tests/storage/storage_test_util.h"

namespace corv {
namespace {

using testing::blockAt;
using testing::fatalNumber;
using testing::readBytes;
using testing::sealBlock;
using testing::TempDir;
using testing::writeBytes;

const CreateAsker kYes = [](const std::string&) { return true; };

TEST(Crc16Test, CheckValueAndTable) {
  const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(crc16Arc(digits, sizeof digits), 0xBB3D);
  // With a zero start value, one byte b gives the table entry b.
  const uint8_t one = 1, two = 2, three = 3;
  EXPECT_EQ(crc16Arc(&one, 1), 0xC0C1);
  EXPECT_EQ(crc16Arc(&two, 1), 0xC181);
  EXPECT_EQ(crc16Arc(&three, 1), 0x0140);
  // Lengths that are and are not multiples of eight, against a bit-by-bit computation.
  uint8_t payload[254];
  for (int i = 0; i < 254; ++i) payload[i] = uint8_t(i * 37 + 11);
  EXPECT_EQ(crc16Arc(payload, sizeof payload), 0xDBC9);
  std::string thrice = "123456789123456789123456789";
  EXPECT_EQ(crc16Arc(reinterpret_cast<const uint8_t*>(thrice.data()), thrice.size()), 0x98E4);
}

TEST(ReturnPathTest, TrimsAndAppendsExtension) {
  struct Case {
    const char* name;
    const char* path;
    bool appended;
  } cases[] = {
      {"SMITH", "SMITH.T92", true},      {"SMITH  \t\n", "SMITH.T92", true},
      {"TMISC.DAT", "TMISC.DAT", false}, {"a.b ", "a.b", false},
      {"jones", "jones.T92", true},
  };
  for (const Case& c : cases) {
    bool appended = !c.appended;
    EXPECT_EQ(returnPath(c.name, &appended), c.path) << c.name;
    EXPECT_EQ(appended, c.appended) << c.name;
  }
}

class BlockFileTest : public ::testing::Test {
 protected:
  std::vector<uint8_t> image() { return readBytes(dir.file("TEST.T92")); }
  void reopen() { ASSERT_EQ(file.openReturnFile("TEST", kYes), OpenStatus::kOpened); }

  TempDir dir;
  BlockFile file{dir.path()};
  void SetUp() override { ASSERT_EQ(file.openReturnFile("TEST", kYes), OpenStatus::kCreated); }
};

TEST_F(BlockFileTest, NewFileIsOneEmptyHeaderBlock) {
  std::vector<uint8_t> bytes = image();
  ASSERT_EQ(bytes.size(), 256u);
  EXPECT_EQ(get16(&bytes[0]), 0);  // indexNext
  EXPECT_EQ(get16(&bytes[2]), 0);  // keyCount
  EXPECT_EQ(get16(&bytes[4]), 0);  // freeHead
  EXPECT_EQ(get16(&bytes[6]), 2);  // nextBlock
  EXPECT_EQ(get16(&bytes[254]), crc16Arc(bytes.data(), 254));
  EXPECT_EQ(file.commits(), 1);
  reopen();
  EXPECT_EQ(file.nextBlock(), 2);
}

TEST_F(BlockFileTest, AllocationExtendsThenReusesFreedBlocksLastInFirstOut) {
  EXPECT_EQ(file.recAllocate(), 2);
  EXPECT_EQ(file.recAllocate(), 3);
  EXPECT_EQ(file.recAllocate(), 4);
  EXPECT_EQ(image().size(), 1024u);
  EXPECT_EQ(file.nextBlock(), 5);
  EXPECT_EQ(file.commits(), 4);  // creation and three extensions

  Block b;
  for (BlockNumber n : {2, 3, 4}) {
    b.fill(uint8_t(0x40 + n));
    file.recPut(n, b);
  }
  std::vector<uint8_t> before = image();
  file.recFree(3);
  file.recFree(2);
  // Only the link changes in a freed block; the rest, its stale CRC included, stays.
  std::vector<uint8_t> bytes = image();
  EXPECT_EQ(get16(blockAt(bytes, 2)), 3);
  EXPECT_EQ(get16(blockAt(bytes, 3)), 0);
  for (int n : {2, 3}) {
    EXPECT_TRUE(std::equal(blockAt(bytes, n) + 2, blockAt(bytes, n) + 256, blockAt(before, n) + 2));
  }
  EXPECT_EQ(get16(&bytes[4]), 2);  // freeHead on disk follows the header copy

  EXPECT_EQ(file.recAllocate(), 2);
  EXPECT_EQ(file.recAllocate(), 3);
  EXPECT_EQ(file.freeHead(), 0);
  EXPECT_EQ(image().size(), 1024u);
  EXPECT_EQ(file.commits(), 4);  // reuse does not grow the file
}

TEST_F(BlockFileTest, PutAtTheEndExtendsTheFile) {
  Block b{};
  file.recPut(2, b);
  EXPECT_EQ(file.nextBlock(), 3);
  EXPECT_EQ(image().size(), 512u);
  EXPECT_EQ(file.commits(), 2);
  file.recPut(2, b);  // in place: no commit
  EXPECT_EQ(file.commits(), 2);
}

TEST_F(BlockFileTest, AnyChangedByteIsACrcError) {
  Block b;
  b.fill(0x5A);
  BlockNumber n = file.recAllocate();
  file.recPut(n, b);
  for (size_t offset : {size_t(0), size_t(100), size_t(253), size_t(254), size_t(255)}) {
    std::vector<uint8_t> bytes = image();
    blockAt(bytes, n)[offset] ^= 0x01;
    file.closeReturnFile();
    writeBytes(dir.file("TEST.T92"), bytes);
    reopen();
    try {
      file.recGet(n, b);
      FAIL() << "no error for offset " << offset;
    } catch (const FatalError& e) {
      EXPECT_EQ(e.number(), 1212);
      EXPECT_STREQ(e.what(), "File I/O error 1212: CRC error in record 2 in recGet()");
      ASSERT_EQ(e.explanation().size(), 5u);
      EXPECT_EQ(e.explanation()[0], kFileErrorExplanation[0]);
      EXPECT_EQ(e.explanation()[4],
                "that any new returns be entered on a fresh installation of the program.");
    }
    blockAt(bytes, n)[offset] ^= 0x01;
    writeBytes(dir.file("TEST.T92"), bytes);
  }
}

TEST_F(BlockFileTest, MissingOrPartialBlocksAreReadErrors) {
  Block b{};
  BlockNumber n = file.recAllocate();
  file.recPut(n, b);
  EXPECT_EQ(fatalNumber([&] { file.recGet(3, b); }), 1211);  // beyond the end
  EXPECT_EQ(fatalNumber([&] { file.recGet(0, b); }), 1211);  // before the start
  std::vector<uint8_t> bytes = image();
  file.closeReturnFile();
  // A file cut inside its last block holds fewer blocks than its header claims.
  bytes.resize(bytes.size() - 1);
  writeBytes(dir.file("TEST.T92"), bytes);
  EXPECT_EQ(fatalNumber([&] { reopen(); }), 1211);
  EXPECT_FALSE(file.isOpen());
}

TEST(BlockFileOpenTest, CreateQuestionAndNames) {
  TempDir dir;
  BlockFile file{dir.path()};
  std::string asked;
  auto no = [&](const std::string& path) {
    asked = path;
    return false;
  };
  EXPECT_EQ(file.openReturnFile("NEWONE ", no), OpenStatus::kDeclined);
  EXPECT_EQ(asked, dir.file("NEWONE.T92"));
  EXPECT_FALSE(file.isOpen());
  EXPECT_FALSE(std::filesystem::exists(dir.file("NEWONE.T92")));

  // A name with its own extension is created without asking.
  EXPECT_EQ(file.openReturnFile("TMISC.DAT", nullptr), OpenStatus::kCreated);
  EXPECT_EQ(readBytes(dir.file("TMISC.DAT")).size(), 256u);

  // An existing return whose extension is in lower case is found under its plain name.
  std::filesystem::copy_file(dir.file("TMISC.DAT"), dir.file("lower.t92"));
  EXPECT_EQ(file.openReturnFile("lower", no), OpenStatus::kOpened);
  EXPECT_EQ(file.path(), dir.file("lower.t92"));

  BlockFile nowhere{dir.file("no-such-dir")};
  EXPECT_EQ(nowhere.openReturnFile("X", kYes), OpenStatus::kCantCreate);
  EXPECT_FALSE(nowhere.isOpen());
}

TEST(BlockFileOpenTest, AnEmptyOrShortFileCannotBeOpened) {
  TempDir dir;
  for (size_t size : {size_t(0), size_t(255)}) {
    writeBytes(dir.file("SHORT.T92"), std::vector<uint8_t>(size, 0));
    BlockFile file{dir.path()};
    EXPECT_EQ(fatalNumber([&] { file.openReturnFile("SHORT", kYes); }), 1211) << size;
    EXPECT_FALSE(file.isOpen());
  }
}

TEST(BlockFileOpenTest, TwoFilesInTwoDirectoriesAreIndependent) {
  TempDir a, b;
  BlockFile fa{a.path()}, fb{b.path()};
  ASSERT_EQ(fa.openReturnFile("SAME", kYes), OpenStatus::kCreated);
  ASSERT_EQ(fb.openReturnFile("SAME", kYes), OpenStatus::kCreated);
  FormRecord r(130, 769, true);
  GetRec(fa, r, "AAAAA");
  r.slots[1] = 1;
  PutRec(fa, r, true);
  EXPECT_TRUE(GetRec(fa, r, "AAAAA"));
  EXPECT_FALSE(GetRec(fb, r, "AAAAA"));
  EXPECT_EQ(readBytes(b.file("SAME.T92")).size(), 256u);
}

// A header whose nextBlock lies inside the file would hand out blocks that hold data and
// then cut the file short; opening raises it to cover the file.
TEST(BlockFileOpenTest, NextBlockBelowTheFileSizeIsRaised) {
  TempDir dir;
  {
    BlockFile file{dir.path()};
    file.openReturnFile("R", kYes);
    Block b{};
    for (int i = 0; i < 3; ++i) file.recPut(file.recAllocate(), b);
  }
  std::vector<uint8_t> bytes = readBytes(dir.file("R.T92"));
  put16(&bytes[6], 2);
  sealBlock(bytes.data());
  writeBytes(dir.file("R.T92"), bytes);

  BlockFile file{dir.path()};
  ASSERT_EQ(file.openReturnFile("R", kYes), OpenStatus::kOpened);
  EXPECT_EQ(file.nextBlock(), 5);
  EXPECT_EQ(file.recAllocate(), 5);
  EXPECT_EQ(readBytes(dir.file("R.T92")).size(), 5 * 256u);
}

}  // namespace
}  // namespace corv
