#include "forms/form2106.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/complete_calculation.h"
#include "forms/form1040.h"
#include "forms/schedule_a.h"
#include "forms/warnings.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace f2106;
using SlotValues = std::vector<std::pair<int, Amount>>;
using Texts = std::vector<std::pair<int, char>>;

constexpr int kV2 = kVehicleStep;  // vehicle 2's slots

class Form2106Test : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override { setStatus('2'); }

  static std::string key(char person) {
    std::string k = recordKeyText(kForm2106Code);
    k[5] = person;
    return k;
  }
  // Person's form with the entries typed, computed as its screens compute it.
  FormRecord& compute(char person, const SlotValues& amounts, const Texts& answers = {}) {
    ctx.key = {'2', '1', '0', '6', 'A', person};
    ctx.record = &records.screen;
    store.getRec(records.screen, key(person));
    form2106Handler(env, records.screen, ev::kLoaded);
    for (auto [slot, x] : amounts) records.screen.slots[slot] = x;
    for (auto [p, c] : answers) records.screen.at(p) = c;
    form2106Handler(env, records.screen, ev::kRecompute);
    return records.screen;
  }
  // Person's form as its screens leave it in the return.
  void storeForm(char person, const SlotValues& amounts, const Texts& answers = {}) {
    FormRecord& f = compute(person, amounts, answers);
    f.modified = true;
    store.putRec(f, 0);
  }
};

struct VehicleCase {
  const char* what;
  SlotValues entries;
  Texts answers;
  SlotValues expected;
};

// Part II: the standard mileage rate, actual expenses with depreciation, and the entries
// that would divide by 0 or leave 32 bits.
TEST_F(Form2106Test, Vehicles) {
  const std::vector<VehicleCase> cases = {
      {"standard rate: 60% and 28 cents a mile; the second vehicle's 700.28 rounds to 700",
       {{kTotalMiles, 10000},
        {kBusinessMiles, 6000},
        {kCommutingMiles, 1500},
        {kTotalMiles + kV2, 5000},
        {kBusinessMiles + kV2, 2501}},
       {},
       {{kBusinessPercent, 6000},
        {kOtherMiles, 2500},
        {kBusinessPercent + kV2, 5002},
        {kStandardMileage, 1680 + 700},
        {kVehicleExpense, 2380}}},
      {"actual expenses: 75% of the operating costs and the limited depreciation",
       {{kTotalMiles, 20000},
        {kBusinessMiles, 15000},
        {kOperating, 4000},
        {kRentals, 1200},
        {kInclusion, 200},
        {kBasis, 16000},
        {kDepreciationPercent, 2000},
        {kLimit, 2660}},
       {{kActualExpenses, kYes}},
       {{kBusinessPercent, 7500},
        {kRentalsNet, 1000},
        {kActualTotal, 5000},
        {kBusinessShare, 3750},
        {kBusinessBasis, 12000},
        {kDepreciation, 2400},
        {kDepreciationTotal, 2400},
        {kLimitShare, 1995},
        {kDepreciationAllowed, 1995},
        {kDepreciationCarried, 1995},
        {kActualExpense, 5745},
        {kStandardMileage, 0},
        {kVehicleExpense, 5745}}},
      {"a section 179 deduction within the limit",
       {{kTotalMiles, 10000},
        {kBusinessMiles, 10000},
        {kBasis, 12000},
        {kSection179, 2000},
        {kDepreciationPercent, 2000},
        {kLimit, 2660}},
       {{kActualExpenses, kYes}},
       {{kBusinessPercent, 10000},
        {kBusinessBasis, 10000},
        {kDepreciation, 2000},
        {kDepreciationTotal, 4000},
        {kLimitShare, 2660},
        {kDepreciationAllowed, 2660}}},
      {"no total mileage: no business use, and the section 179 deduction is not taken back",
       {{kBusinessMiles, 500},
        {kOperating, 900},
        {kBasis, 12000},
        {kSection179, 3000},
        {kDepreciationPercent, 2000},
        {kLimit, 2660}},
       {{kActualExpenses, kYes}},
       {{kBusinessPercent, 0},
        {kBusinessShare, 0},
        {kBusinessBasis, 0},
        {kDepreciation, 0},
        {kDepreciationTotal, 3000},
        {kLimitShare, 0},
        {kDepreciationAllowed, 0},
        {kActualExpense, 0},
        {kOtherMiles, -500}}},
      {"a negative total mileage is no business use either",
       {{kTotalMiles, -100}, {kBusinessMiles, 50}},
       {},
       {{kBusinessPercent, 0}, {kStandardMileage, 14}}},
      {"business miles beyond the total count as full use, exactly, past 32 bits",
       {{kTotalMiles, 1},
        {kBusinessMiles, 250000},
        {kTotalMiles + kV2, 3},
        {kBusinessMiles + kV2, 2}},
       {},
       {{kBusinessPercent, kFullUse}, {kBusinessPercent + kV2, 6667}}},
      {"negative business miles are no business use and earn no mileage allowance",
       {{kTotalMiles, 1000},
        {kBusinessMiles, -400},
        {kOperating, 800},
        {kTotalMiles + kV2, 1000},
        {kBusinessMiles + kV2, -400}},
       {{kActualExpenses, kYes}},
       {{kBusinessPercent, 0},
        {kActualExpense, 0},
        {kBusinessPercent + kV2, 0},
        {kStandardMileage, 0},
        {kVehicleExpense, 0}}},
      {"a depreciation percentage over 100% counts as 100%, a negative one as 0",
       {{kTotalMiles, 100},
        {kBusinessMiles, 100},
        {kBasis, 8000},
        {kDepreciationPercent, 99999},
        {kLimit, 9000},
        {kTotalMiles + kV2, 100},
        {kBusinessMiles + kV2, 100},
        {kBasis + kV2, 8000},
        {kDepreciationPercent + kV2, -2000},
        {kLimit + kV2, 9000}},
       {{kActualExpenses, kYes}, {kActualExpenses + 1, kYes}},
       {{kDepreciation, 8000},
        {kDepreciationAllowed, 8000},
        {kDepreciation + kV2, 0},
        {kDepreciationAllowed + kV2, 0}}},
      {"the standard rate clears the computed actual-expense lines, keeps the typed ones",
       {{kTotalMiles, 1000},
        {kBusinessMiles, 1000},
        {kOperating, 700},
        {kBasis, 5000},
        {kActualTotal, 11},
        {kBusinessShare, 12},
        {kActualExpense, 13},
        {kBusinessBasis, 14},
        {kDepreciationAllowed, 15},
        {kDepreciationCarried, 16},
        {kRentalsNet, 17}},
       {{kActualExpenses, 'N'}},
       {{kOperating, 700},
        {kBasis, 5000},
        {kActualTotal, 0},
        {kBusinessShare, 0},
        {kActualExpense, 0},
        {kBusinessBasis, 0},
        {kDepreciationAllowed, 0},
        {kDepreciationCarried, 0},
        {kRentalsNet, 0},
        {kStandardMileage, 280}}},
  };
  for (const VehicleCase& c : cases) {
    FormsFixture f;
    FormRecord r(130, 769, true);
    r.at(kSelector) = kTaxpayerSelector;
    for (auto [slot, x] : c.entries) r.slots[slot] = x;
    for (auto [p, ch] : c.answers) r.at(p) = ch;
    ComputeForm2106(f.env, r);
    for (auto [slot, x] : c.expected) EXPECT_EQ(r.slots[slot], x) << c.what << ": slot " << slot;
    std::vector<Amount> first = r.slots;
    ComputeForm2106(f.env, r);
    EXPECT_EQ(r.slots, first) << c.what << ": a second compute changes nothing";
  }
}

