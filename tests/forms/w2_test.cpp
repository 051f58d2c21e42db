/*
 * Checks how W-2 amounts become the per-person totals that the rest of the return reads, and how
 * the W-2 totals screen is computed from those totals. The first fixture puts W-2s into an
 * in-memory store in cents, then either sums them all in one calculation or opens one on screen
 * and edits it. Both routes end in the same whole-dollar carry slots, read through env.T, with the
 * spouse's slot at an offset of kSpouse from the taxpayer's. The second fixture fills those carry
 * slots directly, so its handler is tested without any W-2.
 */
#include "forms/w2.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "forms/complete_calculation.h"
#include "forms/warnings.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using SlotValues = std::initializer_list<std::pair<int, Amount>>;

// Every test gets a new fixture, so the store, the screen buffer and the carry slots are shared
// only by the steps inside one test. A test that runs several cases has to clear what it reuses.
class W2Test : public ::testing::Test, public FormsFixture {
 protected:
  // Status '2' lets a spouse's W-2 pass without the spouseW2OnNonJoint flag; tests that want the
  // flag switch to '1'. The two numbers differ so that a W-2 showing the wrong person's number is
  // noticed.
  void SetUp() override {
    setStatus('2');
    env.taxpayer().setText(tpos::kSsn, "111-22-3333", tpos::kSsnWidth);
    env.taxpayer().setText(tpos::kSpouseSsn, "444-55-6666", tpos::kSpouseSsnWidth);
  }

  // Stores W-2 `letter` of person ('T' or 'S') with the amounts in cents.
  void storeW2(char letter, char person, SlotValues amounts) {
    // Slots not named in amounts stay 0. The slot numbers index this vector unchecked, so each
    // must be below 130.
    std::vector<Amount> slots(130, 0);
    for (auto [slot, cents] : amounts) slots[slot] = cents;
    std::string strings(2, ' ');
    strings[0] = letter;
    strings[1] = person;
    store.records[key(letter)] = {slots, strings};
  }
  // The instance letter is the sixth character of the key, as in "W010 A".
  static std::string key(char letter) {
    std::string k = recordKeyText(kW2Code);
    k[5] = letter;
    return k;
  }

  // The W-2s summed as the complete calculation sums them.
  void calculate() {
    // The scope lasts only until this helper returns, so a later open() or type() runs the handler
    // outside it, as an edit on screen rather than as part of a calculation.
    CalculatingScope scope(env);
    CalcAll(env, kW2Code, &w2Handler);
  }
  // The W-2 screen opened on instance `letter`: loaded and computed.
  FormRecord& open(char letter) {
    // The key and the current record are set first, then the buffer is filled from the store, and
    // only then does the handler see the loaded and recompute events. A letter that was never
    // stored can be opened too, which is how a new W-2 is made.
    ctx.key = {'W', '0', '1', '0', ' ', letter};
    ctx.record = &records.screen;
    store.getRec(records.screen, key(letter));
    w2Handler(env, *env.ctx.record, ev::kLoaded);
    w2Handler(env, *env.ctx.record, ev::kRecompute);
    return records.screen;
  }
  // A field typed on the open W-2.
  void type(int slot, Amount cents) {
    // The helper changes only the screen buffer and puts nothing into the store, so the handler
    // must adjust the totals from the amounts it counted before.
    records.screen.slots[slot] = cents;
    w2Handler(env, *env.ctx.record, ev::kRecompute);
  }
  void typePerson(char person) {
    records.screen.at(w2::kPerson) = person;
    w2Handler(env, *env.ctx.record, ev::kRecompute);
  }
};

TEST_F(W2Test, EnterDeclaresLetterInstancesAndTheirDescription) {
  EXPECT_EQ(w2Handler(env, *env.ctx.record, ev::kEnter), Answer::kHasInstances);
  EXPECT_EQ(env.state.instanceDescription.position, w2::kEmployerName);
  EXPECT_EQ(env.state.instanceDescription.length, w2::kEmployerNameWidth);
  FormRecord& f = open('C');
  EXPECT_EQ(f.at(w2::kSelector), 'C');
}

