#include "forms/schedule_se.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/complete_calculation.h"
#include "forms/warnings.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace schse;
using SlotValues = std::vector<std::pair<int, Amount>>;

class ScheduleSETest : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override { setStatus('2'); }

  // The screen opened on person's instance ('T' or 'S'), loaded but not yet computed.
  FormRecord& open(char person) {
    ctx.key = {'S', '0', '1', '0', ' ', person};
    ctx.record = &records.screen;
    std::string k = recordKeyText(kScheduleSECode);
    k[5] = person;
    store.getRec(records.screen, k);
    scheduleSEHandler(env, *env.ctx.record, ev::kLoaded);
    return records.screen;
  }
};

struct Case {
  const char* what;
  SlotValues carries;  // taxpayer's carry slots (the spouse's follow)
  SlotValues entries;
  std::string answers;  // positions 2 and 3: farm / nonfarm optional method elected
  SlotValues expected;
  std::string allowed;  // positions 6-11
};

// Every case is computed for the taxpayer and, shifted to the spouse's carry slots, for
// the spouse, whose instance must read only the spouse's amounts.
TEST_F(ScheduleSETest, Lines) {
  const std::vector<Case> cases = {
      {"399 after the 92.35% factor is no self-employment",
       {{tslot::kScheduleCSeNet, 432}, {tslot::kScheduleCSeGross, 500}},
       {},
       "  ",
       {{kNonfarmLine, 432}, {kReduced, 399}, {kSelfEmployment, 0}, {kTax, 0}},
       "YESNO "},
      {"401 after the factor counts",
       {{tslot::kScheduleCSeNet, 434}, {tslot::kScheduleCSeGross, 5000}},
       {},
       "  ",
       {{kReduced, 401},
        {kSelfEmployment, 401},
        {kSocialSecurityPart, 50},
        {kMedicarePart, 12},
        {kTax, 62}},
       "YESYES"},
      {"social security part limited by W-2 wages to 25500",
       {{tslot::kScheduleCSeNet, 70000},
        {tslot::kSocialSecurityWages, 30000},
        {tslot::kMedicareWages, 30000}},
       {},
       "  ",
       {{kReduced, 64645},
        {kNetEarnings, 64645},
        {kWageBase, 55500},
        {kSocialSecurityTotal, 30000},
        {kWageBaseLeft, 25500},
        {kSocialSecurityPart, 3162},
        {kMedicareBase, 130200},
        {kMedicareBaseLeft, 100200},
        {kMedicarePart, 1875},
        {kTax, 5037}},
       "YESNO "},
      {"wages and tips above the base leave only the Medicare part",
       {{tslot::kScheduleCSeNet, 10000},
        {tslot::kSocialSecurityWages, 50000},
        {tslot::kTipsForSocialSecurity, 6000},
        {tslot::kMedicareWages, 129000},
        {tslot::kTipsForMedicare, 500}},
       {{kRrta, 1000}},
       "  ",
       {{kSocialSecurityWages, 51000},
        {kSocialSecurityTips, 6000},
        {kSocialSecurityTotal, 57000},
        {kWageBaseLeft, 0},
        {kSocialSecurityPart, 0},
        {kRrtaForMedicare, 1000},
        {kMedicareWages, 130000},
        {kMedicareTotal, 130500},
        {kMedicareBaseLeft, 0},
        {kTax, 0}},
       "YESNO "},
      {"church income of 108 gives 99.74, which rounds to 100 but stays below it",
       {{tslot::kChurchIncome, 108}},
       {},
       "  ",
       {{kChurchReduced, 0}, {kNetEarnings, 0}, {kTax, 0}},
       "YESNO "},
      {"church income of 109 gives 100.66 and counts",
       {{tslot::kChurchIncome, 109}},
       {},
       "  ",
       {{kChurchReduced, 101}, {kNetEarnings, 101}, {kTax, 16}},
       "YESNO "},
      {"church income beyond 32 bits once multiplied by the factor",
       {{tslot::kChurchIncome, 1000000}},
       {},
       "  ",
       {{kChurchReduced, 923500}, {kNetEarnings, 923500}, {kTax, 10658}},
       "YESNO "},
      {"church income of 107 stays below 100",
       {{tslot::kChurchIncome, 107}},
       {},
       "  ",
       {{kChurchReduced, 0}, {kTax, 0}},
       "YESNO "},
      {"a loss is not reduced and gives no tax",
       {{tslot::kScheduleCSeNet, -3000}, {tslot::kScheduleFNet, 1000}},
       {{kOtherNonfarm, 500}},
       "  ",
       {{kFarmLine, 1000},
        {kNonfarmLine, -2500},
        {kCombined, -1500},
        {kReduced, -1500},
        {kSelfEmployment, 0},
        {kTax, 0}},
       "YESNO "},
      {"farm method allowed at gross farm income of 2400 whatever the profit",
       {{tslot::kScheduleFGross, 2000}, {tslot::kScheduleFNet, 5000}},
       {{kFarmGrossOther, 400}},
       "Y ",
       {{kFarmGross, 2400},
        {kFarmOptional, 1600},
        {kFarmLine, 0},
        {kOptionalMaximum, 1600},
        {kOptionalTotal, 1600},
        {kSelfEmployment, 1600}},
       "YESNO "},
      {"farm method refused at 2401 with a profit of 1733",
       {{tslot::kScheduleFGross, 2401}, {tslot::kScheduleFNet, 1733}},
       {},
       "Y ",
       {{kFarmOptional, 0}, {kFarmLine, 1733}, {kReduced, 1600}},
       "NO NO "},
      {"farm method allowed at 2401 with a profit of 1732",
       {{tslot::kScheduleFGross, 2401}, {tslot::kScheduleFNet, 1732}},
       {},
       "Y ",
       {{kFarmOptional, 1600}, {kFarmLine, 0}},
       "YESNO "},
      {"farm method allowed at a gross farm loss adds nothing and leaves the 1600 whole",
       {{tslot::kScheduleFGross, -600},
        {tslot::kScheduleFNet, -2000},
        {tslot::kScheduleCSeNet, 200},
        {tslot::kScheduleCSeGross, 3000}},
       {},
       "YY",
       {{kFarmGross, -600},
        {kFarmOptional, 0},
        {kFarmLine, 0},
        {kOptionalLeft, 1600},
        {kNonfarmOptional, 1600},
        {kOptionalTotal, 1600},
        {kSelfEmployment, 1600},
        {kTax, 244}},
       "YESYES"},
      {"nonfarm method: two-thirds of gross nonfarm income",
       {{tslot::kScheduleCSeNet, 1000}, {tslot::kScheduleCSeGross, 2000}},
       {},
       " Y",
       {{kNonfarmGross, 2000},
        {kOptionalLeft, 1600},
        {kNonfarmOptional, 1333},
        {kNonfarmLine, 0},
        {kCombined, 0},
        {kOptionalTotal, 1333},
        {kSelfEmployment, 1333}},
       "YESYES"},
      {"nonfarm method allowed but not elected",
       {{tslot::kScheduleCSeNet, 1000}, {tslot::kScheduleCSeGross, 2000}},
       {},
       "  ",
       {{kOptionalLeft, 0}, {kNonfarmOptional, 0}, {kNonfarmLine, 1000}, {kReduced, 924}},
       "YESYES"},
      {"both methods share the 1600 maximum",
       {{tslot::kScheduleFGross, 1500},
        {tslot::kScheduleCSeNet, 200},
        {tslot::kScheduleCSeGross, 3000}},
       {},
       "YY",
       {{kFarmOptional, 1000},
        {kOptionalLeft, 600},
        {kNonfarmOptional, 600},
        {kOptionalTotal, 1600},
        {kSelfEmployment, 1600}},
       "YESYES"},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 2; ++i) {
      for (int n = tslot::kFirstTracked; n <= tslot::kLastTracked; ++n) env.T(n) = 0;
      for (auto [slot, x] : c.carries) env.T(slot + i) = x;
      FormRecord& f = open(i == 0 ? kTaxpayerSelector : kSpouseSelector);
      for (auto [slot, x] : c.entries) f.slots[slot] = x;
      f.at(kFarmElected) = c.answers[0];
      f.at(kNonfarmElected) = c.answers[1];
      scheduleSEHandler(env, *env.ctx.record, ev::kRecompute);
      for (auto [slot, x] : c.expected) {
        EXPECT_EQ(f.slots[slot], x) << c.what << ", person " << i << ", slot " << slot;
      }
      EXPECT_EQ(f.text(kFarmAllowed, 6), c.allowed) << c.what;
      Amount tax = f.slots[kTax];
      EXPECT_EQ(env.T(tslot::kSelfEmploymentTax + i), tax) << c.what;
      EXPECT_EQ(env.T(tslot::kHalfSeTax + i), (tax + 1) / 2) << c.what;  // halves round up
      EXPECT_EQ(env.T(tslot::kSelfEmploymentTax + 1 - i), 0) << c.what;
    }
  }
}

