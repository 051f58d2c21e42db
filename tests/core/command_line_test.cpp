// The command line: what starts the program, what runs a batch command, and what is refused
// with the usage, in a working directory fresh from --init.
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "storage/return_files.h"
#include "tests/core/program_fixture.h"

namespace corv {
namespace {

struct CommandLineFixture {
  CommandLineFixture() {
    std::ostringstream out, err;
    EXPECT_EQ(runCommandLine({"--init"}, out, err, dir.path()).status, 0) << err.str();
    std::ofstream(dir.path() + "/ok.json")
        << R"({"records": {"0010  ": {"text": "        1"}, "1040A ": {"slots": {"5": 20000}}}})";
  }
  CommandStart run(const std::vector<std::string>& args) {
    std::ostringstream o, e;
    CommandStart s = runCommandLine(args, o, e, dir.path());
    out = o.str();
    err = e.str();
    return s;
  }
  TempDir dir;
  std::string out, err;
};

TEST(CommandLineTest, WhatStartsTheProgram) {
  CommandLineFixture f;
  struct Case {
    std::vector<std::string> args;
    CommandStart::Kind kind;
    std::vector<std::string> switches;
  } cases[] = {
      {{}, CommandStart::kInteractive, {}},
      {{"/B"}, CommandStart::kInteractive, {"/B"}},
      {{"-B"}, CommandStart::kInteractive, {"-B"}},
      {{"-b"}, CommandStart::kInteractive, {"-b"}},
      {{"--keys", "s.keys"}, CommandStart::kKeys, {}},
      {{"--keys", "s.keys", "--snap", "out.snap", "/B"}, CommandStart::kKeys, {"/B"}},
  };
  for (const Case& c : cases) {
    CommandStart s = f.run(c.args);
    EXPECT_EQ(s.kind, c.kind) << testing::PrintToString(c.args);
    EXPECT_EQ(s.switches, c.switches) << testing::PrintToString(c.args);
    EXPECT_EQ(f.err, "");
  }
  CommandStart keys = f.run({"--keys", "s.keys", "--snap", "out.snap"});
  EXPECT_EQ(keys.script, "s.keys");
  EXPECT_EQ(keys.snap, "out.snap");
}

// Anything the program does not know is refused with the usage on stderr and status 2,
// before it touches a file.
TEST(CommandLineTest, WhatItDoesNotKnowIsAUsageError) {
  CommandLineFixture f;
  const std::vector<std::string> cases[] = {
      {"frobnicate"},
      {"frobnicate", "SMITH"},
      {"--frobnicate"},
      {"-x"},
      {"/X"},
      {"-B", "SMITH"},
      {"--help", "x"},
      {"--version", "x"},
      {"--init", "x"},
      {"--init", "--replace"},
      {"--init", "--replace", "TOPTN.DAT", "x"},
      {"--init", "--force"},
      {"--keys"},
      {"--keys", "a.keys", "b.keys"},
      {"--keys", "a.keys", "--snap"},
      {"--keys", "a.keys", "--fast"},
      {"calc"},
      {"calc", "--quiet"},
      {"calc", "--loud", "SMITH"},
      {"calc", "--quiet", "--json", "SMITH"},
      {"taxsim", "in.csv"},
      {"taxsim", "--edition"},
      {"taxsim", "--edition", "draft"},
      {"taxsim", "--idtl", "2"},
      {"dump"},
      {"dump", "A", "B"},
      {"dump", "A", "--json"},
      {"load"},
      {"load", "SMITH"},
      {"load", "SMITH", "ok.json", "more"},
      {"load", "SMITH", "ok.json", "--fast"},
      {"check"},
      {"check", "A", "B"},
      {"repair"},
      {"repair", "A", "--all"},
      {"print"},
  };
  for (const auto& args : cases) {
    CommandStart s = f.run(args);
    EXPECT_EQ(s.kind, CommandStart::kDone) << testing::PrintToString(args);
    EXPECT_EQ(s.status, 2) << testing::PrintToString(args);
    EXPECT_NE(f.err.find("usage: corv92"), std::string::npos) << testing::PrintToString(args);
    EXPECT_EQ(f.out, "") << testing::PrintToString(args);
  }
  EXPECT_TRUE(gatherReturnNames(f.dir.path()).names.empty());
}

TEST(CommandLineTest, BatchCommandsAndTheirStatuses) {
  CommandLineFixture f;
  const std::string json = f.dir.path() + "/ok.json";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;  // expected within stdout
    std::string err;  // expected within stderr
  } cases[] = {
      {{"--help"}, 0, "usage: corv92", ""},
      {{"--version"}, 0, "1992 v1.0", ""},
      {{"calc", "SMITH"}, 1, "", "no tax return \"SMITH\""},
      {{"load", "SMITH", "missing.json"}, 1, "", "can't read"},
      {{"load", "SMITH", json}, 0, "", ""},
      {{"load", "SMITH", "--as-is", json}, 0, "", ""},
      {{"calc", "SMITH"}, 0, "SMITH: adjusted gross income 20,000  taxable income", ""},
      {{"calc", "--quiet", "SMITH"}, 0, "Neither line 6a", ""},
      {{"calc", "SMITH", "NOBODY"}, 1, "SMITH: adjusted", "no tax return \"NOBODY\""},
      {{"dump", "SMITH"}, 0, "\"1040A \"", ""},
      {{"dump", "SMITH.T92"}, 0, "\"1040A \"", ""},
      {{"dump", "TOOLONGNAME"}, 1, "", "DO NOT INCLUDE PATH, EXTENSION OR SPACES"},
      {{"check", "A B"}, 1, "", "DO NOT INCLUDE PATH, EXTENSION OR SPACES"},
      {{"repair", ""}, 1, "", "DO NOT INCLUDE PATH, EXTENSION OR SPACES"},
      {{"print", "A\tB", "full", "--output", "x.prn"},
       1,
       "",
       "DO NOT INCLUDE PATH, EXTENSION OR SPACES"},
      {{"print", "SMITH", "sideways", "--output", "x.prn"}, 2, "", "usage: corv92"},
  };
  for (const Case& c : cases) {
    CommandStart s = f.run(c.args);
    EXPECT_EQ(s.kind, CommandStart::kDone) << testing::PrintToString(c.args);
    EXPECT_EQ(s.status, c.status) << testing::PrintToString(c.args) << "\n" << f.err;
    EXPECT_NE(f.out.find(c.out), std::string::npos) << testing::PrintToString(c.args) << f.out;
    EXPECT_NE(f.err.find(c.err), std::string::npos) << testing::PrintToString(c.args) << f.err;
    if (c.out.empty()) {
      EXPECT_EQ(f.out, "") << f.out;
    }
  }
  // --quiet keeps only the warnings.
  f.run({"calc", "--quiet", "SMITH"});
  EXPECT_EQ(f.out.find("adjusted gross income"), std::string::npos);
}

// COMMAND --help prints that command's usage on stdout and exits 0, wherever the --help
// stands, and never runs the command: no return is made or read.
TEST(CommandLineTest, EachBatchCommandExplainsItself) {
  CommandLineFixture f;
  ASSERT_FALSE(commandHelps().empty());
  for (const CommandHelp& help : commandHelps()) {
    const std::string command(help.command);
    const std::vector<std::string> cases[] = {
        {command, "--help"},
        {command, "-h"},
        {command, "NEWBIE", f.dir.path() + "/ok.json", "--help"},
        {command, "--bogus", "--help"},
    };
    for (const auto& args : cases) {
      CommandStart s = f.run(args);
      EXPECT_EQ(s.kind, CommandStart::kDone) << testing::PrintToString(args);
      EXPECT_EQ(s.status, 0) << testing::PrintToString(args);
      EXPECT_EQ(f.out, help.text) << testing::PrintToString(args);
      EXPECT_EQ(f.err, "") << testing::PrintToString(args);
    }
    EXPECT_TRUE(f.out.starts_with("usage: corv92 " + command + " ")) << f.out;
    EXPECT_TRUE(f.out.ends_with("\n")) << command;
    EXPECT_NE(f.out.find("Exit status:"), std::string::npos) << command;
    // It fits a terminal of 80 columns.
    std::istringstream lines(f.out);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(line.size(), 78u) << command << ": " << line;
    }
  }
  EXPECT_TRUE(gatherReturnNames(f.dir.path()).names.empty());
  // The commands that are not batch commands have no usage of their own.
  EXPECT_EQ(findCommandHelp("--init"), nullptr);
  EXPECT_EQ(findCommandHelp("frobnicate"), nullptr);
  f.run({"frobnicate", "--help"});
  EXPECT_EQ(f.out, "");
  EXPECT_NE(f.err.find("unknown command frobnicate"), std::string::npos);
}