// Withholding from one employer is cut to 3,441.00 for social security and 1,887.90 for Medicare
// before it is carried. The warning needs an amount above a limit: exactly 344100 and 188790 cents
// raise none, while Medicare alone at 190000 does.
TEST_F(W2Test, PerEmployerLimitsAndWarning3) {
  struct Case {
    Amount socialSecurityTax, medicareTax;
    Amount limitedSocialSecurity, limitedMedicare;
    bool warned;
  } cases[] = {
      {350000, 100000, 344100, 100000, true},   // more than one employer withholds
      {344100, 188790, 344100, 188790, false},  // exactly the most
      {200000, 190000, 200000, 188790, true},
      {0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.socialSecurityTax);
    // The cases share one fixture, so a warning left from the case before would make an unwarned
    // case fail.
    store.records.clear();
    env.state.warnings.clear();
    storeW2('A', 'T',
            {{w2::kSocialSecurityTax, c.socialSecurityTax}, {w2::kMedicareTax, c.medicareTax}});
    calculate();
    // The calculation works through the screen buffer, and with a single W-2 stored its computed
    // limits are still there afterwards.
    EXPECT_EQ(records.screen.slots[w2::kLimitedSocialSecurityTax], c.limitedSocialSecurity);
    EXPECT_EQ(records.screen.slots[w2::kLimitedMedicareTax], c.limitedMedicare);
    EXPECT_EQ(env.state.warnings.contains(warning::kExcessFica), c.warned);
    // Half a dollar rounds up: 188790 cents give (188790 + 50) / 100 = 1888.
    EXPECT_EQ(env.T(tslot::kSocialSecurityTax), (c.limitedSocialSecurity + 50) / 100);
    EXPECT_EQ(env.T(tslot::kMedicareTax), (c.limitedMedicare + 50) / 100);
  }
}

TEST_F(W2Test, ScreenComputesTheLimitsAndTheOwnersNumber) {
  storeW2('A', 'S',
          {{w2::kSocialSecurityTax, 350000},
           {w2::kSocialSecurityWages, 5000000},
           {w2::kSocialSecurityTips, 12345}});
  FormRecord& f = open('A');
  EXPECT_EQ(f.slots[w2::kSocialSecurityMax], 344100);
  EXPECT_EQ(f.slots[w2::kLimitedSocialSecurityTax], 344100);
  EXPECT_EQ(f.slots[w2::kMedicareMax], 188790);
  // Wages and tips together: 5000000 + 12345 cents. The carry slot checked below holds them as
  // 50123 dollars.
  EXPECT_EQ(f.slots[w2::kSocialSecurityTotal], 5012345);
  EXPECT_EQ(f.text(w2::kSsn, w2::kSsnWidth), "444-55-6666");
  // No calculation has run in this test, so the carry slots below are filled by the screen's
  // recompute alone, and they follow the person to the taxpayer's side.
  typePerson('T');
  EXPECT_EQ(f.text(w2::kSsn, w2::kSsnWidth), "111-22-3333");
  EXPECT_EQ(env.T(tslot::kSocialSecurityTax), 3441);
  EXPECT_EQ(env.T(tslot::kSocialSecurityWages), 50123);
}

TEST_F(W2Test, CentsAreSummedBeforeRounding) {
  storeW2('A', 'T', {{w2::kWages, 49}});
  storeW2('B', 'T', {{w2::kWages, 49}});
  calculate();
  EXPECT_EQ(env.T(tslot::kW2Wages), 1);  // 0.98, where each alone rounds to 0
  EXPECT_EQ(env.T(tslot::kWages), 1);
  // Editing one of them keeps the other's cents.
  open('A');
  EXPECT_EQ(env.T(tslot::kW2Wages), 1);
  type(w2::kWages, 40);
  EXPECT_EQ(env.T(tslot::kW2Wages), 1);  // 0.51 + 0.40 from the rebuilt accumulator
  type(w2::kWages, 0);
  EXPECT_EQ(env.T(tslot::kW2Wages), 1);  // the other W-2's 0.49, as 1.00 - 0.49 = 0.51
}

TEST_F(W2Test, EveryItemGoesToItsPersonsCarrySlot) {
  // Nearly every amount is different, so an item carried to another item's slot shows up. Tips
  // have no slot of their own here: 600.00 of wages and 10.00 of tips arrive as 610.
  SlotValues amounts = {
      {w2::kAdvanceEic, 10000},
      {w2::kFederalWithheld, 20000},
      {w2::kWages, 30000},
      {w2::kChurchIncome, 40000},
      {w2::kSocialSecurityTax, 50000},
      {w2::kSocialSecurityWages, 60000},
      {w2::kSocialSecurityTips, 1000},
      {w2::kMedicareWages, 70000},
      {w2::kMedicareTax, 80000},
      {w2::kStateWithheld, 90000},
      {w2::kLocalWithheld, 110000},
  };
  storeW2('A', 'T', amounts);
  storeW2('B', 'S', amounts);
  // These two come from other forms, not from a W-2. The calculation must leave them in place and
  // add them to the spouse's wages: 300 + 7 + 5 = 312.
  env.T(tslot::kExcessReimbursements + kSpouse) = 7;
  env.T(tslot::kUnreportedTips + kSpouse) = 5;
  calculate();
  const std::pair<int, Amount> carried[] = {
      {tslot::kAdvanceEic, 100},        {tslot::kFederalWithheld, 200},
      {tslot::kW2Wages, 300},           {tslot::kChurchIncome, 400},
      {tslot::kSocialSecurityTax, 500}, {tslot::kSocialSecurityWages, 610},
      {tslot::kMedicareWages, 700},     {tslot::kMedicareTax, 800},
      {tslot::kStateWithheld, 900},     {tslot::kLocalWithheld, 1100},
  };
  for (auto [slot, dollars] : carried) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(env.T(slot), dollars);
    EXPECT_EQ(env.T(slot + kSpouse), dollars);
  }
  EXPECT_EQ(env.T(tslot::kWages), 300);
  EXPECT_EQ(env.T(tslot::kWages + kSpouse), 312);  // with Form 2106 and Form 4137
  EXPECT_FALSE(env.state.spouseW2OnNonJoint);
}

