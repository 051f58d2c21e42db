#include "setup/manual_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/core/program_fixture.h"

namespace corv {
namespace {

TEST(ManualFileTest, CountLineMatchesAndLinesFitTheViewer) {
  std::istringstream in(manualFileText());
  std::string first;
  std::getline(in, first);
  int count = std::stoi(first);
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    EXPECT_LE(line.size(), 68u) << "line " << lines + 1 << " is wider than the viewer";
  }
  EXPECT_EQ(count, lines);
  EXPECT_GT(count, 50);
}

TEST(ManualFileTest, InitNeverOverwrites) {
  TempDir dir;
  std::string path = dir.path() + "/CORV92.MAN";
  EXPECT_EQ(writeDefaultManual(dir.path()), "");
  std::ofstream(path) << "1\nmine\n";
  EXPECT_EQ(writeDefaultManual(dir.path()), "");
  std::ifstream back(path);
  std::stringstream ss;
  ss << back.rdbuf();
  EXPECT_EQ(ss.str(), "1\nmine\n");
}

TEST(ManualFileTest, ReplacingKeepsTheOldManualBeside) {
  TempDir dir;
  std::string path = dir.path() + "/CORV92.MAN";
  std::ofstream(path) << "9\ncut short\n";
  EXPECT_EQ(replaceDefaultManual(dir.path()), "");
  auto read = [](const std::string& name) {
    std::ifstream in(name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  EXPECT_EQ(read(path), manualFileText());
  EXPECT_EQ(read(path + ".damaged"), "9\ncut short\n");
}

}  // namespace
}  // namespace corv
