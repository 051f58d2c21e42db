// The taxpayer screen's side: the preparer's name beside the preparer field, blank for
// preparer 0, nothing beside any other field.
#include "core/taxpayer_screen.h"

#include <gtest/gtest.h>

#include "forms/taxpayer.h"
#include "tests/core/forms_screen_fixture.h"

namespace corv {
namespace {

// The forms' return with a console for the screen side to draw on.
struct ScreenFixture : FormsFixture, harness::HeadlessConsole<> {};

TEST(TaxpayerScreen, PreparerNameShownBesideThePreparerFieldOnly) {
  FormsScreenFixture f;
  CurrentField field;
  field.column = 40;
  field.row = 20;
  f.env.field = &field;
  f.env.state.preparerName = "PAT PREPARER";
  field.notify = 0;
  showTaxpayerField(f.env, f.con.video);
  EXPECT_EQ(f.screenRow(20), std::string(80, ' '));
  field.notify = tpi::kNotifyPreparer;
  showTaxpayerField(f.env, f.con.video);
  EXPECT_EQ(f.screenRow(20).substr(40, 30), "     PAT PREPARER             ");
  f.env.state.preparerName = "";
  showTaxpayerField(f.env, f.con.video);
  EXPECT_EQ(f.screenRow(20).substr(45, 25), std::string(25, ' '));
}

}  // namespace
}  // namespace corv
