#include "core/first_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/program.h"
#include "core/run_program.h"
#include "platform/headless_backend.h"
#include "storage/side_files.h"
#include "tests/harness/temp_dir.h"

namespace corv {
namespace {

using harness::TempDir;
namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// An installation under prefix: bin/ and share/corv92 with the side files and a manual of
// its own, so a copy is told apart from the program's built-in defaults.
struct Installation {
  Installation() {
    fs::create_directories(prefix / "bin");
    fs::create_directories(defaults());
    writeDefaultSideFiles(defaults());
    std::string preparers = readAll(defaults() + "/TPREP.DAT");
    preparers[0] = 1;  // entry 1 in use: the site's own preparer
    writeAll(defaults() + "/TPREP.DAT", preparers);
    writeAll(defaults() + "/CORV92.MAN", "1\nThe site's manual.\n");
  }
  std::string defaults() const { return prefix / "share/corv92"; }
  TempDir prefix;
};

TEST(InstalledDefaultsTest, FoundBesideTheProgramsBinFolderOnlyWhenComplete) {
  Installation inst;
  EXPECT_EQ(installedDefaultsFor(inst.prefix / "bin/corv92"), inst.defaults());
  EXPECT_EQ(installedDefaultsFor(""), "");
  TempDir bare;  // a build tree: no share/corv92
  EXPECT_EQ(installedDefaultsFor(bare / "build/corv92"), "");
  fs::remove(inst.defaults() + "/TPREP.DAT");
  EXPECT_EQ(installedDefaultsFor(inst.prefix / "bin/corv92"), "");
}

struct StartRun {
  int status = 0;
  std::string snaps;
  std::string err;
};

StartRun start(const std::string& directory, const std::string& defaults,
               const std::string& script) {
  StartRun r;
  TempDir out;
  {
    HeadlessBackend backend(parseKeyScript(script), out / "snaps.txt");
    Program p(backend, directory);
    p.installedDefaults = defaults;
    ::testing::internal::CaptureStderr();
    try {
      r.status = runProgram(p, {});
    } catch (const ScriptExhausted&) {
      r.status = 3;
    }
    r.err = ::testing::internal::GetCapturedStderr();
  }
  r.snaps = readAll(out / "snaps.txt");
  return r;
}

TEST(FirstStartTest, YesCopiesTheInstalledDefaultsAndStartsTheProgram) {
  Installation inst;
  TempDir work;
  StartRun r = start(work.path(), inst.defaults(), "SNAP \"y\" SNAP");
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.snaps.find("TOPTN.DAT, TPREP.DAT not found, create them from the defaults?"),
            std::string::npos)
      << r.snaps;
  EXPECT_NE(r.snaps.find("CAUTION:"), std::string::npos) << r.snaps;
  for (const char* name : {"TOPTN.DAT", "TPREP.DAT", "CORV92.MAN"}) {
    EXPECT_EQ(readAll(work / name), readAll(inst.defaults() + "/" + name)) << name;
  }
}

TEST(FirstStartTest, OnlyTheMissingFileIsOfferedAndNothingIsOverwritten) {
  Installation inst;
  TempDir work;
  writeDefaultSideFiles(work.path());
  fs::remove(work / "TPREP.DAT");
  writeAll(work / "CORV92.MAN", "1\nThe user's own notes.\n");
  const std::string options = readAll(work / "TOPTN.DAT");
  StartRun r = start(work.path(), inst.defaults(), "SNAP \"Y\"");
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.snaps.find("TPREP.DAT not found, create it from the installed defaults?"),
            std::string::npos)
      << r.snaps;
  EXPECT_EQ(readAll(work / "TPREP.DAT"), readAll(inst.defaults() + "/TPREP.DAT"));
  EXPECT_EQ(readAll(work / "TOPTN.DAT"), options);
  EXPECT_EQ(readAll(work / "CORV92.MAN"), "1\nThe user's own notes.\n");
}

TEST(FirstStartTest, DecliningLeavesTheFolderEmptyAndTheStartEndsAsWithoutTheOffer) {
  Installation inst;
  for (const char* answer : {"\"n\"", "ESC"}) {
    SCOPED_TRACE(answer);
    TempDir work;
    StartRun r = start(work.path(), inst.defaults(), answer);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("TOPTN.DAT is missing: run corv92 --init"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(work.path()));
  }
}

TEST(FirstStartTest, NoQuestionWhenTheSideFilesAreThereOrNothingIsInstalled) {
  Installation inst;
  TempDir work;
  writeDefaultSideFiles(work.path());
  StartRun r = start(work.path(), inst.defaults(), "SNAP");
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(r.snaps.find("not found"), std::string::npos) << r.snaps;
  EXPECT_NE(r.snaps.find("CAUTION:"), std::string::npos) << r.snaps;

  TempDir empty;
  StartRun bare = start(empty.path(), "", "SNAP");
  EXPECT_EQ(bare.status, 1);
  EXPECT_EQ(bare.snaps.find("not found, create"), std::string::npos) << bare.snaps;
}

}  // namespace
}  // namespace corv
