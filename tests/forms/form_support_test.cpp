#include "forms/form_support.h"

#include <gtest/gtest.h>

#include "forms_fixture.h"

namespace corv {
namespace {

class FormSupportTest : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override { ctx.record = &records.screen; }
};

TEST_F(FormSupportTest, WhoseIndexFlagsTheSpouseOnlyOffAJointReturn) {
  struct Case {
    char status, selector;
    int index;
    bool flagged;
  };
  const Case cases[] = {{'1', 'S', 1, true},  {'1', 's', 1, true}, {'1', 'T', 0, false},
                        {'2', 'S', 1, false}, {'3', 'S', 1, true}, {' ', 'S', 1, true},
                        {'2', 'T', 0, false}, {'1', ' ', 0, false}};
  for (const Case& c : cases) {
    setStatus(c.status);
    env.state.spouseOnNonJoint = !c.flagged;  // every call sets or clears it
    EXPECT_EQ(WhoseIndex(env, c.selector), c.index) << c.status << c.selector;
    EXPECT_EQ(env.state.spouseOnNonJoint, c.flagged) << c.status << c.selector;
  }
}

TEST_F(FormSupportTest, SelectorEventAnswersTheInstanceEvents) {
  int promptedKind = -1;
  env.selectorPrompt = [&](int kind) {
    promptedKind = kind;
    ctx.key[5] = 'S';
    return 1;
  };
  EXPECT_EQ(SelectorEvent(env, *env.ctx.record, ev::kEnter, kPersonSelectors),
            Answer::kHasInstances);
  EXPECT_EQ(SelectorEvent(env, *env.ctx.record, ev::kSelect, kPersonSelectors), Answer::kYes);
  EXPECT_EQ(promptedKind, kPersonSelectors);
  EXPECT_EQ(ctx.selectorField, 1);
  EXPECT_EQ(SelectorEvent(env, *env.ctx.record, ev::kLoaded, kPersonSelectors), Answer::kYes);
  EXPECT_EQ(records.screen.at(1), 'S');
  EXPECT_EQ(SelectorEvent(env, *env.ctx.record, ev::kMayLeave, kPersonSelectors), Answer::kYes);
  env.selectorPrompt = nullptr;
  EXPECT_EQ(SelectorEvent(env, *env.ctx.record, ev::kSelect, kLetterSelectors),
            Answer::kNo);  // no prompt: no selector
}

TEST_F(FormSupportTest, FormFlagFollowsTheRecordsPresence) {
  Amount flags = static_cast<Amount>(0x80000001u);
  SetFormFlag(env, *env.ctx.record, flags, present::kForm2210);
  EXPECT_EQ(static_cast<uint32_t>(flags), 0x80000001u);  // neither stored nor changed
  records.screen.modified = true;
  SetFormFlag(env, *env.ctx.record, flags, present::kForm2210);
  EXPECT_EQ(static_cast<uint32_t>(flags), 0x80010001u);
  records.screen.modified = false;
  records.screen.exists = true;
  SetFormFlag(env, *env.ctx.record, flags, present::kForm6251 | present::kForm8606);
  EXPECT_EQ(static_cast<uint32_t>(flags), 0x91010001u);
  records.screen.exists = false;
  SetFormFlag(env, *env.ctx.record, flags, present::kForm2210 | 1u);
  EXPECT_EQ(static_cast<uint32_t>(flags), 0x91000000u);
}

TEST_F(FormSupportTest, BusinessIncomeFromAnyBusinessForm) {
  EXPECT_FALSE(AnyBusinessIncome(env));
  const int slots[] = {tslot::kScheduleCGross, tslot::kScheduleCSeNet + kSpouse,
                       tslot::kScheduleFGross, tslot::kScheduleFNet + kSpouse,
                       tslot::kScheduleETotal};
  for (int slot : slots) {
    env.T(slot) = -1;
    EXPECT_TRUE(AnyBusinessIncome(env)) << slot;
    env.T(slot) = 0;
  }
  env.T(tslot::kStatutoryEmployee) = 500;  // not business income
  env.T(tslot::kFormsPresent) = static_cast<Amount>(present::kForm2210);
  EXPECT_FALSE(AnyBusinessIncome(env));
  env.T(tslot::kFormsPresent) = static_cast<Amount>(present::kScheduleDSummary);
  EXPECT_TRUE(AnyBusinessIncome(env));
}

}  // namespace
}  // namespace corv