// The carried net earnings: before the factor and the optional methods for the IRA
// worksheet, with the optional amounts for the earned income credit and Form 2441.
TEST_F(ScheduleSETest, CarriedEarnings) {
  env.T(tslot::kScheduleCSeNet + kSpouse) = 1000;
  env.T(tslot::kScheduleCSeGross + kSpouse) = 2000;
  env.T(tslot::kScheduleFNet + kSpouse) = 300;
  env.T(tslot::kScheduleFGross + kSpouse) = 900;
  FormRecord& f = open(kSpouseSelector);
  f.at(kNonfarmElected) = kYes;
  scheduleSEHandler(env, *env.ctx.record, ev::kRecompute);
  EXPECT_EQ(env.T(tslot::kSeEarnings + kSpouse), 1300);
  // Farm line 300 stays; the nonfarm optional amount is 1333.
  EXPECT_EQ(env.T(tslot::kSeEarningsForEic + kSpouse), 1633);
  EXPECT_EQ(env.T(tslot::kSeEarningsFor2441 + kSpouse), 1633);
  EXPECT_EQ(env.T(tslot::kSeEarnings), 0);
}

TEST_F(ScheduleSETest, EventsAndRecordCreation) {
  EXPECT_EQ(scheduleSEHandler(env, *env.ctx.record, ev::kEnter), Answer::kHasInstances);
  FormRecord& f = open(kSpouseSelector);
  EXPECT_EQ(f.at(kSelector), kSpouseSelector);
  scheduleSEHandler(env, *env.ctx.record, ev::kRecompute);
  EXPECT_FALSE(f.modified);  // no tax: an absent record stays absent
  env.T(tslot::kScheduleCSeNet + kSpouse) = 5000;
  scheduleSEHandler(env, *env.ctx.record, ev::kRecompute);
  EXPECT_TRUE(f.modified);
}

// The complete calculation stores a person's schedule once it has a tax, and reports a
// spouse's schedule on a return that is not joint.
TEST_F(ScheduleSETest, CalculationStoresAndWarns) {
  setStatus('1');
  env.T(tslot::kScheduleCSeNet + kSpouse) = 5000;
  {
    CalculatingScope scope(env);
    CalcSpouse(env, kScheduleSECode, 1, &scheduleSEHandler, 1);
  }
  ASSERT_NE(stored("S010 S"), nullptr);
  EXPECT_EQ(stored("S010 S")->slots[kTax], 707);  // 4618 x 15.3%: 573 + 134
  EXPECT_EQ(stored("S010 S")->strings.substr(0, 1), "S");
  EXPECT_TRUE(env.state.spouseOnNonJoint);
}

}  // namespace
}  // namespace corv
