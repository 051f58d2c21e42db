#include "forms/schedule_d.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/complete_calculation.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace schd;
using SlotValues = std::vector<std::pair<int, Amount>>;

class ScheduleDTest : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override { setStatus('1'); }

  void storePage(const char* code, SlotValues amounts) {
    std::vector<Amount> slots(130, 0);
    for (auto [slot, x] : amounts) slots[slot] = x;
    store.records[recordKeyText(code)] = {slots, ""};
  }
  // A page on its screen: typed amounts, computed.
  FormRecord& onScreen(FormHandler handler, SlotValues amounts) {
    ctx.record = &records.screen;
    records.screen.clear();
    for (auto [slot, x] : amounts) records.screen.slots[slot] = x;
    records.screen.modified = true;
    handler(env, *env.ctx.record, ev::kRecompute);
    return records.screen;
  }
  void calcPages() {
    CalcOne(env, kScheduleDShortTermCode, &scheduleDShortTermHandler, 0);
    CalcOne(env, kScheduleDLongTermCode, &scheduleDLongTermHandler, 0);
    CalcOne(env, kScheduleDSummaryCode, &scheduleDSummaryHandler, 0);
  }
  Amount storedSlot(const char* code, int slot) {
    const auto* r = stored(code);
    return r == nullptr ? 0 : r->slots[slot];
  }
};

TEST_F(ScheduleDTest, RowsSplitIntoLossAndGainColumns) {
  struct Case {
    Amount price, basis, loss, gain;
  } cases[] = {{1000, 1500, -500, 0}, {2000, 1500, 0, 500}, {1000, 1000, 0, 0}, {0, 300, -300, 0}};
  for (const Case& c : cases) {
    FormRecord& f = onScreen(&scheduleDShortTermHandler, {{kSalesPrice + 7, c.price},
                                                          {kBasis + 7, c.basis},
                                                          {kOtherSalesPrice + 2, c.price},
                                                          {kOtherBasis + 2, c.basis}});
    EXPECT_EQ(f.slots[kLoss + 7], c.loss) << c.price << " " << c.basis;
    EXPECT_EQ(f.slots[kGain + 7], c.gain);
    EXPECT_EQ(f.slots[kOtherLoss + 2], c.loss);
    EXPECT_EQ(f.slots[kOtherGain + 2], c.gain);
    EXPECT_EQ(f.slots[kTotalLosses], 2 * c.loss);
    EXPECT_EQ(f.slots[kTotalGains], 2 * c.gain);
    EXPECT_EQ(f.slots[kTotalSales], c.price);  // the other transactions are not in line 1c
  }
}

TEST_F(ScheduleDTest, EveryLineOfTheTransactionPagesReachesItsTotal) {
  env.T(tslot::kForm2119LongTerm) = 900;
  env.T(tslot::kCapitalGainDistributions) = 40;
  // Loss-column entries count as losses whether typed with a sign or without.
  SlotValues typed = {{kSalesPrice, 5000}, {kBasis, 2000},         {kSalesPrice + 1, 100},
                      {kBasis + 1, 400},   {kSchedD1Sales, 7},     {kSchedD1Loss, 20},
                      {kSchedD1Gain, 30},  {kInstallmentGain, 1},  {kExchangeLoss, -50},
                      {kExchangeGain, 2},  {kPartnershipLoss, 60}, {kPartnershipGain, 4},
                      {kForm4797Gain, 8},  {kCarryover, 1000}};
  FormRecord& f = onScreen(&scheduleDLongTermHandler, typed);
  EXPECT_EQ(f.slots[kSchedD1Loss], -20);
  EXPECT_EQ(f.slots[kExchangeLoss], -50);
  EXPECT_EQ(f.slots[kPartnershipLoss], -60);
  EXPECT_EQ(f.slots[kCarryover], -1000);
  EXPECT_EQ(f.slots[kForm2119Gain], 900);
  EXPECT_EQ(f.slots[kDistributions], 40);
  EXPECT_EQ(f.slots[kTotalSales], 5107);
  EXPECT_EQ(f.slots[kTotalLosses], -300 - 20 - 1000 - 60 - 50);
  EXPECT_EQ(f.slots[kTotalGains], 3000 + 30 + 1 + 4 + 40 + 2 + 8 + 900);
  EXPECT_EQ(f.slots[kNet], 3985 - 1430);
  EXPECT_EQ(env.T(tslot::kLongTermNet), 2555);
  EXPECT_NE(env.T(tslot::kFormsPresent) & present::kScheduleDLongTerm, 0);
  EXPECT_EQ(env.T(tslot::kShortTermNet), 0);
}

