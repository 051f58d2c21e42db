// The taxpayer screen's side: the preparer's name beside the preparer field, blank for
// preparer 0, nothing beside any other field.
#include "core/taxpayer_screen.h"

#include <gtest/gtest.h>

#include "forms/taxpayer.h"
#include "forms/taxpayer_record.h"
#include "tests/core/forms_screen_fixture.h"
#include "tests/core/program_fixture.h"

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

// The catalogue binds the screen side to the taxpayer screen's rows, after the form's answer.
TEST(TaxpayerScreen, TheProgramsTaxpayerRowDrawsThePreparerBesideItsField) {
  ProgramFixture f("");
  Program& p = f.program;
  CurrentField field;
  field.notify = tpi::kNotifyPreparer;
  field.column = 40;
  field.row = 20;
  p.env.field = &field;
  p.ctx.record = &p.records.taxpayer;
  p.env.T(tslot::kPreparer) = 3;
  p.env.state.preparerNumber = 3;  // current: the form looks nothing up
  p.env.state.preparerName = "PAT PREPARER";
  const CatalogueEntry& tpi = p.catalogue.entries[p.catalogue.find("TPI")];
  EXPECT_EQ(tpi.handler(ev::kShowField), Answer::kYes);
  EXPECT_EQ(f.row(20).substr(45, 12), "PAT PREPARER");
  // Another form's rows draw nothing beside their fields.
  p.env.state.preparerName = "SOMEONE ELSE";
  p.catalogue.entries[p.catalogue.find("AM")].handler(ev::kShowField);
  EXPECT_EQ(f.row(20).substr(45, 12), "PAT PREPARER");
}

}  // namespace
}  // namespace corv