TEST_F(W2Test, ChangingThePersonMovesTheAmountsAtOnce) {
  storeW2('A', 'T', {{w2::kWages, 100000}, {w2::kFederalWithheld, 15000}});
  storeW2('B', 'S', {{w2::kWages, 50000}});
  calculate();
  open('A');
  // The whole contribution must leave one person and join the other: 1000 moves onto the spouse's
  // 500. Switching back afterwards shows that the amounts are taken from the person they were last
  // counted for.
  typePerson('S');
  EXPECT_EQ(env.T(tslot::kW2Wages), 0);
  EXPECT_EQ(env.T(tslot::kW2Wages + kSpouse), 1500);
  EXPECT_EQ(env.T(tslot::kFederalWithheld), 0);
  EXPECT_EQ(env.T(tslot::kFederalWithheld + kSpouse), 150);
  EXPECT_EQ(env.T(tslot::kWages + kSpouse), 1500);
  typePerson('T');
  EXPECT_EQ(env.T(tslot::kW2Wages), 1000);
  EXPECT_EQ(env.T(tslot::kW2Wages + kSpouse), 500);
}

TEST_F(W2Test, ANewW2AddsToTheOthers) {
  storeW2('A', 'T', {{w2::kWages, 100000}});
  calculate();
  open('B');
  type(w2::kWages, 25050);
  // 1,000.00 + 250.50 = 1,250.50, which rounds up to 1251.
  EXPECT_EQ(env.T(tslot::kW2Wages), 1251);
}

TEST_F(W2Test, ErasingAW2TakesItOutOfTheTotals) {
  storeW2('A', 'T', {{w2::kWages, 100000}});
  storeW2('B', 'T', {{w2::kWages, 50000}});
  calculate();
  FormRecord& f = open('B');
  // The handler has to agree before the record is erased, and the test stops here if it does not.
  // The loaded and recompute events that follow the erasure bring the totals down from 1500 to
  // 1000.
  ASSERT_EQ(w2Handler(env, *env.ctx.record, ev::kErase), Answer::kYes);
  store.eraRec(f);
  w2Handler(env, *env.ctx.record, ev::kLoaded);
  w2Handler(env, *env.ctx.record, ev::kRecompute);
  EXPECT_EQ(env.T(tslot::kW2Wages), 1000);
  EXPECT_EQ(env.T(tslot::kWages), 1000);
}

TEST_F(W2Test, LargeW2sDoNotOverflow) {
  // Three W-2s of $9,000,000.00: 2,700,000,000 cents pass 32 bits.
  for (char letter : {'A', 'B', 'C'}) storeW2(letter, 'T', {{w2::kWages, 900000000}});
  calculate();
  EXPECT_EQ(env.T(tslot::kW2Wages), 27000000);
  open('B');
  // The edit takes one W-2 out of the large sum and puts it back a cent higher, so this path needs
  // the wide arithmetic too. The extra cent is lost in rounding.
  type(w2::kWages, 900000001);
  EXPECT_EQ(env.T(tslot::kW2Wages), 27000000);
  EXPECT_EQ(env.T(tslot::kWages), 27000000);
}

TEST_F(W2Test, CalculationStartsFromNothingAndReportsASpousesW2) {
  env.T(tslot::kW2Wages) = 999;  // left from before: the calculation rebuilds it
  setStatus('1');
  storeW2('A', 'S', {{w2::kWages, 10000}});
  calculate();
  EXPECT_EQ(env.T(tslot::kW2Wages), 0);
  EXPECT_EQ(env.T(tslot::kW2Wages + kSpouse), 100);
  // The flag does not stop the amount from being carried: the spouse's slot still gets its 100.
  EXPECT_TRUE(env.state.spouseW2OnNonJoint);
  // Instances are not written back.
  EXPECT_EQ(stored("W010 A")->slots[w2::kSocialSecurityMax], 0);
}

