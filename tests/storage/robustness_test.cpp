// Deterministic mutations of valid files through the same entry points as the fuzz targets:
// each must end normally or with a numbered storage error, never with a crash, a hang or
// another exception (the sanitizer build also catches reads outside a buffer).
#include <gtest/gtest.h>

#include <random>

#include "storage/side_files.h"
#include "tests/fuzz/storage_exercise.h"
#include "tests/storage/storage_test_util.h"

namespace corv {
namespace {

using testing::readBytes;
using testing::sealBlock;
using testing::TempDir;
using Bytes = std::vector<uint8_t>;

// A return of 70 records: a few of several blocks, an index of three blocks and a free
// list, so that every structure is there to be damaged.
Bytes sampleReturn(const TempDir& dir) {
  BlockFile file{dir.path()};
  file.openReturnFile("SAMPLE", [](const std::string&) { return true; });
  RecordBuffers buffers;
  GetRec(file, buffers.taxpayer, "0010");
  buffers.taxpayer.slots[280] = 12345;
  buffers.taxpayer.setText(31, "SAMPLE TAXPAYER", 45);
  PutRec(file, buffers.taxpayer, true);
  for (int i = 0; i < 70; ++i) {
    char code[8];
    snprintf(code, sizeof code, "F%03d%c", i / 3, i % 3 == 0 ? ' ' : char('A' + i % 3));
    FormRecord& r = buffers.screen;
    GetRec(file, r, code);
    r.slots[i % 130] = i + 1;
    r.setText(2, std::string(size_t(i % 7 == 0 ? 600 : 20), char('a' + i % 26)), 600);
    PutRec(file, r, true);
  }
  for (const char* code : {"F003 ", "F010A", "F020B"}) {
    GetRec(file, buffers.screen, code);
    EraRec(file, buffers.screen);
  }
  file.closeReturnFile();
  return readBytes(dir.file("SAMPLE.T92"));
}

// One mutation of a file image, chosen by the generator.
Bytes mutate(Bytes bytes, std::mt19937& rng) {
  if (bytes.size() < kBlockSize) {
    if (!bytes.empty()) bytes[rng() % bytes.size()] ^= 0x5A;
    return bytes;
  }
  auto blockCount = [&] { return std::max<size_t>(1, bytes.size() / kBlockSize); };
  auto anyBlock = [&] { return size_t(rng() % blockCount()); };
  auto reseal = [&](size_t block) {
    if ((block + 1) * kBlockSize <= bytes.size()) sealBlock(&bytes[block * kBlockSize]);
  };
  switch (rng() % 6) {
    case 0: {  // a changed byte the CRC would catch
      bytes[rng() % bytes.size()] ^= uint8_t(1 + rng() % 255);
      break;
    }
    case 1: {  // changed bytes behind a valid CRC
      size_t block = anyBlock();
      for (int k = int(1 + rng() % 4); k > 0; --k)
        bytes[block * kBlockSize + rng() % 254] = uint8_t(rng());
      reseal(block);
      break;
    }
    case 2: {  // a structural 16-bit field set to a small block number
      static constexpr size_t kFields[] = {0, 2, 4, 6, 7};
      size_t block = anyBlock();
      put16(&bytes[block * kBlockSize + kFields[rng() % 5]], uint16_t(rng() % (blockCount() + 3)));
      reseal(block);
      break;
    }
    case 3:  // cut short
      bytes.resize(rng() % bytes.size());
      break;
    case 4: {  // a block replaced by a copy of another
      size_t from = anyBlock(), to = anyBlock();
      std::copy_n(&bytes[from * kBlockSize], kBlockSize, &bytes[to * kBlockSize]);
      break;
    }
    default: {  // a free-list link pointing into the file
      put16(&bytes[4], uint16_t(rng() % (blockCount() + 2)));
      reseal(0);
      break;
    }
  }
  return bytes;
}

template <typename Exercise>
void runMutations(const Bytes& valid, int rounds, uint32_t seed, Exercise exercise) {
  std::mt19937 rng(seed);
  TempDir work;
  int errors = 0, clean = 0;
  exercise(work.path(), valid.data(), valid.size());  // the valid file is fine
  for (int round = 0; round < rounds; ++round) {
    Bytes bytes = mutate(valid, rng);
    if (rng() % 4 == 0) bytes = mutate(bytes, rng);
    try {
      exercise(work.path(), bytes.data(), bytes.size());
      ++clean;
    } catch (const FatalError& e) {
      ASSERT_TRUE(exercise::isStorageError(e)) << "round " << round << ": " << e.what();
      ++errors;
    }
  }
  // Both outcomes occur, or the mutations are not reaching the engine.
  EXPECT_GT(errors, 0);
  EXPECT_GT(clean, 0);
}

TEST(RobustnessTest, MutatedReturnFiles) {
  TempDir dir;
  runMutations(sampleReturn(dir), 400, 1040, exercise::exerciseReturnFile);
}

TEST(RobustnessTest, MutatedOptionsFiles) {
  TempDir dir;
  writeDefaultSideFiles(dir.path());
  Bytes valid = readBytes(dir.file("TOPTN.DAT"));
  runMutations(valid, 300, 271, [](const std::string& d, const uint8_t* data, size_t size) {
    // Damage past the format mark is not detected: only the size and the mark are checked.
    exercise::exerciseOptions(d, data, size);
  });
}

TEST(RobustnessTest, MutatedPreparerFiles) {
  TempDir dir;
  writeDefaultSideFiles(dir.path());
  Bytes valid = readBytes(dir.file("TPREP.DAT"));
  runMutations(valid, 300, 192, exercise::exercisePreparers);
}

}  // namespace
}  // namespace corv
