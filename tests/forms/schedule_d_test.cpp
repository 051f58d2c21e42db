#include "forms/schedule_d.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "forms/arithmetic.h"
#include "forms/complete_calculation.h"
#include "forms/tax_table.h"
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

// The tax with the 28% maximum rate that Form 8615 figures for the parent and the child:
// Part IV's 1992 thresholds and line 24 amounts, the gain as the smaller of the long-term
// gain and the net of both.
TEST(CapitalGainTaxTest, TaxesTheNetCapitalGainAtTwentyEightPercent) {
  struct Case {
    const char* what;
    Amount income;
    int status;
    Amount shortTerm, longTerm;
    Amount tax, gainUsed;
  };
  const Amount regular50000 = TaxFromTable(50000, status::kSingle);
  ASSERT_EQ(regular50000, 11219);
  const Case cases[] = {
      // 1991's 49,300 and 20,350 would have made this 11,358, more than the regular tax.
      {"single at 50,000 is below the threshold", 50000, 1, 0, 40000, 11219, 0},
      {"single at the threshold", 51900, 1, 0, 10000, TaxFromTable(51900, 1), 0},
      {"single 60,000 with a gain of 10,000", 60000, 1, 0, 10000, 11219 + 2800, 10000},
      {"the floor of 21,450 keeps the rest at 28%", 60000, 1, 0, 50000,
       TaxFromTable(21450, 1) + 10794, 50000},
      {"a short-term loss lowers the gain", 60000, 1, -4000, 10000, TaxFromTable(54000, 1) + 1680,
       6000},
      {"a short-term gain does not raise it", 60000, 1, 4000, 10000, 11219 + 2800, 10000},
      {"no long-term gain", 60000, 1, 10000, 0, TaxFromTable(60000, 1), 0},
      {"a net loss", 60000, 1, -12000, 10000, TaxFromTable(60000, 1), 0},
      {"joint above 86,500", 100000, 2, 0, 20000, TaxFromTable(80000, 2) + 5600, 20000},
      {"joint at 86,500", 86500, 2, 0, 20000, TaxFromTable(86500, 2), 0},
      {"separate above 43,250", 50000, 3, 0, 40000, TaxFromTable(17900, 3) + 8988, 40000},
      {"head of household above 74,150", 80000, 4, 0, 60000, TaxFromTable(28750, 4) + 14350, 60000},
      {"widow(er) as joint", 100000, 5, 0, 20000, TaxFromTable(80000, 5) + 5600, 20000},
      {"no filing status", 100000, 0, 0, 20000, 0, 0},
      {"a status out of range", 100000, 6, 0, 20000, 0, 0},
      {"gains at the ends of 32 bits", 100000, 1, INT32_MAX, INT32_MAX,
       TaxFromTable(21450, 1) + PermilleOf(280, 100000 - 21450), INT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Amount used = -1;
    EXPECT_EQ(CapitalGainTax(c.income, c.status, c.shortTerm, c.longTerm, used), c.tax);
    EXPECT_EQ(used, c.gainUsed);
  }
}

// The maximum rate never raises the tax beyond the few dollars the table's $50 brackets
// round by (28% of half a bracket): a floor below the 28% bracket would tax 15% income at
// 28%, well beyond that.
TEST(CapitalGainTaxTest, NeverRaisesTheRegularTax) {
  constexpr Amount kTableRounding = 8;
  for (int status = status::kSingle; status <= status::kCount; ++status) {
    for (Amount income = 0; income <= 200000; income += 175) {
      for (Amount gain : {100, 5000, 30000, 80000, 250000}) {
        Amount used = 0;
        Amount tax = CapitalGainTax(income, status, 0, gain, used);
        ASSERT_LE(tax, TaxFromTable(income, status) + kTableRounding)
            << "status " << status << " income " << income << " gain " << gain;
      }
    }
  }
}

}  // namespace
}  // namespace corv
