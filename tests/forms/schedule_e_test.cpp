#include "forms/schedule_e.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "forms/arithmetic.h"
#include "forms/complete_calculation.h"
#include "forms/form1040.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace sche;
using SlotValues = std::vector<std::pair<int, Amount>>;

class ScheduleETest : public ::testing::Test, public FormsFixture {
 protected:
  ScheduleETest() {
    env.setFieldEnterable = [this](int field, bool on) { enterable[field] = on; };
  }

  static std::string key(char letter) {
    std::string k = recordKeyText(kScheduleECode);
    k[5] = letter;
    return k;
  }
  // The property screen opened on `letter`: loaded and computed, with the screen's line 18
  // description fields in its field table.
  FormRecord& openProperty(char letter, SlotValues amounts = {}) {
    ctx.key = {'E', '0', '1', '0', ' ', letter};
    ctx.record = &records.screen;
    ctx.fields.clear();
    for (int r = 0; r < kOtherRows; ++r) {
      CurrentField f;
      f.number = 7 + 3 * r;
      f.slot = kOtherDescription + kOtherDescriptionStep * r;
      f.width = kOtherDescriptionWidth;
      f.notify = kNotifyShared;
      f.input = true;
      ctx.fields.push_back(f);
    }
    store.getRec(records.screen, key(letter));
    scheduleERentsHandler(env, records.screen, ev::kLoaded);
    for (auto [slot, x] : amounts) records.screen.slots[slot] = x;
    if (!amounts.empty()) records.screen.modified = true;
    scheduleERentsHandler(env, records.screen, ev::kRecompute);
    return records.screen;
  }
  // Leaves the property screen as the data-entry loop does: evMayLeave, then the write.
  void leaveProperty() {
    scheduleERentsHandler(env, records.screen, ev::kMayLeave);
    store.putRec(records.screen, 0);
  }
  // A single record of code typed with amounts and computed by handler.
  FormRecord& typeRecord(std::string_view code, FormHandler handler, SlotValues amounts) {
    ctx.record = &records.screen;
    store.getRec(records.screen, code);
    for (auto [slot, x] : amounts) records.screen.slots[slot] = x;
    records.screen.modified = true;
    handler(env, records.screen, ev::kRecompute);
    return records.screen;
  }
  unsigned flags() { return static_cast<unsigned>(env.T(tslot::kScheduleEPresent)); }

  std::map<int, bool> enterable;
};

// Lines 19-23 and the result carried, for one property.
TEST(SchedulePropertyTest, LinesAndTheLimitedRentalLoss) {
  struct Case {
    const char* what;
    SlotValues typed;
    Amount line22, line23, result;
  };
  const Case cases[] = {
      {"rental loss limited by the part not allowed",
       {{kRents, 2000}, {kRepairs, 6000}, {kDepreciation, 4000}, {kLossNotAllowed, 3000}},
       -8000,
       -5000,
       -5000},
      {"the part not allowed typed with a minus sign",
       {{kRents, 2000}, {kRepairs, 6000}, {kDepreciation, 4000}, {kLossNotAllowed, -3000}},
       -8000,
       -5000,
       -5000},
      {"a part not allowed beyond the loss leaves nothing deductible, never income",
       {{kRents, 1000}, {kTaxes, 2000}, {kLossNotAllowed, 5000}},
       -1000,
       0,
       0},
      {"royalties present: the loss is not limited",
       {{kRoyalties, 500}, {kFirstExpense, 8500}, {kLossNotAllowed, 3000}},
       -8000,
       0,
       -8000},
      {"income is carried whole",
       {{kRents, 9000}, {kUtilities, 1000}, {kLastOther, 500}, {kLossNotAllowed, 3000}},
       7500,
       0,
       7500},
  };
  for (const Case& c : cases) {
    FormRecord f(130, 769, false);
    for (auto [slot, x] : c.typed) f.slots[slot] = x;
    ComputeProperty(f);
    EXPECT_EQ(f.slots[kIncomeOrLoss], c.line22) << c.what;
    EXPECT_EQ(f.slots[kDeductibleLoss], c.line23) << c.what;
    EXPECT_EQ(f.slots[kResult], c.result) << c.what;
    EXPECT_EQ(f.slots[kTotalExpenses], Sum(f.slots[kExpenses], f.slots[kDepreciation])) << c.what;
  }
}

