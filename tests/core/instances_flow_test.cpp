// Choosing the instance of a taxpayer/spouse form on entry, as the Form 2106 screens do:
// the prompt for a first visit, the first stored instance after a restart, the latest one
// accessed after that. The form's handler here is the common instance behaviour alone.
#include <gtest/gtest.h>

#include "core/record_io.h"
#include "forms/form2106.h"
#include "forms/form_support.h"
#include "pickers/instances.h"
#include "tests/core/program_fixture.h"

namespace corv {
namespace {

constexpr int k2106 = 70;

struct InstanceFixture : ProgramFixture {
  InstanceFixture(std::string_view script, const TempDir& shared)
      : ProgramFixture(script, shared.path()) {
    for (int row = k2106; row <= k2106 + 4; ++row) {
      program.catalogue.entries[row].handler = [this](Event e) {
        return SelectorEvent(program.env, *program.env.ctx.record, e, kPersonSelectors);
      };
    }
    program.ctx.cautionPending = false;
  }
  int go() {
    try {
      startProgram(program, {});
      createReturn("DEMO");
      openReturn(program, "DEMO");
      program.ctx.screenIndex = k2106;
      runMainLoop(program);
    } catch (const ScriptExhausted&) {
      return 3;
    }
    return 0;
  }
  // The occupation, the first field the user types on the first screen.
  std::string occupation() const {
    return std::string(program.records.screen.text(f2106::kOccupation, 5));
  }
  std::string finalText() const {
    std::string s;
    for (const Cell& c : backend.finalScreen.cells) s += static_cast<char>(c.ch);
    return s;
  }
};

TEST(InstanceFlowTest, PromptThenFirstExistingThenLatest) {
  TempDir dir;
  {
    // First visit: the prompt; "x" is refused, "t" chooses the taxpayer's form.
    InstanceFixture f("\"x\" ENTER ESC \"t\" ENTER \"CLERK\" PGDN", dir);
    f.go();
    EXPECT_EQ(f.backend.beepCount(), 1);  // MUST BE T OR S
    EXPECT_EQ(f.program.ctx.screenIndex, k2106 + 1);
    EXPECT_EQ(f.program.ctx.selector, 'T');
  }
  {
    // After a restart the first existing instance is chosen, with the two lines.
    InstanceFixture f("", dir);
    f.go();
    EXPECT_EQ(f.program.ctx.key[5], 'T');
    EXPECT_NE(f.finalText().find(kFirstInstanceLines[0]), std::string::npos);
    EXPECT_EQ(f.occupation(), "CLERK");
  }
  {
    // F2 and "s" choose the spouse's form; after leaving and coming back (another group in
    // between resets the selector) the latest one accessed is chosen.
    InstanceFixture f("F2 \"s\" ENTER \"NURSE\" PGDN F10 \"s\" \"a\" ESC F10 \"r\" \"a\"", dir);
    f.go();
    EXPECT_EQ(f.program.ctx.key[5], 'S');
    EXPECT_NE(f.finalText().find(kLatestInstanceLines[0]), std::string::npos);
  }
}

// F9 goes back to the instance shown before, not to whichever was accessed last: the
// history keeps the selector with the screen.
TEST(InstanceFlowTest, F9BringsBackTheInstanceShownBefore) {
  struct Case {
    const char* keys;
    char selector;
    const char* occupation;
  };
  const Case cases[] = {
      {"F9", 'T', "CLERK"},
      {"F9 F9", 'S', "NURSE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TempDir dir;
    InstanceFixture f(std::string("\"t\" ENTER \"CLERK\" F2 \"s\" ENTER \"NURSE\" ") + c.keys, dir);
    EXPECT_EQ(f.go(), 3);
    EXPECT_EQ(f.program.ctx.screenIndex, k2106);
    EXPECT_EQ(f.program.ctx.key[5], c.selector);
    EXPECT_EQ(f.occupation(), c.occupation);
  }
}

}  // namespace
}  // namespace corv
