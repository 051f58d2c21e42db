// check and repair: leaked blocks are found and reclaimed; a damaged return is salvaged
// record by record into a new file with the original kept beside it.
#include "storage/return_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/batch.h"
#include "storage/records.h"
#include "tests/storage/storage_test_util.h"

namespace corv {
namespace {

using testing::blockAt;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

const CreateAsker kYes = [](const std::string&) { return true; };

void put(BlockFile& file, const std::string& key, int value, int slots) {
  FormRecord r(130, 769, true);
  GetRec(file, r, key);
  for (int j = 1; j <= slots; ++j) r.slots[j] = value;
  PutRec(file, r, true);
}

int slotOne(BlockFile& file, const std::string& key) {
  FormRecord r(130, 769, true);
  return GetRec(file, r, key) ? r.slots[1] : -1;
}

struct Outcome {
  int status;
  std::string out;
};

Outcome run(int (*command)(const std::string&, std::ostream&, std::ostream&, const std::string&),
            const TempDir& dir) {
  std::ostringstream out, err;
  int status = command("R", out, err, dir.path());
  return {status, out.str() + err.str()};
}

class ReturnCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BlockFile file{dir.path()};
    ASSERT_EQ(file.openReturnFile("R", kYes), OpenStatus::kCreated);
    put(file, "AAAA A", 1, 3);
    put(file, "BBBB  ", 2, 80);  // two blocks
    put(file, "CCCC  ", 3, 3);
  }
  TempDir dir;
};

TEST_F(ReturnCheckTest, SoundFileChecksClean) {
  Outcome r = run(batchCheck, dir);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("sound, 3 records"), std::string::npos) << r.out;
  EXPECT_EQ(run(batchRepair, dir).status, 0);
}

TEST_F(ReturnCheckTest, LeakedBlocksAreReportedThenReclaimed) {
  {
    // An interrupted extension: whole blocks beyond what the header claims.
    std::vector<uint8_t> bytes = readBytes(dir.file("R.T92"));
    bytes.resize(bytes.size() + 3 * 256, 0);
    writeBytes(dir.file("R.T92"), bytes);
  }
  Outcome checked = run(batchCheck, dir);
  EXPECT_EQ(checked.status, 1);
  EXPECT_NE(checked.out.find("3 leaked blocks"), std::string::npos) << checked.out;
  Outcome repaired = run(batchRepair, dir);
  EXPECT_EQ(repaired.status, 0) << repaired.out;
  EXPECT_EQ(run(batchCheck, dir).status, 0);
  BlockFile file{dir.path()};
  ASSERT_EQ(file.openReturnFile("R", nullptr), OpenStatus::kOpened);
  EXPECT_EQ(slotOne(file, "BBBB  "), 2);
}

TEST_F(ReturnCheckTest, DamagedReturnIsSalvagedBesideTheOriginal) {
  struct Case {
    const char* what;
    int block;         // the block whose byte is changed
    const char* note;  // what repair reports it could not read
    bool lost;         // whether BBBB is lost
  } cases[] = {
      // Without the index every record is still found by its chain.
      {"the header", 1, "index block 1 could not be read", false},
      {"a record's block", 0, "\"BBBB  \" could not be read", true},
  };
  for (const Case& c : cases) {
    TempDir here;
    std::filesystem::copy_file(dir.file("R.T92"), here.file("R.T92"));
    std::vector<uint8_t> bytes = readBytes(here.file("R.T92"));
    int block = c.block;
    if (block == 0) {
      BlockFile file{here.path()};
      file.openReturnFile("R", nullptr);
      FormRecord r(130, 769, true);
      GetRec(file, r, "BBBB");
      block = r.nextp[1];
    }
    blockAt(bytes, block)[20] ^= 0x40;
    writeBytes(here.file("R.T92"), bytes);
    EXPECT_EQ(run(batchCheck, here).status, 1) << c.what;

    Outcome repaired = run(batchRepair, here);
    EXPECT_EQ(repaired.status, 1) << c.what << repaired.out;
    EXPECT_NE(repaired.out.find(c.note), std::string::npos) << repaired.out;
    EXPECT_EQ(readBytes(here.file("R.T92.damaged")), bytes) << c.what;
    EXPECT_EQ(run(batchCheck, here).status, 0) << c.what;
    BlockFile file{here.path()};
    ASSERT_EQ(file.openReturnFile("R", nullptr), OpenStatus::kOpened);
    EXPECT_EQ(slotOne(file, "AAAA A"), 1) << c.what;
    EXPECT_EQ(slotOne(file, "CCCC  "), 3) << c.what;
    EXPECT_EQ(slotOne(file, "BBBB  "), c.lost ? -1 : 2) << c.what;
  }
}

}  // namespace
}  // namespace corv