TEST_F(ScheduleETest, PropertiesAreSummedIntoIncomeLossesAndTheTotal) {
  typeRecord(kScheduleEPartnershipsCode, &scheduleEPartnershipsHandler, {{kPassiveIncome, 700}});
  store.putRec(records.screen, 0);
  openProperty('A', {{kRents, 2000}});
  leaveProperty();
  openProperty('C', {{kRents, 1000}, {kRepairs, 4000}});
  leaveProperty();
  EXPECT_EQ(env.T(tslot::kPropertyResults + 0), 2000);
  EXPECT_EQ(env.T(tslot::kPropertyResults + 2), -3000);
  EXPECT_EQ(env.T(tslot::kScheduleEPositive), 2000);
  EXPECT_EQ(env.T(tslot::kScheduleENegative), -3000);
  EXPECT_EQ(env.T(tslot::kScheduleETotal), -1000 + 700);
  EXPECT_EQ(flags(), sche_bit::property(0) | sche_bit::property(2) | sche_bit::kPartnerships);

  // Reopening a property replaces its own result only.
  openProperty('C', {{kRepairs, 1500}});
  EXPECT_EQ(env.T(tslot::kScheduleENegative), -500);
  EXPECT_EQ(env.T(tslot::kScheduleETotal), 2000 - 500 + 700);

  // The totals screen shows lines 24-26.
  FormRecord& t = typeRecord(kScheduleETotalsCode, &scheduleETotalsHandler, {});
  EXPECT_EQ(t.slots[kIncome], 2000);
  EXPECT_EQ(t.slots[kLosses], -500);
  EXPECT_EQ(t.slots[kPartITotal], 1500);
  EXPECT_TRUE(flags() & sche_bit::kTotals);
}

// A loss or deduction typed as 5,000 or as -5,000 is the same loss.
TEST_F(ScheduleETest, LossesCountAsLossesWithOrWithoutTheirSign) {
  for (Amount typed : {5000, -5000}) {
    SCOPED_TRACE(typed);
    FormRecord& p = typeRecord(kScheduleEPartnershipsCode, &scheduleEPartnershipsHandler,
                               {{kPassiveLoss, typed},
                                {kNonpassiveLoss + 1, typed},
                                {kSection179 + 4, typed},
                                {kPassiveIncome, 2000},
                                {kNonpassiveIncome + 2, 1000}});
    EXPECT_EQ(p.slots[kPassiveLossTotal], -5000);
    EXPECT_EQ(p.slots[kNonpassiveLossTotal], -5000);
    EXPECT_EQ(p.slots[kSection179Total], -5000);
    EXPECT_EQ(p.slots[kPartnershipIncome], 3000);    // 29
    EXPECT_EQ(p.slots[kPartnershipLosses], -15000);  // 30
    EXPECT_EQ(p.slots[kPartnershipTotal], -12000);   // 31
    EXPECT_EQ(env.T(tslot::kScheduleEPartnerships), -12000);

    FormRecord& e = typeRecord(kScheduleEEstatesCode, &scheduleEEstatesHandler,
                               {{kEstatePassiveLoss + 2, typed},
                                {kEstateLoss, typed},
                                {kEstatePassiveIncome, 4000},
                                {kEstateOtherIncome + 1, 500}});
    EXPECT_EQ(e.slots[kEstatePassiveLossTotal], -5000);
    EXPECT_EQ(e.slots[kEstateLossTotal], -5000);
    EXPECT_EQ(e.slots[kEstateIncome], 4500);    // 34
    EXPECT_EQ(e.slots[kEstateLosses], -10000);  // 35
    EXPECT_EQ(e.slots[kEstateTotal], -5500);    // 36
    EXPECT_EQ(env.T(tslot::kScheduleEEstates), -5500);

    FormRecord& s = typeRecord(kScheduleESummaryCode, &scheduleESummaryHandler,
                               {{kRemicTaxable, -300}, {kRemicIncome, 800}, {kFarmRental, 100}});
    EXPECT_EQ(s.slots[kRemicTotal], 500);  // 38
    EXPECT_EQ(env.T(tslot::kScheduleERemaining), 600);
    EXPECT_EQ(s.slots[kScheduleTotal], -12000 - 5500 + 600);  // 40
    EXPECT_EQ(env.T(tslot::kScheduleETotal), -16900);
  }
}