TEST(CommandLineTest, InitReplacesADamagedSideFileAndKeepsIt) {
  CommandLineFixture f;
  const std::string options = f.dir.path() + "/TOPTN.DAT";
  std::ifstream in(options, std::ios::binary);
  std::stringstream good;
  good << in.rdbuf();
  std::ofstream(options, std::ios::binary | std::ios::trunc) << "damaged";
  CommandStart s = f.run({"--init", "--replace", "TOPTN.DAT"});
  EXPECT_EQ(s.status, 0) << f.err;
  std::ifstream again(options, std::ios::binary);
  std::stringstream now;
  now << again.rdbuf();
  EXPECT_EQ(now.str(), good.str());
  EXPECT_TRUE(std::filesystem::exists(options + ".damaged"));

  // The manual too, in any letter case.
  const std::string manual = f.dir.path() + "/CORV92.MAN";
  std::ofstream(manual, std::ios::binary | std::ios::trunc) << "cut short";
  EXPECT_EQ(f.run({"--init", "--replace", "corv92.man"}).status, 0) << f.err;
  EXPECT_GT(std::filesystem::file_size(manual), 1000u);
  EXPECT_TRUE(std::filesystem::exists(manual + ".damaged"));
  EXPECT_EQ(f.run({"--init", "--replace", "NOTES.TXT"}).status, 1);
  EXPECT_NE(f.err, "");
}

}  // namespace
}  // namespace corv
