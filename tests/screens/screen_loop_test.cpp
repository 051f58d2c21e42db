#include "screens/screen_loop.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>

namespace corv {
namespace {

// A screen scripted by the keys it reads and what it answers to each; the log records the
// order of the loop's steps: S start, B before a key, K a key, E the end of a pass.
struct ScriptedScreen {
  std::deque<bool> starts;  // what each start answers
  std::deque<std::optional<KeyCode>> keys;
  std::deque<ScreenNext> answers;
  std::string log;

  ScreenHooks hooks() {
    return {.start =
                [this] {
                  log += 'S';
                  bool ok = starts.front();
                  starts.pop_front();
                  return ok;
                },
            .beforeKey = [this] { log += 'B'; },
            .nextKey =
                [this] {
                  if (keys.empty()) throw std::runtime_error("no more keys");
                  std::optional<KeyCode> k = keys.front();
                  keys.pop_front();
                  if (k) log += 'K';
                  return k;
                },
            .answerKey =
                [this](KeyCode) {
                  ScreenNext next = answers.front();
                  answers.pop_front();
                  return next;
                },
            .endPass = [this] { log += 'E'; }};
  }
};

TEST(ScreenLoopTest, PassesStartAnswerAndEndInOrder) {
  const std::optional<KeyCode> k = KeyCode{'a'};
  struct Case {
    const char* name;
    std::deque<bool> starts;
    std::deque<std::optional<KeyCode>> keys;
    std::deque<ScreenNext> answers;
    bool left;
    const char* log;
  };
  const Case cases[] = {
      // A key the field entry used is not answered; the key line is drawn again first.
      {"stay then leave",
       {true},
       {k, std::nullopt, k},
       {ScreenNext::kStay, ScreenNext::kLeft},
       true,
       "SBKBBKE"},
      // A restart ends the pass and starts the next one, which may be dropped at its start.
      {"restart then dropped", {true, false}, {k}, {ScreenNext::kRestart}, false, "SBKES"},
      {"dropped at once", {false}, {}, {}, false, "S"},
      {"dropped by a key", {true}, {k}, {ScreenNext::kDropped}, false, "SBKE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedScreen s{c.starts, c.keys, c.answers, ""};
    EXPECT_EQ(runScreenLoop(s.hooks()), c.left);
    EXPECT_EQ(s.log, c.log);
  }
}

// A stop that unwinds a started pass still ends it (the screen's field click is removed).
TEST(ScreenLoopTest, AnUnwoundPassIsEnded) {
  ScriptedScreen s{{true}, {KeyCode{'a'}}, {ScreenNext::kStay}, ""};
  EXPECT_THROW(runScreenLoop(s.hooks()), std::runtime_error);
  EXPECT_EQ(s.log, "SBKBE");
}

}  // namespace
}  // namespace corv
