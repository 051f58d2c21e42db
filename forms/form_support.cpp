#include "forms/form_support.h"

#include "forms/arithmetic.h"
#include "forms/taxpayer_record.h"

namespace corv {

FilingStatus FilingStatusFromDigit(char digit) {
  FilingStatus f;
  if (digit < '1' || digit > '0' + status::kCount) return f;
  f.index = digit - '1';
  f.joint = f.status() == status::kJoint;
  f.separate = f.status() == status::kSeparate;
  return f;
}

void RefreshFilingStatus(FormEnv& env) {
  char digit = env.taxpayer().at(tpos::kFilingStatus);
  env.state.filing = FilingStatusFromDigit(digit);
  bool valid = digit >= '1' && digit <= '0' + status::kCount;
  env.T(tslot::kFilingStatus) = valid ? digit - '0' : 0;
}

int WhoseIndex(FormEnv& env, char c) {
  bool spouse = c == kSpouseSelector || c == 's';
  env.state.spouseOnNonJoint = spouse && !env.state.filing.joint;
  return spouse ? 1 : 0;
}

void MovePersonContributions(FormEnv& env, const FormRecord& f, int personPos, int personNotify,
                             ContributeFn contribute) {
  if (env.field == nullptr || env.entry == nullptr || env.entry->displayText.empty()) return;
  if (env.field->notify != personNotify) return;
  auto personOf = [](char c) { return c == kSpouseSelector || c == 's' ? 1 : 0; };
  int from = personOf(f.at(personPos));
  int to = personOf(env.entry->displayText[0]);
  if (to == from) return;
  contribute(env, f, from, -1);
  contribute(env, f, to, 1);
}

void AddToCarry(FormEnv& env, int carry, int i, int sign, Amount x) {
  Amount& t = env.T(carry + i);
  t = sign > 0 ? Sum(t, x) : Diff(t, x);
}

Answer PersonCarryEvent(FormEnv& env, FormRecord& own, Event event, const PersonCarryParts& p) {
  auto add = [&](int sign) { p.contribute(env, own, WhoseIndex(env, own.at(p.personPos)), sign); };
  switch (event) {
    case ev::kEnter:
      env.state.instanceDescription = p.description;
      return SelectorEvent(env, own, event, p.selectorKind);
    case ev::kSelect:
    case ev::kLoaded:
      return SelectorEvent(env, own, event, p.selectorKind);
    case ev::kRecompute:
      add(-1);
      p.compute(own);
      add(1);
      return Answer::kYes;
    case ev::kAccepted:
      MovePersonContributions(env, own, p.personPos, p.personNotify, p.contribute);
      return Answer::kYes;
    case ev::kErase:
      // The erased instance leaves its person's totals now, not only at the next complete
      // calculation; the standard erase follows.
      add(-1);
      return Answer::kYes;
    case ev::kCalcBegin:
      for (int n = p.firstCarry; n <= p.lastCarry; ++n) env.T(n) = 0;
      return Answer::kYes;
    case ev::kCalcInstance:
      p.compute(own);
      add(1);
      return Answer::kYes;
    default:
      return Answer::kYes;
  }
}

Answer SelectorEvent(FormEnv& env, FormRecord& own, Event event, int kind) {
  switch (event) {
    case ev::kEnter:
      return Answer::kHasInstances;
    case ev::kSelect:
      env.ctx.selectorField = 1;
      return env.selectorPrompt && env.selectorPrompt(kind) != 0 ? Answer::kYes : Answer::kNo;
    case ev::kLoaded:
      own.at(1) = env.ctx.key[5];
      return Answer::kYes;
    default:
      return Answer::kYes;
  }
}

Answer FormScreenEvent(FormEnv& env, FormRecord& own, Event event, const FormScreenParts& parts) {
  const bool instances = parts.selectorKind != kNoSelectors;
  switch (event) {
    case ev::kEnter:
    case ev::kSelect:
    case ev::kLoaded:
      return instances ? SelectorEvent(env, own, event, parts.selectorKind) : Answer::kYes;
    case ev::kRecompute:
      if (parts.compute) parts.compute(env, own);
      return Answer::kYes;
    case ev::kAccepted:
      return parts.accepted ? parts.accepted(env, own) : Answer::kYes;
    default:
      return Answer::kYes;
  }
}

void SetFieldEnterable(FormEnv& env, int n, bool on) {
  if (env.setFieldEnterable) env.setFieldEnterable(n, on);
}

void SetFormFlag(FormEnv&, const FormRecord& r, Amount& flags, unsigned bits) {
  uint32_t word = static_cast<uint32_t>(flags);
  word = (r.exists || r.modified) ? (word | bits) : (word & ~bits);
  flags = static_cast<Amount>(word);
}

Amount pairSum(FormEnv& env, int firstSlot) {
  return Sum(env.T(firstSlot), env.T(firstSlot + kSpouse));
}

bool hasBits(Amount flags, unsigned bits) {
  return (static_cast<uint32_t>(flags) & bits) != 0;
}

bool isBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

bool AnyBusinessIncome(FormEnv& env) {
  for (int n = tslot::kScheduleCGross; n <= tslot::kScheduleCSeNet + kSpouse; ++n) {
    if (env.T(n) != 0) return true;
  }
  for (int n = tslot::kScheduleFGross; n <= tslot::kScheduleFNet + kSpouse; ++n) {
    if (env.T(n) != 0) return true;
  }
  if (env.T(tslot::kScheduleETotal) != 0) return true;
  return (static_cast<uint32_t>(env.T(tslot::kFormsPresent)) & present::kScheduleD) != 0;
}

}  // namespace corv
