/*
 * Checks two side files, TPREP.DAT with 20 preparer entries of 192 bytes and TOPTN.DAT with one
 * scrambled block of 271 bytes, and the way they are replaced on disk. A preparer goes through one
 * buffer: GetPrp loads it and sets current, the test changes entry, and PutPrp writes it to the
 * place current names. Options go from the struct to a block, through the scrambling and into the
 * file, and loading reverses that. The later tests make writes fail and check that the old files
 * are still there.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>

#include "storage/options_file.h"
#include "storage/preparer_file.h"
#include "storage/side_files.h"
#include "tests/storage/image_builder.h"

namespace corv {
namespace {

using testing::fatalNumber;
using testing::operator+;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;
using Bytes = std::vector<uint8_t>;

class PreparerFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 20 * 192 zero bytes; an entry whose number is 0 counts as empty.
    writeBytes(dir.file("TPREP.DAT"), Bytes(3840, 0));
    prp.openPreparerFile();
  }
  TempDir dir;
  PreparerFile prp{dir.path()};
};

// True means that the buffer matches the request, and for a number outside 1 to 20 an empty buffer
// does. The values put into entry first show that nothing of an earlier preparer remains.
TEST_F(PreparerFileTest, NumbersOutsideTheRangeMeanNoPreparer) {
  for (int n : {0, 21, -1}) {
    prp.entry.slots[0] = 9;
    prp.entry.at(3) = 'Z';
    EXPECT_TRUE(prp.GetPrp(n)) << n;
    EXPECT_EQ(prp.current, 0);
    EXPECT_EQ(prp.entry.slots[0], 0);
    EXPECT_EQ(prp.entry.at(3), ' ');
  }
}

TEST_F(PreparerFileTest, EntriesAreWrittenAndFoundByNumber) {
  // False says that the stored number is not 5, yet current is set, so the entry can be filled in
  // and written to its place. Zero bytes on disk come back as blanks.
  EXPECT_FALSE(prp.GetPrp(5));  // an empty entry
  EXPECT_EQ(prp.current, 5);
  EXPECT_EQ(prp.entry.text(1, 175), std::string(175, ' '));
  prp.entry.slots[preparer::kNumberSlot] = 5;
  prp.entry.at(preparer::kSelfEmployed) = 'Y';
  prp.entry.setText(preparer::kFirmName, "ACME TAX", preparer::kFirmNameWidth);
  prp.entry.setText(preparer::kSsn, "123-45-6789", preparer::kSsnWidth);
  prp.PutPrp();

  Bytes bytes = readBytes(dir.file("TPREP.DAT"));
  ASSERT_EQ(bytes.size(), 3840u);
  // Entry n starts at (n - 1) * 192. Its first 16 bytes hold the slots, and text position p lies
  // at offset 15 + p, which leaves offset 191 for the terminating zero.
  const uint8_t* e = &bytes[4 * 192];
  EXPECT_EQ(get32(e), 5u);
  EXPECT_EQ(e[16], 'Y');
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(e) + 18, 8), "ACME TAX");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(e) + 155, 11), "123-45-6789");
  EXPECT_EQ(e[191], 0);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4 * 192), Bytes(4 * 192, 0));

  EXPECT_TRUE(prp.GetPrp(5));
  EXPECT_EQ(prp.entry.text(preparer::kFirmName, 8), "ACME TAX");
  // An entry stored under another number is found but does not match.
  EXPECT_FALSE(prp.GetPrp(6));
  // Entry 5 is copied whole into the place of entry 6, where its own number no longer fits.
  std::copy(e, e + 192, &bytes[5 * 192]);
  writeBytes(dir.file("TPREP.DAT"), bytes);
  EXPECT_FALSE(prp.GetPrp(6));
  EXPECT_EQ(prp.current, 6);

  // Erasing writes an entry whose number is 0.
  prp.GetPrp(5);
  // ClearPrp empties the entry but leaves current at 5, so PutPrp writes the empty entry over that
  // preparer.
  prp.ClearPrp();
  prp.PutPrp();
  EXPECT_FALSE(prp.GetPrp(5));
}

TEST_F(PreparerFileTest, FileErrors) {
  // Four whole entries and 100 bytes of a fifth: number 4 still reads, number 5 comes up short.
  writeBytes(dir.file("TPREP.DAT"), Bytes(4 * 192 + 100, 0));
  EXPECT_EQ(fatalNumber([&] { prp.GetPrp(4); }), -1);
  EXPECT_EQ(fatalNumber([&] { prp.GetPrp(5); }), 1061);
  prp.current = 0;
  EXPECT_EQ(fatalNumber([&] { prp.PutPrp(); }), 1062);
  PreparerFile missing{dir.file("nowhere")};
  try {
    missing.openPreparerFile();
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.number(), 1000);
    EXPECT_STREQ(e.what(), "File I/O error 1000: Can't open Preparer File: \"TPREP.DAT\"");
  }
}

TEST(OptionsTest, ScrambleFollowsTheKeyAndTheCarry) {
  // Byte 0: c = 0, K[0] ^ K[1]; byte 1: c = plain byte 0, K[0] ^ K[2].
  uint8_t block[3] = {0x10, 0x20, 0x30};
  const std::string_view key = "ABCDEFGHIJKLMNOPQRS";
  scrambleOptions(block, 3, ScrambleDirection::kScramble, key);
  EXPECT_EQ(block[0], 0x10 ^ 'A' ^ 'B');
  EXPECT_EQ(block[1], 0x10 ^ 'A' ^ 'C' ^ 0x20);
  EXPECT_EQ(block[2], 0x20 ^ 'A' ^ 'D' ^ 0x30);
  // Byte 17 uses K[1] twice, byte 18 K[1] and K[2].
  OptionsBlock zeros{};
  OptionsBlock scrambled = zeros;
  // Zero input removes the carry and leaves the key pattern alone: byte i is K[i / 17] ^ K[i % 17
  // + 1]. For i = 18 that is K[1] ^ K[2].
  scrambleOptions(scrambled.data(), scrambled.size(), ScrambleDirection::kScramble, key);
  EXPECT_EQ(scrambled[17], 0);
  EXPECT_EQ(scrambled[18], 'B' ^ 'C');
  EXPECT_EQ(scrambled[270], 'P' ^ 'Q');  // 270 = 15 * 17 + 15

  OptionsBlock back = scrambled;
  // Each recovered byte is the carry for the next one, so unscrambling has to run from the front.
  scrambleOptions(back.data(), back.size(), ScrambleDirection::kUnscramble, key);
  EXPECT_EQ(back, zeros);
  OptionsBlock other = zeros;
  scrambleOptions(other.data(), other.size(), ScrambleDirection::kScramble);
  EXPECT_NE(other, scrambled);
}

TEST(OptionsTest, BlockLayoutRoundTrips) {
  OptionsBlock block;
  // The step of 7 gives nearby bytes different values, so a field read a few bytes off fails the
  // comparison.
  for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 7 + 3);
  Options o = Options::fromBlock(block);
  EXPECT_EQ(o.toBlock(), block);
  // Offsets 4 and 5, low byte first: 31 + 38 * 256 = 9759.
  EXPECT_EQ(o.graphicMode, 4 * 7 + 3 + ((5 * 7 + 3) << 8));
  EXPECT_EQ(uint8_t(o.printerPort), uint8_t(15 * 7 + 3));
  EXPECT_EQ(o.colourAttributes[0], uint8_t(16 * 7 + 3));
  EXPECT_EQ(uint8_t(o.printerName[0]), uint8_t(140 * 7 + 3));
  PrinterBlock printer = o.printerBlock();
  EXPECT_EQ(printer[0], block[62]);
  static_assert(std::tuple_size_v<PrinterBlock> == 209);  // offsets 62-270
  EXPECT_EQ(printer[208], block[270]);
}

TEST(OptionsTest, AttributeSetFollowsTheFlagAndTheDisplayType) {
  Options o = defaultOptions();
  // Both default sets start with 0x07, so the colour set is changed to tell them apart. Display
  // type '2' selects the monochrome set even when the flag is false.
  o.colourAttributes[0] = 0x1F;
  EXPECT_EQ(o.attributeSet(false)[0], 0x1F);
  EXPECT_EQ(o.attributeSet(true)[0], 0x07);
  o.displayType = '2';
  EXPECT_EQ(o.attributeSet(false)[0], 0x07);
}

TEST(OptionsTest, PaperHandling) {
  Options o;
  for (PaperHandling p : {PaperHandling::kPauseForEachForm, PaperHandling::kFormFeedBefore,
                          PaperHandling::kFormFeedAfter}) {
    o.setPaperHandling(p);
    EXPECT_EQ(o.paperHandling(), p);
  }
  // The choice is spread over separate flags. Setting one has to clear the others, or
  // paperHandling could not tell which applies.
  o.setPaperHandling(PaperHandling::kFormFeedBefore);
  EXPECT_EQ(o.formFeedBeforeEachForm, 1);
  EXPECT_EQ(o.pauseForEachForm, 0);
}

TEST(OptionsTest, DefaultSideFiles) {
  TempDir dir;
  SideFilesResult result = writeDefaultSideFiles(dir.path());
  EXPECT_TRUE(result.error.empty()) << result.error;
  EXPECT_TRUE(result.wroteOptions);
  EXPECT_TRUE(result.wrotePreparers);
  EXPECT_EQ(readBytes(dir.file("TPREP.DAT")), Bytes(3840, 0));
  Bytes scrambled = readBytes(dir.file("TOPTN.DAT"));
  ASSERT_EQ(scrambled.size(), 271u);
  EXPECT_NE(std::string(scrambled.begin() + 132, scrambled.begin() + 140), "1040-1.0");

  Options o = loadOptions(dir.path());
  EXPECT_EQ(o, defaultOptions());
  EXPECT_EQ(std::string(o.formatMark.data(), 8), "1040-1.0");
  EXPECT_EQ(std::string(o.printerName.data(), 40),
            std::string("IBM ProPrinter") + std::string(26, ' '));
  EXPECT_EQ(std::string(o.underlineOn.data(), 4), "^[-1");
  EXPECT_EQ(std::string(o.boldOff.data(), 15), "^[F" + std::string(12, ' '));
  EXPECT_EQ(o.graphicMode, 2);
  EXPECT_EQ(o.colourAttributes[0], 0x07);
  EXPECT_EQ(o.monochromeAttributes[6], 0x70);

  // Existing files are never overwritten.
  writeBytes(dir.file("TPREP.DAT"), Bytes(10, 1));
  result = writeDefaultSideFiles(dir.path());
  EXPECT_TRUE(result.error.empty());
  EXPECT_FALSE(result.wroteOptions);
  EXPECT_FALSE(result.wrotePreparers);
  EXPECT_EQ(readBytes(dir.file("TPREP.DAT")), Bytes(10, 1));
}

TEST(OptionsTest, SaveAndLoad) {
  TempDir dir;
  Options o = defaultOptions();
  o.displayType = '2';
  o.monochromeAttributes[3] = 0x1E;
  o.reserved180[90] = 0xAB;
  saveOptions(o, dir.path());
  EXPECT_EQ(readBytes(dir.file("TOPTN.DAT")).size(), 271u);
  EXPECT_EQ(loadOptions(dir.path()), o);
  EXPECT_EQ(fatalNumber([&] { saveOptions(o, dir.file("nowhere")); }), 1102);
}

TEST(OptionsTest, InvalidFilesAreFormatErrors) {
  TempDir dir;
  EXPECT_EQ(fatalNumber([&] { loadOptions(dir.path()); }), 1100);
  saveOptions(defaultOptions(), dir.path());
  const Bytes good = readBytes(dir.file("TOPTN.DAT"));
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"270 bytes", Bytes(good.begin(), good.end() - 1)},
      {"272 bytes", good + Bytes{0}},
      {"empty", {}},
      {"unscrambled", Bytes(271, 0)},
      {"mark changed", good},
  };
  // Index 4 is the "mark changed" case, so the order of the table matters. Because each
  // unscrambled byte carries into the next, a flipped bit alters its own byte and those after it:
  // at offset 135 that reaches the mark in 132 to 139, at 200 it no longer does.
  cases[4].bytes[135] ^= 0x01;
  for (const Case& c : cases) {
    writeBytes(dir.file("TOPTN.DAT"), c.bytes);
    try {
      loadOptions(dir.path());
      ADD_FAILURE() << c.what;
    } catch (const FatalError& e) {
      EXPECT_EQ(e.number(), 1101) << c.what;
      EXPECT_EQ(std::string(e.what()).rfind(
                    "File I/O error 1101: INVALID FILE FORMAT \"TOPTN.DAT\", 0, ", 0),
                0u)
          << e.what();
    }
  }
  // A change after the mark passes the check: only size and mark are verified.
  Bytes late = good;
  late[200] ^= 0x40;
  writeBytes(dir.file("TOPTN.DAT"), late);
  EXPECT_EQ(fatalNumber([&] { loadOptions(dir.path()); }), -1);
}

// Makes every write beyond limit bytes into any file fail (EFBIG), as a full disk would,
// while it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    // Just the soft limit is lowered, because a process may raise it again up to the hard limit
    // without privilege. SIGXFSZ is ignored since its default action ends the process; once
    // ignored, the write returns an error instead. Both settings hold for the whole process, so an
    // object should live only around the calls meant to fail.
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lower = saved_;
    lower.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    // The limit is restored while the signal is still ignored, so the low limit and the default
    // action are never in force together.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  // Directory order is unspecified, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  return names;
}

mode_t modeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(AtomicWriteTest, ReplacesWholeKeepingModeAndLinks) {
  TempDir dir;
  writeBytes(dir.file("TOPTN.DAT"), Bytes(500, 7));
  chmod(dir.file("TOPTN.DAT").c_str(), 0640);
  // An empty result means success. Three bytes over 500 also show that no tail of the old content
  // remains.
  EXPECT_EQ(writeFileAtomically(dir.file("TOPTN.DAT"), Bytes(3, 1)), "");
  EXPECT_EQ(readBytes(dir.file("TOPTN.DAT")), Bytes(3, 1));
  EXPECT_EQ(modeOf(dir.file("TOPTN.DAT")), 0640u);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"TOPTN.DAT"});

  // Through a symbolic link the file it names is replaced and the link stays a link.
  std::filesystem::create_directory(dir.file("real"));
  writeBytes(dir.file("real/TPREP.DAT"), Bytes(10, 0));
  // The target is relative to the directory of the link, so it has to be resolved there and not
  // against the working directory.
  std::filesystem::create_symlink("real/TPREP.DAT", dir.file("TPREP.DAT"));
  EXPECT_EQ(writeFileAtomically(dir.file("TPREP.DAT"), Bytes(4, 9)), "");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("TPREP.DAT")));
  EXPECT_EQ(readBytes(dir.file("real/TPREP.DAT")), Bytes(4, 9));
  EXPECT_EQ(namesIn(dir.file("real")), std::vector<std::string>{"TPREP.DAT"});
}

TEST(AtomicWriteTest, FailedWritesLeaveTheOldFiles) {
  TempDir dir;
  Options mine = defaultOptions();
  mine.printerPort = '3';
  saveOptions(mine, dir.path());
  const Bytes options = readBytes(dir.file("TOPTN.DAT"));
  Bytes preparers(3840, 0);
  // Gives entry 5 its own number, so that GetPrp(5) can show at the end that writing entry 6 kept
  // its neighbour.
  preparers[4 * 192] = 5;
  writeBytes(dir.file("TPREP.DAT"), preparers);
  PreparerFile prp{dir.path()};
  prp.openPreparerFile();
  prp.GetPrp(6);
  prp.entry.slots[preparer::kNumberSlot] = 6;
  {
    // Both files are longer than 100 bytes, so neither can be written whole.
    FileSizeLimit full(100);
    EXPECT_EQ(fatalNumber([&] { saveOptions(defaultOptions(), dir.path()); }), 1102);
    EXPECT_EQ(fatalNumber([&] { prp.PutPrp(); }), 1063);
    EXPECT_NE(writeFileAtomically(dir.file("TOPTN.DAT"), Bytes(271, 0)), "");
  }
  EXPECT_EQ(readBytes(dir.file("TOPTN.DAT")), options);
  EXPECT_EQ(loadOptions(dir.path()), mine);
  EXPECT_EQ(readBytes(dir.file("TPREP.DAT")), preparers);
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"TOPTN.DAT", "TPREP.DAT"}));

  // The same entry written once the disk has room is read back by the open file.
  prp.PutPrp();
  EXPECT_TRUE(prp.GetPrp(6));
  EXPECT_TRUE(prp.GetPrp(5));
  EXPECT_EQ(readBytes(dir.file("TPREP.DAT"))[5 * 192], 6);
}

TEST(ReplaceDefaultSideFileTest, KeepsTheDamagedFileBeside) {
  TempDir dir;
  const Bytes damaged(271, 0x55);
  writeBytes(dir.file("TOPTN.DAT"), damaged);
  EXPECT_EQ(fatalNumber([&] { loadOptions(dir.path()); }), 1101);
  EXPECT_EQ(replaceDefaultSideFile(dir.path(), "TOPTN.DAT"), "");
  EXPECT_EQ(loadOptions(dir.path()), defaultOptions());
  EXPECT_EQ(readBytes(dir.file("TOPTN.DAT.damaged")), damaged);

  // A second replacement keeps both earlier files; the name's letter case does not matter.
  writeBytes(dir.file("TOPTN.DAT"), Bytes(3, 1));
  EXPECT_EQ(replaceDefaultSideFile(dir.path(), "toptn.dat"), "");
  EXPECT_EQ(readBytes(dir.file("TOPTN.DAT.damaged")), damaged);
  EXPECT_EQ(readBytes(dir.file("TOPTN.DAT.damaged.2")), Bytes(3, 1));
  EXPECT_EQ(loadOptions(dir.path()), defaultOptions());

  // A missing file is simply written; a preparer file becomes 20 empty entries.
  EXPECT_EQ(replaceDefaultSideFile(dir.path(), "TPREP.DAT"), "");
  EXPECT_EQ(readBytes(dir.file("TPREP.DAT")), Bytes(3840, 0));
  EXPECT_FALSE(std::filesystem::exists(dir.file("TPREP.DAT.damaged")));

  // A name other than the two side files, or one with a path in it, is refused; the listing below
  // shows that nothing was created for it.
  EXPECT_NE(replaceDefaultSideFile(dir.path(), "TMISC.DAT"), "");
  EXPECT_NE(replaceDefaultSideFile(dir.path(), "../TOPTN.DAT"), "");
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"TOPTN.DAT", "TOPTN.DAT.damaged",
                                                           "TOPTN.DAT.damaged.2", "TPREP.DAT"}));
}

TEST(ReplaceDefaultSideFileTest, FailureLeavesTheFileAsItWas) {
  TempDir dir;
  writeBytes(dir.file("TPREP.DAT"), Bytes(50, 3));
  {
    // The 3840 default bytes do not fit under a limit of 20. The failed replacement must not leave
    // a .damaged copy behind either.
    FileSizeLimit full(20);
    EXPECT_NE(replaceDefaultSideFile(dir.path(), "TPREP.DAT"), "");
  }
  EXPECT_EQ(readBytes(dir.file("TPREP.DAT")), Bytes(50, 3));
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"TPREP.DAT"});
}

}  // namespace
}  // namespace corv
