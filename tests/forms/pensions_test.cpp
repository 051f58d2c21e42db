#include "forms/pensions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/complete_calculation.h"
#include "forms/form1040.h"
#include "forms/form_modules.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace pen;

class PensionsTest : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override {
    store.getRec(records.screen, kPensionsCode);
    ctx.record = &records.screen;
  }
  FormRecord& f() { return records.screen; }
  Amount& col(int c, int item) { return records.screen.slots[columnSlot(c, item)]; }
  void compute() { pensionsHandler(env, f(), ev::kRecompute); }
};

TEST_F(PensionsTest, AnticipatedPaymentsByAge) {
  const std::vector<std::pair<Amount, Amount>> ages = {
      {-5, 0},   {0, 0},    {1, 300},  {55, 300}, {56, 260}, {60, 260},
      {61, 240}, {65, 240}, {66, 170}, {70, 170}, {71, 120}, {999, 120},
  };
  for (const auto& [age, payments] : ages) {
    EXPECT_EQ(AnticipatedPayments(age), payments) << "age " << age;
  }
}

// One column from its entries: received, cost, age, payments, recovered earlier, and
// whether the annuity started before 1987.
TEST_F(PensionsTest, OneAnnuity) {
  struct Case {
    const char* what;
    Amount received, cost, age, payments, earlier;
    char before1987;
    Amount perPayment, recovered, costLeft, taxFree, taxable;
  };
  const std::vector<Case> cases = {
      {"no age: nothing is tax free", 6000, 30000, 0, 12, 0, 'N', 0, 0, 30000, 0, 6000},
      {"cost 30,000 at 62, twelve payments", 12000, 30000, 62, 12, 0, 'N', 12500, 1500, 30000, 1500,
       10500},
      {"after 1986 the cost left limits line 8", 12000, 30000, 62, 12, 29000, 'N', 12500, 1500,
       1000, 1000, 11000},
      {"before 1987 the cost left does not", 12000, 30000, 62, 12, 29000, 'Y', 12500, 1500, 0, 1500,
       10500},
      // More recovered earlier than the cost leaves nothing, and the taxable amount is
      // never more than the pension.
      {"recovered beyond the cost", 12000, 30000, 62, 12, 40000, 'N', 12500, 1500, 0, 0, 12000},
      // Line 8 larger than line 1 taxes nothing, not a negative amount.
      {"tax-free part above the pension", 1000, 30000, 75, 12, 0, 'N', 25000, 3000, 30000, 3000, 0},
      {"a negative count recovers nothing", 12000, 30000, 62, -12, 0, 'N', 12500, 0, 30000, 0,
       12000},
      {"negative earlier recoveries add no cost", 12000, 1000, 62, 12, -5000, 'N', 417, 50, 1000,
       50, 11950},
      {"a negative cost recovers nothing", 12000, -30000, 62, 12, 0, 'N', -12500, 0, 0, 0, 12000},
      // The largest entries the fields take stay inside 32 bits.
      {"largest entries", 9999999, 9999999, 75, 999, 0, 'N', 8333333, 83249997, 9999999, 9999999,
       0},
  };
  for (const Case& c : cases) {
    f().clear();
    col(1, kReceived) = c.received;
    col(1, kCost) = c.cost;
    col(1, kAge) = c.age;
    col(1, kPayments) = c.payments;
    col(1, kEarlierTaxFree) = c.earlier;
    f().at(kBefore1987 + 1) = c.before1987;
    compute();
    EXPECT_EQ(col(1, kAnticipated), AnticipatedPayments(c.age)) << c.what;
    EXPECT_EQ(col(1, kPerPayment), c.perPayment) << c.what;
    EXPECT_EQ(col(1, kRecovered), c.recovered) << c.what;
    EXPECT_EQ(col(1, kCostLeft), c.costLeft) << c.what;
    EXPECT_EQ(col(1, kTaxFree), c.taxFree) << c.what;
    EXPECT_EQ(col(1, kTaxable), c.taxable) << c.what;
    EXPECT_EQ(env.T(tslot::kPensionsTaxable), c.taxable) << c.what;
  }
}

TEST_F(PensionsTest, TotalsOfTheColumnsAndTheFurtherAmounts) {
  for (int c = 0; c < kColumns; ++c) {
    col(c, kReceived) = 1000 * (c + 1);  // fully taxable: no age entered
  }
  f().slots[kFirstFurtherReceived] = 400;
  f().slots[kLastFurtherReceived] = 50;
  f().slots[kFirstFurtherTaxable] = 300;
  f().slots[kLastFurtherTaxable] = 7;
  compute();
  EXPECT_EQ(f().slots[kReceivedColumns], 6000);
  EXPECT_EQ(f().slots[kTaxableColumns], 6000);
  EXPECT_EQ(f().slots[kReceivedTotal], 6450);
  EXPECT_EQ(f().slots[kTaxableTotal], 6307);
  EXPECT_EQ(env.T(tslot::kPensionsTotal), 6450);
  EXPECT_EQ(env.T(tslot::kPensionsTaxable), 6307);

  // A second compute starts the sums afresh.
  compute();
  EXPECT_EQ(f().slots[kReceivedTotal], 6450);
}

TEST_F(PensionsTest, TheCalculationCarriesLines17aAnd17b) {
  std::vector<Amount> slots(130, 0);
  slots[columnSlot(0, kReceived)] = 12000;
  slots[columnSlot(0, kCost)] = 30000;
  slots[columnSlot(0, kAge)] = 62;
  slots[columnSlot(0, kPayments)] = 12;
  store.records[recordKeyText(kPensionsCode)] = {slots, "N"};
  CompleteCalculation(env);
  const MemoryRecordStore::Stored* front = stored(kFrontPageCode);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->slots[f1040a::kPensionsTotal], 12000);
  EXPECT_EQ(front->slots[f1040a::kPensionsTaxable], 10500);
  EXPECT_EQ(stored(kPensionsCode)->slots[columnSlot(0, kTaxFree)], 1500);

  expectSecondCalculationChangesNothing();
}

TEST_F(PensionsTest, TheModuleBindsTheScreens) {
  EXPECT_EQ(formHandler(HandlerId::kPensions), &pensionsHandler);
}

}  // namespace
}  // namespace corv