TEST(BusinessUsePercentTest, IsExactAndHeldToFullUse) {
  const struct {
    Amount business, total, expected;
  } cases[] = {
      {6000, 10000, 6000}, {1, 3, 3333}, {2, 3, 6667}, {250000, 1, 10000}, {999999999, 1, 10000},
      {5, 0, 0},           {5, -7, 0},   {-5, 7, 0},   {0, 0, 0},          {1, 999999999, 0},
      {INT32_MIN, -1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BusinessUsePercent(c.business, c.total), c.expected)
        << c.business << " / " << c.total;
  }
}

struct ExpensesCase {
  const char* what;
  SlotValues entries;
  SlotValues expected;
};

// Part I: reimbursements, the 20% of meals and entertainment, and the excess reported as
// income.
TEST_F(Form2106Test, ExpensesAndReimbursements) {
  const std::vector<ExpensesCase> cases = {
      {"line 5 of 1001 keeps 801 after its 20% of 200.2",
       {{kParking, 100}, {kTravel, 2000}, {kOtherExpense, 300}, {kMeals, 1001}},
       {{kOtherTotal, 2400},
        {kMealsTotal, 1001},
        {kOtherNet, 2400},
        {kMealsNet, 1001},
        {kMealsReduction, 200},
        {kMealsAllowed, 801},
        {kOtherAllowed, 2400},
        {kTotal, 3201},
        {kExcessReimbursed, 0}}},
      {"reimbursements above column A are income, column A deducts nothing",
       {{kTravel, 1000}, {kOtherReimbursed, 1500}, {kMeals, 500}, {kMealsReimbursed, 100}},
       {{kOtherNet, -500},
        {kExcessReimbursed, 500},
        {kOtherAllowed, 0},
        {kMealsNet, 400},
        {kMealsReduction, 80},
        {kMealsAllowed, 320},
        {kTotal, 320}}},
      {"meals reimbursed beyond their cost leave column B at 0",
       {{kTravel, 1000}, {kMeals, 500}, {kMealsReimbursed, 900}},
       {{kMealsNet, 0}, {kMealsAllowed, 0}, {kTotal, 1000}, {kExcessReimbursed, 0}}},
  };
  for (const ExpensesCase& c : cases) {
    FormsFixture f;
    FormRecord r(130, 769, true);
    r.at(kSelector) = kTaxpayerSelector;
    for (auto [slot, x] : c.entries) r.slots[slot] = x;
    ComputeForm2106(f.env, r);
    for (auto [slot, x] : c.expected) EXPECT_EQ(r.slots[slot], x) << c.what << ": slot " << slot;
    EXPECT_EQ(f.env.T(tslot::kExcessReimbursements), r.slots[kExcessReimbursed]) << c.what;
  }
}

