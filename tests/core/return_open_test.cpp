// Opening a return from the list when another program holds it: the message box, and back to
// the list with nothing touched.
#include <gtest/gtest.h>

#include "core/record_io.h"
#include "tests/core/program_fixture.h"

namespace corv {
namespace {

TEST(ReturnOpenTest, AReturnInUseIsRefusedAndTheListStays) {
  for (bool goOn : {false, true}) {
    ProgramFixture f(std::string("ESC F10 \"f\" \"a\" \"BUSY\" ENTER") +
                     (goOn ? " ESC \"FREE\" ENTER \"y\"" : ""));
    f.createReturn("BUSY");
    BlockFile holder(f.workDir);
    ASSERT_EQ(holder.openReturnFile("BUSY", [](const std::string&) { return false; }),
              OpenStatus::kOpened);
    f.run();
    if (!goOn) {
      std::string shown;
      for (const Cell& c : f.backend.finalScreen.cells) shown += static_cast<char>(c.ch);
      EXPECT_FALSE(f.program.ret.open);
      EXPECT_NE(shown.find("RETURN BUSY IS IN USE BY ANOTHER PROGRAM"), std::string::npos);
      EXPECT_NE(shown.find("Tax return file name"), std::string::npos);
    } else {
      // After the message the list is still there, and the next name typed opens.
      EXPECT_TRUE(f.program.ret.open);
      EXPECT_EQ(f.program.ret.name, "FREE");
    }
  }
}

}  // namespace
}  // namespace corv