// An erased record contributes nothing from then on.
TEST_F(ScheduleETest, AnErasedRecordLeavesItsSlotItsFlagAndTheTotalsAtOnce) {
  openProperty('A', {{kRents, 2000}});
  leaveProperty();
  openProperty('B', {{kRents, 100}, {kRepairs, 3100}});
  leaveProperty();
  typeRecord(kScheduleEEstatesCode, &scheduleEEstatesHandler, {{kEstateOtherIncome, 400}});
  store.putRec(records.screen, 0);
  ASSERT_EQ(env.T(tslot::kScheduleETotal), -600);

  openProperty('B');
  EXPECT_EQ(scheduleERentsHandler(env, records.screen, ev::kErase), Answer::kYes);
  EXPECT_EQ(env.T(tslot::kPropertyResults + 1), 0);
  EXPECT_EQ(env.T(tslot::kScheduleENegative), 0);
  EXPECT_EQ(env.T(tslot::kScheduleETotal), 2400);
  EXPECT_EQ(flags(), sche_bit::property(0) | sche_bit::kEstates);
  // The screen's standard erase, reload and compute keep it so.
  store.eraRec(records.screen);
  scheduleERentsHandler(env, records.screen, ev::kLoaded);
  scheduleERentsHandler(env, records.screen, ev::kRecompute);
  EXPECT_EQ(env.T(tslot::kScheduleETotal), 2400);
  EXPECT_EQ(flags(), sche_bit::property(0) | sche_bit::kEstates);

  typeRecord(kScheduleEEstatesCode, &scheduleEEstatesHandler, {});
  scheduleEEstatesHandler(env, records.screen, ev::kErase);
  EXPECT_EQ(env.T(tslot::kScheduleEEstates), 0);
  EXPECT_EQ(env.T(tslot::kScheduleETotal), 2000);
  EXPECT_EQ(flags(), sche_bit::property(0));
}

// A selector that is no letter A-Z has no result slot: nothing outside the record changes.
TEST_F(ScheduleETest, ASelectorThatIsNoLetterWritesNowhere) {
  openProperty('Z', {{kRents, 900}});
  ASSERT_EQ(env.T(tslot::kPropertyResults + kProperties - 1), 900);
  const std::vector<Amount> before = records.taxpayer.slots;
  for (char selector : {'[', '@', '1', 'a', ' '}) {
    SCOPED_TRACE(selector);
    FormRecord f(130, 769, true);
    f.at(kSelector) = selector;
    f.slots[kRents] = 5000;
    f.exists = true;
    EXPECT_EQ(scheduleERentsHandler(env, f, ev::kRecompute), Answer::kYes);
    EXPECT_EQ(f.slots[kResult], 5000);  // the record itself is computed
    scheduleERentsHandler(env, f, ev::kErase);
    EXPECT_EQ(records.taxpayer.slots, before);
  }
  EXPECT_EQ(PropertyIndex('A'), 0);
  EXPECT_EQ(PropertyIndex('Z'), 25);
  EXPECT_EQ(PropertyIndex('['), -1);
}

