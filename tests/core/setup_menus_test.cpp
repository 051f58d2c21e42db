// Every menu command chosen from every setup screen, after something was typed there: the
// side files stay readable and carry what was typed. A command that loads forms (a print
// run, the calculation) works in the program's own record buffers, never in the record a
// setup screen writes back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/fatal_error.h"
#include "storage/options_file.h"
#include "storage/preparer_file.h"
#include "tests/core/program_fixture.h"

namespace corv {
namespace {

// The issue's own start: a new return R1 with a taxpayer, then the calculation screen.
constexpr const char* kNewReturn =
    "ESC F10 \"f\" \"a\" \"R1\" ENTER \"y\" \"DOE JANE\" ENTER \"123-45-6789\" ENTER*6 "
    "\"JANE DOE\" ENTER*4 \"1\" ENTER F10 \"o\" \"c\" ";
// Answers for a print run to a file (the caution, the output, the file name), then keys
// that close whatever else a command may have opened.
constexpr const char* kAnswers = " \"Y\" \"O\" \"A.PRN\" ENTER ESC ESC ESC";

std::string lower(char c) {
  return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
}

char hotLetter(std::string_view label) {
  size_t bar = label.find('|');
  return bar == std::string_view::npos ? 0 : label[bar + 1];
}

struct SetupCase {
  const char* what;
  std::string openAndType;  // reaches the screen and changes a field, without leaving it
  std::function<void(const Options&, PreparerFile&)> check;
};

const std::vector<SetupCase>& setupCases() {
  static const std::vector<SetupCase> cases = {
      {"printer setup", "F10 \"p\" \"s\" \"2\"",
       [](const Options& o, PreparerFile&) { EXPECT_EQ(o.printerPort, '2'); }},
      {"printer codes", "F10 \"p\" \"s\" PGDN \"^[G\"",
       [](const Options& o, PreparerFile&) {
         EXPECT_EQ(std::string(o.underlineOn.data(), 3), "^[G");
         EXPECT_EQ(std::string(o.printerName.data(), 20), "Custom Printer Setup");
       }},
      {"colour setup", "F10 \"o\" \"s\" \"F\"",
       [](const Options& o, PreparerFile&) {
         EXPECT_EQ(o.colourAttributes[0], defaultOptions().colourAttributes[0] + 1);
       }},
      {"preparer setup", "F10 \"o\" \"p\" \"5\" ENTER \"JANE PREPARER\"",
       [](const Options&, PreparerFile& prp) {
         ASSERT_TRUE(prp.GetPrp(5));
         EXPECT_EQ(prp.entry.text(preparer::kName, 13), "JANE PREPARER");
       }},
  };
  return cases;
}

class SetupMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Printouts go nowhere: the ports are /dev/null, print files land in the temp folder.
    for (const char* port : {"CORV92_LPT1", "CORV92_LPT2", "CORV92_LPT3"}) {
      setenv(port, "/dev/null", 1);
    }
    ASSERT_NE(getcwd(cwd_, sizeof cwd_), nullptr);
  }
  void TearDown() override { ASSERT_EQ(chdir(cwd_), 0); }

  // Runs the script in a fresh folder and checks the side files it leaves.
  void runAndCheck(const SetupCase& c, const std::string& script, const std::string& trace) {
    SCOPED_TRACE(trace);
    ProgramFixture f(script);
    ASSERT_EQ(chdir(f.workDir.c_str()), 0);
    try {
      int status = f.run();
      EXPECT_TRUE(status == 3 || status == 0) << status;
    } catch (const FatalError& e) {
      ADD_FAILURE() << e.what();
    }
    f.program.preparers.close();
    try {
      Options o = loadOptions(f.workDir);
      PreparerFile prp(f.workDir);
      prp.openPreparerFile();
      c.check(o, prp);
    } catch (const FatalError& e) {
      ADD_FAILURE() << "side files after the run: " << e.what();
    }
  }

 private:
  char cwd_[4096];
};

TEST_F(SetupMenusTest, TheIssuesPrintFromPrinterSetupKeepsTheOptions) {
  runAndCheck(setupCases()[0],
              std::string(kNewReturn) + "F10 \"p\" \"s\" \"2\" F10 \"p\" \"p\"" + kAnswers,
              "printer setup, then Print > Proof to a file");
}

TEST_F(SetupMenusTest, EveryMenuCommandFromEverySetupScreen) {
  ProgramFixture menus("");
  for (const SetupCase& c : setupCases()) {
    for (const MenuTitle& title : menus.program.menu.titles()) {
      for (const MenuItem& item : title.items) {
        std::string choose = " F10 \"" + lower(hotLetter(title.label)) + "\" \"" +
                             lower(hotLetter(item.label)) + "\"";
        runAndCheck(c, kNewReturn + c.openAndType + choose + kAnswers,
                    std::string(c.what) + ", then " + std::string(title.label) + " > " +
                        std::string(item.label));
        if (HasFatalFailure()) return;
      }
    }
  }
}

}  // namespace
}  // namespace corv
