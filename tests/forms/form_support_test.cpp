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

// The parts a form screen fills in, each counting when it is used.
struct CountedParts {
  static inline int computes = 0;
  static inline int prompts = 0;
  static void compute(FormEnv&, FormRecord& own) {
    ++computes;
    own.slots[1] = 7;
  }
  static Answer refuse(FormEnv& env, const FormRecord&) {
    env.ctx.errorMessage = "NO";
    return Answer::kNo;
  }
};

TEST_F(FormSupportTest, FormScreenEventRunsOnlyThePartsAFormHas) {
  env.selectorPrompt = [](int) {
    ++CountedParts::prompts;
    return 1;
  };
  constexpr FormScreenParts kFull = {.compute = &CountedParts::compute,
                                     .accepted = &CountedParts::refuse,
                                     .selectorKind = kLetterSelectors};
  constexpr FormScreenParts kEmpty = {};
  struct Case {
    const FormScreenParts* parts;
    Event event;
    Answer answer;
    int computes, prompts;
    const char* error;
  };
  const Case cases[] = {
      {&kFull, ev::kEnter, Answer::kHasInstances, 0, 0, ""},
      {&kFull, ev::kSelect, Answer::kYes, 0, 1, ""},
      {&kFull, ev::kRecompute, Answer::kYes, 1, 0, ""},
      {&kFull, ev::kAccepted, Answer::kNo, 0, 0, "NO"},
      {&kFull, ev::kErase, Answer::kYes, 0, 0, ""},
      // A form without its own compute, check or instances answers every event yes and
      // changes nothing.
      {&kEmpty, ev::kEnter, Answer::kYes, 0, 0, ""},
      {&kEmpty, ev::kSelect, Answer::kYes, 0, 0, ""},
      {&kEmpty, ev::kRecompute, Answer::kYes, 0, 0, ""},
      {&kEmpty, ev::kAccepted, Answer::kYes, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.event));
    CountedParts::computes = CountedParts::prompts = 0;
    ctx.errorMessage.reset();
    records.screen.clear();
    EXPECT_EQ(FormScreenEvent(env, records.screen, c.event, *c.parts), c.answer);
    EXPECT_EQ(CountedParts::computes, c.computes);
    EXPECT_EQ(records.screen.slots[1], c.computes ? 7 : 0);
    EXPECT_EQ(CountedParts::prompts, c.prompts);
    EXPECT_EQ(ctx.errorMessage.value_or(""), c.error);
  }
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