TEST_F(ScheduleETest, PartnershipCodeMustBePOrSOrBlank) {
  struct Case {
    std::string typed;
    bool accepted;
  };
  const Case cases[] = {{"P", true},  {"S", true},  {" ", true}, {"", true},
                        {"X", false}, {"1", false}, {"T", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ctx.errorMessage.reset();
    CurrentField field;
    field.slot = kEntityCode + kAnswerStep;
    field.notify = kNotifyEntityCode;
    FieldEntryState entry;
    entry.enteredText = entry.displayText = c.typed;
    env.field = &field;
    env.entry = &entry;
    EXPECT_EQ(scheduleEPartnershipsHandler(env, records.screen, ev::kAccepted), Answer::kYes);
    EXPECT_EQ(ctx.errorMessage.has_value(), !c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(*ctx.errorMessage, "MUST BE \"P\", \"S\" or BLANK");
    }
  }
  env.field = nullptr;
  env.entry = nullptr;
}

// The sheet's properties share the descriptions of line 18: shown without input where they
// were not typed, and stored only where they were.
TEST_F(ScheduleETest, SheetSharesOtherExpenseDescriptions) {
  const int first = kOtherDescription;
  const int second = kOtherDescription + kOtherDescriptionStep;
  FormRecord& a = openProperty('A', {{kFirstOther, 120}});
  a.setText(first, "LANDSCAPING", kOtherDescriptionWidth);
  leaveProperty();
  FormRecord& d = openProperty('D', {{kFirstOther, 40}});
  d.setText(second, "PEST CONTROL", kOtherDescriptionWidth);
  leaveProperty();

  FormRecord& b = openProperty('B');
  b.setText(second, "SNOW REMOVAL", kOtherDescriptionWidth);
  b.modified = true;
  EXPECT_EQ(b.text(first, 11), "LANDSCAPING");
  EXPECT_FALSE(enterable[7]);
  EXPECT_TRUE(enterable[10]);  // D is on another sheet
  EXPECT_EQ(env.state.scheduleEShared, std::vector<int>{7});
  leaveProperty();
  ASSERT_NE(stored(key('B')), nullptr);
  EXPECT_EQ(stored(key('B'))->strings.find("LANDSCAPING"), std::string::npos);
  EXPECT_NE(stored(key('B'))->strings.find("SNOW REMOVAL"), std::string::npos);

  // On A, B's own description is shown; A's own stays enterable and its own.
  FormRecord& again = openProperty('A');
  EXPECT_EQ(again.text(first, 11), "LANDSCAPING");
  EXPECT_EQ(again.text(second, 12), "SNOW REMOVAL");
  EXPECT_TRUE(enterable[7]);
  EXPECT_FALSE(enterable[10]);
  leaveProperty();
  EXPECT_EQ(stored(key('A'))->strings.find("SNOW REMOVAL"), std::string::npos);

  // The last sheet holds Y and Z only: nothing past Z is read.
  openProperty('Z', {{kRents, 10}});
  records.screen.setText(first, "POOL SERVICE", kOtherDescriptionWidth);
  leaveProperty();
  FormRecord& y = openProperty('Y');
  EXPECT_EQ(y.text(first, 12), "POOL SERVICE");
}

// Schedule E is not part of the complete calculation: its carry slots stay as the screens
// left them, Form 1040 line 18 reads the total, and a second calculation changes nothing.
TEST_F(ScheduleETest, CompleteCalculationKeepsScheduleEAndIsStable) {
  setStatus('1');
  openProperty('A', {{kRents, 6000}, {kRepairs, 1000}});
  leaveProperty();
  openProperty('E', {{kRents, 1000}, {kTaxes, 4000}, {kLossNotAllowed, 1000}});
  leaveProperty();
  typeRecord(kScheduleEPartnershipsCode, &scheduleEPartnershipsHandler,
             {{kPassiveLoss, 1500}, {kNonpassiveIncome, 2500}});
  store.putRec(records.screen, 0);
  typeRecord(kScheduleETotalsCode, &scheduleETotalsHandler, {});
  store.putRec(records.screen, 0);
  ASSERT_EQ(env.T(tslot::kScheduleETotal), 5000 - 2000 + 1000);

  const std::vector<Amount> before = records.taxpayer.slots;
  CompleteCalculation(env);
  for (int n = tslot::kScheduleEPresent; n <= tslot::kScheduleETotal; ++n) {
    EXPECT_EQ(env.T(n), before[n]) << "T[" << n << "]";
  }
  for (int k = 0; k < kProperties; ++k) {
    EXPECT_EQ(env.T(tslot::kPropertyResults + k), before[tslot::kPropertyResults + k]);
  }
  ASSERT_NE(stored(kFrontPageCode), nullptr);
  EXPECT_EQ(stored(kFrontPageCode)->slots[f1040a::kScheduleE], 4000);

  expectSecondCalculationChangesNothing();
}

}  // namespace
}  // namespace corv