TEST_F(ScheduleDTest, ShortTermLossIsLimitedAndCarriedOver) {
  struct Case {
    char status;
    Amount allowed, carryover;
  } cases[] = {{'1', -3000, 2000}, {'2', -3000, 2000}, {'3', -1500, 3500}, {'4', -3000, 2000}};
  for (const Case& c : cases) {
    setStatus(c.status);
    storePage(kScheduleDShortTermCode, {{kSalesPrice, 1000}, {kBasis, 6000}});
    env.T(tslot::kLine35) = 20000;
    env.T(tslot::kLine35LessLine36) = 17000;
    calcPages();
    EXPECT_EQ(storedSlot(kScheduleDSummaryCode, kNetGainOrLoss), -5000) << c.status;
    EXPECT_EQ(storedSlot(kScheduleDSummaryCode, kAllowedLoss), c.allowed);
    EXPECT_EQ(env.T(tslot::kCapitalGain), c.allowed);
    EXPECT_EQ(storedSlot(kScheduleDSummaryCode, kShortCarryover), c.carryover);
    EXPECT_EQ(storedSlot(kScheduleDSummaryCode, kLongCarryover), 0);
    EXPECT_EQ(env.T(tslot::kScheduleDTax), 0);
  }
}

TEST_F(ScheduleDTest, BothLossesShareTheAllowanceShortTermFirst) {
  onScreen(&scheduleDShortTermHandler, {{kSalesPrice, 0}, {kBasis, 1000}});
  onScreen(&scheduleDLongTermHandler, {{kSalesPrice, 0}, {kBasis, 4000}});
  env.T(tslot::kLine35) = 10000;
  env.T(tslot::kLine35LessLine36) = 10000;
  FormRecord& f = onScreen(&scheduleDSummaryHandler, {});
  EXPECT_EQ(f.slots[kAllowedLoss], -3000);
  EXPECT_EQ(f.slots[kShortCarryover], 0);
  EXPECT_EQ(f.slots[kLongRemaining], 2000);
  EXPECT_EQ(f.slots[kLongCarryover], 2000);
}

TEST_F(ScheduleDTest, NoTaxableIncomeStillGivesTheCarryoverWorksheet) {
  // A loss within the limit is carried over only when the income cannot absorb it.
  onScreen(&scheduleDShortTermHandler, {{kSalesPrice, 0}, {kBasis, 1000}});
  env.T(tslot::kLine35) = -500;
  env.T(tslot::kLine35LessLine36) = -2500;
  FormRecord& f = onScreen(&scheduleDSummaryHandler, {});
  EXPECT_EQ(f.slots[kAllowedLoss], -1000);
  EXPECT_EQ(f.slots[kCarryLine32], 500);
  EXPECT_EQ(f.slots[kCarryLine33], 500);
  EXPECT_EQ(f.slots[kShortCarryover], 500);
  env.T(tslot::kLine35LessLine36) = 1;
  onScreen(&scheduleDSummaryHandler, {});
  EXPECT_EQ(records.screen.slots[kShortCarryover], 0);
  EXPECT_EQ(records.screen.slots[kCarryLine30], 0);
}

