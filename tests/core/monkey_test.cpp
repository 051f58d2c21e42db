// Random keys and clicks over the whole program, from fixed seeds: whatever the user does,
// the program never crashes, never hangs and never ends with an error other than running
// out of keys or leaving through the exit commands.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include "core/record_io.h"
#include "platform/fatal_error.h"
#include "tests/core/program_fixture.h"

namespace corv {
namespace {

std::string randomScript(unsigned seed, int events) {
  static const char* const kKeys[] = {
      "PGDN",  "PGUP",  "ENTER",   "TAB",     "BTAB",  "ESC",    "UP",          "DOWN",
      "LEFT",  "RIGHT", "HOME",    "END",     "INS",   "DEL",    "BKSP",        "F1",
      "F2",    "F3",    "F4",      "F9",      "F10",   "C-HOME", "C-END",       "KP+",
      "KP-",   "ALT-S", "ALT-W",   "\"y\"",   "\"n\"", "\"1\"",  "\"2\"",       "\"a\"",
      "\"t\"", "\"s\"", "\"123\"", "\"YES\"", "\"X\"", "\"-5\"", "\"12/31/92\""};
  std::mt19937 rng(seed);
  std::string s = "ESC F10 \"f\" \"a\" \"MONKEY\" ENTER \"y\" ";  // a return to work in
  for (int i = 0; i < events; ++i) {
    unsigned r = rng() % 100;
    if (r < 6) {
      s += "CLICK(" + std::to_string(rng() % 80) + "," + std::to_string(rng() % 25) + ") ";
    } else {
      s += kKeys[rng() % (sizeof kKeys / sizeof kKeys[0])];
      s += ' ';
    }
  }
  return s;
}

TEST(MonkeyTest, RandomSessionsEndCleanly) {
  // Printouts go nowhere: a printer port is /dev/null, print files land in the temp dir.
  setenv("CORV92_LPT1", "/dev/null", 1);
  setenv("CORV92_LPT2", "/dev/null", 1);
  setenv("CORV92_LPT3", "/dev/null", 1);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  for (unsigned seed = 1; seed <= 40; ++seed) {
    ProgramFixture f(randomScript(seed, 3000));
    ASSERT_EQ(chdir(f.workDir.c_str()), 0);
    int status = -1;
    try {
      status = f.run();
    } catch (const FatalError& e) {
      ADD_FAILURE() << "seed " << seed << ": " << e.what();
    }
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_TRUE(status == 3 || status == 0) << "seed " << seed << " status " << status;
  }
}

}  // namespace
}  // namespace corv