// Line 11 goes to one place: Form 1040 line 30 for a qualified performing artist (even
// when both answers are Y), Schedule A line 25 for a handicapped employee, else Schedule A
// line 19; each person's form posts to that person's slots, and a changed answer moves it.
TEST_F(Form2106Test, LineElevenGoesToOnePlace) {
  const struct {
    char artist, handicapped;
    int slot;
  } cases[] = {
      {'Y', 'Y', tslot::kPerformingArtists},
      {'Y', 'N', tslot::kPerformingArtists},
      {'N', 'Y', tslot::kNotSubjectToFloor},
      {' ', ' ', tslot::kEmployeeExpenses},
  };
  const int targets[] = {tslot::kPerformingArtists, tslot::kNotSubjectToFloor,
                         tslot::kEmployeeExpenses};
  for (char person : {kTaxpayerSelector, kSpouseSelector}) {
    int s = person == kSpouseSelector ? kSpouse : 0;
    for (int t : targets) env.T(t) = env.T(t + kSpouse) = 0;  // the other person's form is gone
    for (const auto& c : cases) {
      compute(person, {{kTravel, 1234}, {kOtherReimbursed, 34}},
              {{kPerformingArtist, c.artist}, {kHandicapped, c.handicapped}});
      for (int t : targets) {
        EXPECT_EQ(env.T(t + s), t == c.slot ? 1200 : 0)
            << person << " " << c.artist << c.handicapped << " slot " << t;
        EXPECT_EQ(env.T(t + kSpouse - s), 0) << "the other person's slot " << t;
      }
    }
  }
}

// A spouse's form on a return that is not joint is reported, whichever place its line 11
// goes to, and even when it only reports excess reimbursements.
TEST_F(Form2106Test, SpousesFormOnANonJointReturn) {
  const std::vector<Texts> answers = {{}, {{kPerformingArtist, kYes}}, {{kHandicapped, kYes}}};
  const std::vector<SlotValues> amounts = {{{kTravel, 100}}, {{kOtherReimbursed, 100}}};
  for (const Texts& a : answers) {
    for (const SlotValues& x : amounts) {
      for (char status : {'1', '2'}) {
        FormsFixture f;
        f.setStatus(status);
        std::vector<Amount> slots(130, 0);
        for (auto [slot, v] : x) slots[slot] = v;
        std::string text(5, ' ');
        text[0] = kSpouseSelector;
        for (auto [p, c] : a) text[p - 1] = c;
        f.store.records[key(kSpouseSelector)] = {slots, text};
        CompleteCalculation(f.env);
        EXPECT_EQ(f.env.state.warnings.contains(warning::kSpouseForm2106), status == '1')
            << a.size() << " " << x.front().first << " " << status;
      }
    }
  }
}

// The whole return: the calculation recomputes both forms, so the excess reimbursement is
// wages on Form 1040 line 7 and line 11 reaches Schedule A and Form 1040 line 30 whatever
// the stored carries were; a second calculation changes no record and no warning.
TEST_F(Form2106Test, CompleteCalculationCarriesEachPersonsForm) {
  storeForm(kTaxpayerSelector,
            {{kTotalMiles, 10000}, {kBusinessMiles, 6000}, {kParking, 120}, {kMeals, 1000}});
  storeForm(kSpouseSelector, {{kTravel, 300}, {kOtherReimbursed, 800}, {kMeals, 400}},
            {{kPerformingArtist, kYes}});
  for (int n :
       {tslot::kExcessReimbursements, tslot::kEmployeeExpenses, tslot::kPerformingArtists}) {
    env.T(n) = env.T(n + kSpouse) = 99999;  // stale carries the calculation replaces
  }
  CompleteCalculation(env);
  EXPECT_EQ(env.T(tslot::kEmployeeExpenses), 1680 + 120 + 800);
  EXPECT_EQ(env.T(tslot::kEmployeeExpenses + kSpouse), 0);
  EXPECT_EQ(env.T(tslot::kPerformingArtists + kSpouse), 320);
  EXPECT_EQ(env.T(tslot::kExcessReimbursements), 0);
  EXPECT_EQ(env.T(tslot::kExcessReimbursements + kSpouse), 500);
  EXPECT_EQ(env.T(tslot::kWages + kSpouse), 500);
  EXPECT_EQ(stored("1040A")->slots[f1040a::kPerformingArtists], 320);
  EXPECT_FALSE(env.state.warnings.contains(warning::kSpouseForm2106));

  expectSecondCalculationChangesNothing();
}

TEST_F(Form2106Test, EnterDeclaresTheTaxpayerSpouseInstances) {
  EXPECT_EQ(form2106Handler(env, *env.ctx.record, ev::kEnter), Answer::kHasInstances);
}

}  // namespace
}  // namespace corv