TEST_F(ScheduleDTest, MaximumRateAppliesOnlyAboveTheThreshold) {
  onScreen(&scheduleDLongTermHandler, {{kSalesPrice, 30000}, {kBasis, 10000}});
  env.T(tslot::kLine35LessLine36) = 51900;
  FormRecord& f = onScreen(&scheduleDSummaryHandler, {});
  EXPECT_EQ(f.slots[kPartIVThreshold], 51900);
  EXPECT_EQ(f.slots[kPartIVTax], 0);
  EXPECT_EQ(env.T(tslot::kScheduleDTax), 0);

  env.T(tslot::kLine35LessLine36) = 60000;
  onScreen(&scheduleDSummaryHandler, {});
  EXPECT_EQ(f.slots[kNetCapitalGain], 20000);
  EXPECT_EQ(f.slots[kOrdinaryIncome], 40000);
  EXPECT_EQ(f.slots[kGreaterOf], 40000);
  EXPECT_EQ(f.slots[kMaxRateIncome], 20000);
  EXPECT_EQ(f.slots[kTaxAtMaxRate], 5600);
  // The ordinary 40,000 from the tax table: the bracket 40,000-40,050 is taxed at its
  // midpoint, 3,217.50 + 28% of (40,025 - 21,450) = 3,217.50 + 5,201 = 8,418.50, so 8,419;
  // with 28% of the 20,000 gain, 5,600: 14,019.
  EXPECT_EQ(f.slots[kPartIVTax], 14019);
  EXPECT_EQ(env.T(tslot::kScheduleDTax), 14019);
  EXPECT_EQ(env.T(tslot::kCapitalGain), 20000);

  // A short-term loss lowers the gain taxed at 28%; line 24's amount floors the rest.
  onScreen(&scheduleDShortTermHandler, {{kSalesPrice, 0}, {kBasis, 15000}});
  env.T(tslot::kLine35LessLine36) = 52000;
  onScreen(&scheduleDSummaryHandler, {});
  EXPECT_EQ(f.slots[kNetCapitalGain], 5000);
  EXPECT_EQ(f.slots[kGreaterOf], 47000);
  EXPECT_EQ(f.slots[kTaxAtMaxRate], 1400);

  // A net loss overall: no Part IV even with a long-term gain.
  onScreen(&scheduleDShortTermHandler, {{kSalesPrice, 0}, {kBasis, 25000}});
  env.T(tslot::kLine35LessLine36) = 90000;
  onScreen(&scheduleDSummaryHandler, {});
  EXPECT_EQ(f.slots[kTaxableIncome], 0);
  EXPECT_EQ(env.T(tslot::kScheduleDTax), 0);
}

TEST_F(ScheduleDTest, DistributionsStayOnForm1040WithoutScheduleD) {
  env.T(tslot::kCapitalGainDistributions) = 500;
  calcPages();
  EXPECT_EQ(stored(kScheduleDShortTermCode), nullptr);
  EXPECT_EQ(stored(kScheduleDLongTermCode), nullptr);
  EXPECT_EQ(stored(kScheduleDSummaryCode), nullptr);
  EXPECT_EQ(env.T(tslot::kLongTermNet), 0);
  EXPECT_EQ(env.T(tslot::kFormsPresent) & present::kScheduleD, 0);
}

TEST_F(ScheduleDTest, ShortTermPageBringsTheDistributionsOntoScheduleD) {
  env.T(tslot::kCapitalGainDistributions) = 500;
  storePage(kScheduleDShortTermCode, {{kSalesPrice, 300}, {kBasis, 100}});
  calcPages();
  ASSERT_NE(stored(kScheduleDLongTermCode), nullptr);
  EXPECT_EQ(storedSlot(kScheduleDLongTermCode, kDistributions), 500);
  EXPECT_EQ(env.T(tslot::kLongTermNet), 500);
  ASSERT_NE(stored(kScheduleDSummaryCode), nullptr);
  EXPECT_EQ(storedSlot(kScheduleDSummaryCode, kNetGainOrLoss), 700);
  EXPECT_EQ(env.T(tslot::kCapitalGain), 700);
  EXPECT_EQ(static_cast<unsigned>(env.T(tslot::kFormsPresent)) & present::kScheduleD,
            present::kScheduleD);
}

TEST_F(ScheduleDTest, Form2119GainCreatesItsPage) {
  env.T(tslot::kForm2119ShortTerm) = 700;
  calcPages();
  EXPECT_EQ(storedSlot(kScheduleDShortTermCode, kForm2119Gain), 700);
  EXPECT_EQ(stored(kScheduleDLongTermCode), nullptr);
  EXPECT_EQ(env.T(tslot::kShortTermNet), 700);
  EXPECT_EQ(storedSlot(kScheduleDSummaryCode, kNetGainOrLoss), 700);
}

TEST_F(ScheduleDTest, PageTwoTotalsBartering) {
  FormRecord& f = onScreen(&scheduleDSummaryHandler,
                           {{kBarterFirst, 10}, {kBarterFirst + 1, 20}, {kBarterLast, 30}});
  EXPECT_EQ(f.slots[kBarterTotal], 60);
  for (FormHandler h :
       {&scheduleDShortTermHandler, &scheduleDLongTermHandler, &scheduleDSummaryHandler}) {
    EXPECT_EQ(h(env, *env.ctx.record, ev::kEnter), Answer::kYes);
  }
}

}  // namespace
}  // namespace corv
