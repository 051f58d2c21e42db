/*
 * Feeds small scripts to parseKeyScript() and checks the steps it returns or the ScriptError it
 * throws instead. The tests share no state, so they can run in any order.
 */
#include "platform/key_script.h"

#include <gtest/gtest.h>

#include <random>

namespace corv {
namespace {

TEST(KeyScriptTest, TokensBecomeSteps) {
  // The escaped quote counts as one character, so the quoted text fills steps 0 to 2 and PGDN*3
  // steps 3 to 5; the comment adds none, which makes ALT-F step 6.
  auto steps = parseKeyScript("\"a\\\"b\" PGDN*3 # comment\nALT-F CLICK(5,23) KP+ SNAP BREAK");
  ASSERT_EQ(steps.size(), 3u + 3u + 1u + 1u + 1u + 1u + 1u);
  EXPECT_EQ(steps[0].code, 'a');
  EXPECT_EQ(steps[1].code, '"');
  EXPECT_EQ(steps[3].code, key::kPageDown);
  EXPECT_EQ(steps[5].code, key::kPageDown);
  EXPECT_EQ(steps[6].code, key::altCode('F'));
  EXPECT_EQ(steps[6].line, 2);
  EXPECT_EQ(steps[7].kind, ScriptStep::Kind::kClick);
  EXPECT_EQ(steps[7].row, 23);
  EXPECT_EQ(steps[8].code, key::kKeypadPlus);
  EXPECT_EQ(steps[9].kind, ScriptStep::Kind::kSnap);
  EXPECT_EQ(steps[10].kind, ScriptStep::Kind::kBreak);
}

TEST(KeyScriptTest, BadTokensNameTheTokenAndLine) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"PGDN\nFOO", "line 2: unknown token 'FOO'"},
      {"\"open", "line 1: unterminated text"},
      {"CLICK(80,1)", "bad click"},
      {"PGDN*x", "bad repeat count"},
      {"ALT-", "unknown token"},
  };
  for (const auto& c : cases) {
    try {
      parseKeyScript(c.script);
      ADD_FAILURE() << c.script;
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(KeyScriptTest, ArbitraryBytesNeverCrash) {
  std::mt19937 rng(1992);
  const std::string alphabet = "\"\\*#()\n ,0123456789PGDNALT-FKP+SNAPCLICKx\x01\xff";
  for (int i = 0; i < 2000; ++i) {
    std::string s(rng() % 40, ' ');
    for (char& ch : s) ch = alphabet[rng() % alphabet.size()];
    try {
      // Either outcome is accepted, steps or a ScriptError; an exception of another type escapes
      // the catch and fails the test.
      parseKeyScript(s);
    } catch (const ScriptError&) {
    }
  }
}

}  // namespace
}  // namespace corv

namespace corv {
namespace {

TEST(KeyScriptTest, RepeatsAreBounded) {
  // Ten characters repeated 100000 times, twice over, would make 2,000,000 steps.
  EXPECT_THROW(parseKeyScript("\"abcdefghij\"*100000 \"abcdefghij\"*100000"), ScriptError);
  EXPECT_EQ(parseKeyScript("PGDN*100000").size(), 100000u);
}

}  // namespace
}  // namespace corv