TEST_F(W2Test, CompleteCalculationRaisesWarnings3And12) {
  setStatus('1');
  storeW2('A', 'S', {{w2::kWages, 6000000}, {w2::kSocialSecurityTax, 350000}});
  CompleteCalculation(env);
  EXPECT_TRUE(env.state.warnings.contains(warning::kExcessFica));
  EXPECT_TRUE(env.state.warnings.contains(warning::kSpouseW2));
  EXPECT_EQ(env.T(tslot::kSocialSecurityTax + kSpouse), 3441);
  EXPECT_EQ(env.T(tslot::kWages + kSpouse), 60000);
}

class W2TotalsTest : public ::testing::Test, public FormsFixture {
 protected:
  // Nothing is loaded from the store: the handler works on the carry slots and on whatever the
  // test has already put into the screen buffer, so both must be set before this call.
  FormRecord& compute() {
    ctx.record = &records.screen;
    w2TotalsHandler(env, *env.ctx.record, ev::kRecompute);
    return records.screen;
  }
};

// The screen has three blocks, taxpayer, spouse and total, that use the same line offsets from
// different bases. Amounts here are whole dollars, so the Medicare limit of 1,887.90 appears as
// 1888.
TEST_F(W2TotalsTest, BlocksTotalsAndExcessTax) {
  using namespace w2t;
  const std::pair<int, Amount> carries[] = {
      {tslot::kAdvanceEic, 1},
      {tslot::kFederalWithheld, 2},
      {tslot::kW2Wages, 60000},
      {tslot::kExcessReimbursements, 300},
      {tslot::kUnreportedTips, 200},
      {tslot::kChurchIncome, 5},
      {tslot::kSocialSecurityTax, 3441},
      {tslot::kSocialSecurityWages, 55500},
      {tslot::kMedicareWages, 60000},
      {tslot::kMedicareTax, 870},
      {tslot::kStateWithheld, 6},
      {tslot::kLocalWithheld, 7},
      {tslot::kTipsSocialSecurityTax, 12},
      {tslot::kTipsMedicareTax, 3},
      {tslot::kSocialSecurityTax + kSpouse, 2000},
      {tslot::kMedicareTax + kSpouse, 1800},
      {tslot::kTipsMedicareTax + kSpouse, 50},
  };
  for (auto [slot, value] : carries) env.T(slot) = value;
  // These stand for amounts typed on the screen itself. They count towards the tax paid by each
  // person but are not part of the carry slots.
  records.screen.slots[kTaxpayerBase + kFurtherSocialSecurity] = 100;
  records.screen.slots[kSpouseBase + kFurtherMedicare] = 40;
  FormRecord& f = compute();
  // Excess is worked out per person and never below zero: the taxpayer's Medicare of 870 + 3 = 873
  // is under 1888 and gives 0, while the spouse's 1890 gives 2. The tax lines of the total block
  // add only the W-2 carries, 3441 + 2000 = 5441, without tip tax or typed amounts.
  const std::pair<int, Amount> lines[] = {
      {kTaxpayerBase + kAdvanceEic, 1},
      {kTaxpayerBase + kFederalWithheld, 2},
      {kTaxpayerBase + kW2Wages, 60000},
      {kTaxpayerBase + kExcessReimbursements, 300},
      {kTaxpayerBase + kTipIncome, 200},
      {kTaxpayerBase + kLine7Wages, 60500},
      {kTaxpayerBase + kChurchIncome, 5},
      {kTaxpayerBase + kSocialSecurityWages, 55500},
      {kTaxpayerBase + kMedicareWages, 60000},
      {kTaxpayerBase + kStateWithheld, 6},
      {kTaxpayerBase + kLocalWithheld, 7},
      {kTaxpayerBase + kSocialSecurityPaid, 3553},  // 3441 + 12 + 100
      {kTaxpayerBase + kSocialSecurityMax, 3441},
      {kTaxpayerBase + kExcessSocialSecurity, 112},
      {kTaxpayerBase + kMedicarePaid, 873},
      {kTaxpayerBase + kExcessMedicare, 0},
      {kTaxpayerBase + kExcess, 112},
      {kSpouseBase + kSocialSecurityPaid, 2000},
      {kSpouseBase + kExcessSocialSecurity, 0},
      {kSpouseBase + kMedicarePaid, 1890},  // 50 + 1800 + 40
      {kSpouseBase + kMedicareMax, 1888},
      {kSpouseBase + kExcessMedicare, 2},
      {kSpouseBase + kExcess, 2},
      {kTotalBase + kLine7Wages, 60500},
      {kTotalBase + kSocialSecurityTax, 5441},
      {kTotalBase + kMedicareTax, 2670},
      {kTotalBase + kExcess, 114},
  };
  for (auto [slot, value] : lines) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(f.slots[slot], value);
  }
  // Despite its name, this slot carries the excess of both taxes for both persons: 112 + 2 = 114.
  EXPECT_EQ(env.T(tslot::kExcessSocialSecurity), 114);
}

}  // namespace
}  // namespace corv
