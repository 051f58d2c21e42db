#include "forms/tax_table.h"

#include <gtest/gtest.h>

#include <climits>

#include "forms/form_support.h"

namespace corv {
namespace {

struct TaxCase {
  Amount income;
  Amount tax;
};

TEST(TaxFromTableTest, SmallBracketsAndTableSteps) {
  // The same for every status: all fall in the 15% row.
  const TaxCase cases[] = {{-100, 0},   {0, 0},      {4, 0},      {5, 2},     {14, 2},
                           {15, 3},     {24, 3},     {25, 6},     {49, 6},    {50, 9},
                           {2999, 448}, {3000, 454}, {3049, 454}, {3050, 461}};
  for (int status = 1; status <= 5; ++status) {
    for (const TaxCase& c : cases) {
      EXPECT_EQ(TaxFromTable(c.income, status), c.tax) << c.income << " status " << status;
    }
  }
}

TEST(TaxFromTableTest, EveryRowEdgeOfEverySchedule) {
  struct StatusCases {
    int status;
    std::vector<TaxCase> cases;
  };
  // Each schedule's two row edges (the bracket below and the bracket at the edge), the end
  // of the table, and incomes whose cents no longer fit 32 bits.
  const StatusCases all[] = {
      {1,
       {{21449, 3214},
        {21450, 3225},
        {51899, 11737},
        {51900, 11751},
        {99999, 26647},
        {100000, 26655},
        {21474836, 6652854},
        {21474837, 6652854},
        {INT_MAX, 665715585}}},
      {2,
       {{35799, 5366},
        {35800, 5377},
        {86499, 19559},
        {86500, 19574},
        {99999, 23743},
        {100000, 23751},
        {21474837, 6649950},
        {INT_MAX, 665712682}}},
      {3,
       {{17899, 2681},
        {17900, 2692},
        {43249, 9776},
        {43250, 9791},
        {99999, 27368},
        {100000, 27376},
        {21474837, 6653575},
        {INT_MAX, 665716306}}},
      {4,
       {{28749, 4309},
        {28750, 4320},
        {74149, 17018},
        {74150, 17032},
        {99999, 25030},
        {100000, 25038},
        {21474837, 6651237},
        {INT_MAX, 665713969}}},
      // The widow(er) is taxed on the joint schedule.
      {5,
       {{35799, 5366},
        {35800, 5377},
        {86499, 19559},
        {86500, 19574},
        {100000, 23751},
        {INT_MAX, 665712682}}},
  };
  for (const StatusCases& s : all) {
    for (const TaxCase& c : s.cases) {
      EXPECT_EQ(TaxFromTable(c.income, s.status), c.tax) << c.income << " status " << s.status;
    }
  }
}

TEST(TaxFromTableTest, StatusOutsideOneToFiveIsTaxedAsSingle) {
  for (int status : {0, 6, -16, INT_MAX}) {
    EXPECT_EQ(TaxFromTable(21450, status), 3225) << status;
    EXPECT_EQ(TaxFromTable(150000, status), TaxFromTable(150000, 1)) << status;
  }
}

struct ExemptionCase {
  Amount exemptions, agi;
  char status;
  Amount expected;
};

TEST(ExemptionAmountTest, PhasesOutByStartedSteps) {
  const ExemptionCase cases[] = {
      {2, 105250, '1', 4600},         // at the threshold: no phase-out
      {2, 105251, '1', 4508},         // one started step: 2%
      {2, 107750, '1', 4508},         // still the first step
      {2, 107751, '1', 4416},         // the second
      {4, 157901, '2', 9016},         // joint threshold
      {4, 157901, '5', 9016},         // widow(er) like joint
      {3, 131551, '4', 6762},         // head of household
      {2, 78951, '3', 4508},          // separate: first step of 1,250
      {2, 80201, '3', 4416},          // separate: 78,950 + 1,250 started the second step
      {2, 80201, '1', 4600},          // single below its threshold
      {2, 105250 + 122500, '1', 92},  // 49 steps: 98%
      {2, 105250 + 125000, '1', 0},   // 50 steps: nothing left
      {2, INT_MAX, '1', 0},           // far above: 0, never negative
      {0, 200000, '1', 0},           {1, 0, ' ', 2300},  // no filing status: single
  };
  for (const ExemptionCase& c : cases) {
    EXPECT_EQ(ExemptionAmount(c.exemptions, c.agi, FilingStatusFromDigit(c.status)), c.expected)
        << c.exemptions << " " << c.agi << " status " << c.status;
  }
}

TEST(StandardDeductionTest, ByStatusBoxesAndDependency) {
  struct Case {
    StandardDeductionCase in;
    Amount expected;
  };
  const Case cases[] = {
      {{0, 0, false, false, 0}, 3600},   {{1, 0, false, false, 0}, 6000},
      {{2, 0, false, false, 0}, 3000},   {{3, 0, false, false, 0}, 5250},
      {{4, 0, false, false, 0}, 6000},   {{0, 2, false, false, 0}, 5400},  // single, 65 and blind
      {{1, 4, false, false, 0}, 8800},                                     // joint, all four boxes
      {{0, 0, false, true, 0}, 550},      // dependent without earned income
      {{0, 1, false, true, 0}, 1450},     // ... plus 900 per box
      {{0, 0, false, true, 2000}, 2000},  // earned income above the minimum
      {{0, 0, false, true, 9000}, 3600},  // but never above the basic amount
      {{1, 1, false, true, 100}, 1250},   // joint dependent: 550 + 700
      {{0, 2, true, false, 0}, 0},        // 33c: no standard deduction
      {{0, 0, true, true, 5000}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StandardDeduction(c.in), c.expected)
        << "status " << c.in.statusIndex << " boxes " << c.in.boxes << " dependent "
        << c.in.dependent << " earned " << c.in.dependentEarned;
  }
}

TEST(SplitBalanceTest, RefundAppliedOrOwed) {
  struct Case {
    Amount tax, payments, penalty, wantApplied;
    Balance expected;
  };
  const Case cases[] = {
      {1000, 1500, 0, 0, {500, 500, 0, 0}},      {1000, 1500, 0, 200, {500, 300, 200, 0}},
      {1000, 1500, 0, -200, {500, 300, 200, 0}},  // the sign of the wish does not matter
      {1000, 1500, 0, 900, {500, 0, 500, 0}},     // more than the overpayment: all applied
      {1000, 1500, 100, 0, {400, 400, 0, 0}},     // the penalty reduces the overpayment
      {1000, 1500, 600, 0, {0, 0, 0, 100}},       // ... or turns it into an amount owed
      {1500, 1000, 0, 300, {0, 0, 0, 500}},       // nothing to apply from an amount owed
      {1000, 1000, 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Balance b = SplitBalance(c.tax, c.payments, c.penalty, c.wantApplied);
    EXPECT_EQ(b.overpaid, c.expected.overpaid) << c.tax << " " << c.payments;
    EXPECT_EQ(b.refund, c.expected.refund) << c.tax << " " << c.payments;
    EXPECT_EQ(b.applied, c.expected.applied) << c.tax << " " << c.payments;
    EXPECT_EQ(b.owed, c.expected.owed) << c.tax << " " << c.payments;
  }
}

}  // namespace
}  // namespace corv
