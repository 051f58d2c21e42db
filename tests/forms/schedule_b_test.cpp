#include "forms/schedule_b.h"

#include <gtest/gtest.h>

#include "forms/complete_calculation.h"
#include "forms/form1040.h"
#include "forms/warnings.h"
#include "forms_fixture.h"

namespace corv {
namespace {

class ScheduleBTest : public ::testing::Test, public FormsFixture {
 protected:
  FormRecord& load(std::string_view code) {
    store.getRec(records.screen, code);
    ctx.record = &records.screen;
    return records.screen;
  }
  Amount& F(int n) { return records.screen.slots[n]; }
};

// Three payers, one of them paying tax-exempt interest inside its amount: the exempt part
// goes to line 8b and is left out of line 2.
TEST_F(ScheduleBTest, InterestWithATaxExemptColumn) {
  using namespace schb1;
  load(kScheduleBInterestCode);
  F(kFirstAmount) = 1200;
  F(kFirstAmount + 1) = 800;
  F(kFirstTaxExempt + 1) = 300;
  F(kFirstAmount + kPayerRows - 1) = 150;
  F(kFirstTaxExempt + kPayerRows - 1) = 50;
  F(kSavingsBonds) = 100;
  EXPECT_EQ(scheduleBInterestHandler(env, *env.ctx.record, ev::kRecompute), Answer::kYes);
  EXPECT_EQ(F(kListed), 2150);
  EXPECT_EQ(F(kLessTaxExempt), -350);
  EXPECT_EQ(F(kLine2), 1800);
  EXPECT_EQ(F(kTaxable), 1700);
  EXPECT_EQ(env.T(tslot::kInterestListed), 2150);
  EXPECT_EQ(env.T(tslot::kTaxExemptInterest), 350);
  EXPECT_EQ(env.T(tslot::kTaxableInterest), 1700);

  // Form 1040 shows them on lines 8a and 8b.
  page(kFrontPageCode);
  ComputeFrontPage(env, *env.ctx.record);
  EXPECT_EQ(records.work2.slots[f1040a::kTaxableInterest], 1700);
  EXPECT_EQ(records.work2.slots[f1040a::kTaxExemptInterest], 350);
}

TEST_F(ScheduleBTest, Dividends) {
  using namespace schb2;
  load(kScheduleBDividendsCode);
  F(kFirstAmount) = 900;
  F(kFirstAmount + kPayerRows - 1) = 600;
  F(kFirstNontaxable + kPayerRows - 1) = 100;
  F(kCapitalGainDistributions) = 250;
  records.screen.modified = true;  // typed on the screen
  EXPECT_EQ(scheduleBDividendsHandler(env, *env.ctx.record, ev::kRecompute), Answer::kYes);
  EXPECT_EQ(F(kGross), 1500);
  EXPECT_EQ(F(kNontaxable), 100);
  EXPECT_EQ(F(kLine9), 350);
  EXPECT_EQ(F(kDividends), 1150);
  EXPECT_EQ(env.T(tslot::kDividendsListed), 1500);
  EXPECT_EQ(env.T(tslot::kDividends), 1150);
  EXPECT_EQ(env.T(tslot::kCapitalGainDistributions), 250);
}

// Line 10 reaches Form 1040 only from a record that exists or was changed.
TEST_F(ScheduleBTest, DividendsOfAMissingRecordAreNotCarried) {
  using namespace schb2;
  env.T(tslot::kDividends) = 700;
  load(kScheduleBDividendsCode);
  ComputeScheduleBDividends(env, *env.ctx.record);
  EXPECT_EQ(env.T(tslot::kDividends), 0);
  store.records[recordKeyText(kScheduleBDividendsCode)] = {{0, 700}, ""};
  load(kScheduleBDividendsCode);
  ComputeScheduleBDividends(env, *env.ctx.record);
  EXPECT_EQ(env.T(tslot::kDividends), 700);
}

TEST_F(ScheduleBTest, PartIIIMustBeAnsweredAbove400) {
  using namespace schb3;
  struct Case {
    char account, trust;
    Amount interest, dividends;
    bool warned;
  };
  const Case cases[] = {
      {' ', ' ', 401, 0, true},  {' ', ' ', 400, 400, false}, {' ', ' ', 0, 401, true},
      {'N', ' ', 500, 0, true},  {' ', 'N', 500, 0, true},    {'N', 'N', 5000, 5000, false},
      {'Y', 'N', 401, 0, false},
  };
  for (const Case& c : cases) {
    env.state.warnings.clear();
    FormRecord& f = load(kScheduleBPartIIICode);
    f.at(kForeignAccount) = c.account;
    f.at(kForeignTrust) = c.trust;
    env.T(tslot::kInterestListed) = c.interest;
    env.T(tslot::kDividendsListed) = c.dividends;
    CalculatingScope calculating(env);
    EXPECT_EQ(scheduleBPartIIIHandler(env, *env.ctx.record, ev::kRecompute), Answer::kYes);
    EXPECT_EQ(env.state.warnings.contains(warning::kScheduleBPartIII), c.warned)
        << "'" << c.account << c.trust << "' " << c.interest << " " << c.dividends;
  }
}

// 401 of interest typed on screen BI, Part III never entered: the complete calculation
// reports it, and stores nothing for Part III.
TEST_F(ScheduleBTest, CompleteCalculationReportsPartIII) {
  load(kScheduleBInterestCode);
  F(schb1::kFirstAmount) = 401;
  ComputeScheduleBInterest(env, *env.ctx.record);
  records.screen.modified = true;
  store.putRec(records.screen, 0);

  CompleteCalculation(env);
  EXPECT_TRUE(env.state.warnings.contains(warning::kScheduleBPartIII));
  EXPECT_EQ(stored(kScheduleBPartIIICode), nullptr);
  ASSERT_NE(stored(kFrontPageCode), nullptr);
  EXPECT_EQ(stored(kFrontPageCode)->slots[f1040a::kTaxableInterest], 401);
}

}  // namespace
}  // namespace corv
