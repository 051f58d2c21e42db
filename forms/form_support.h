// What every form handler shares beyond the arithmetic: the filing status derived from
// the taxpayer record, whose instance a taxpayer/spouse form is, the common events of
// forms with instances, the screen handler every form answers its events with, field and
// flag switches, and the business income test.
#pragma once

#include <string_view>

#include "forms/form_env.h"
#include "forms/form_module.h"

namespace corv {

// The filing status of the digit at the taxpayer's status position: '1'-'5', anything
// else computes as single with no status (0) kept in the slot.
FilingStatus FilingStatusFromDigit(char digit);
// Refreshes env.state.filing and T[kFilingStatus] from the taxpayer's status digit.
void RefreshFilingStatus(FormEnv& env);

// 1 for the spouse's instance (c is 'S' or 's'), else 0; raises the spouse-on-non-joint
// flag for a spouse's instance on a return that is not joint, and lowers it otherwise.
int WhoseIndex(FormEnv& env, char c);

// Adds (sign 1) or takes out (sign -1) a record's carried amounts to person i's taxpayer
// slots.
using ContributeFn = void (*)(FormEnv& env, const FormRecord& f, int i, int sign);

// The answer to a field of f's screen is about to be accepted. When the field is the
// person field (its notify is personNotify) and the typed answer names another person than
// the record's answer at personPos, the record's contributions move to the new person's
// slots, so the compute that follows takes them out of the slots it will add to. The
// spouse-on-non-joint flag is not touched.
void MovePersonContributions(FormEnv& env, const FormRecord& f, int personPos, int personNotify,
                             ContributeFn contribute);

// Adds x to person i's carry slot carry (sign 1) or takes it out (sign -1).
void AddToCarry(FormEnv& env, int carry, int i, int sign, Amount x);

// A form with one lettered instance per business or farm, each the taxpayer's or the
// spouse's, whose figures add into per-person carry slots (Schedules C and F). While one
// instance is edited the others are not read: each compute takes the instance's previous
// contributions (computed slots still holding what it added) out of its person's slots and
// adds the new ones; a new person answer moves them first, and an erase takes them out at
// once. The complete calculation clears the carry slots and adds every instance.
struct PersonCarryParts {
  InstanceDescription description;  // the instance list's text
  int selectorKind = 0;
  int personPos = 0;                         // 'T' or 'S'
  int personNotify = 0;                      // notify code of the person field
  void (*compute)(FormRecord& f) = nullptr;  // the instance's own slots, no carry
  ContributeFn contribute = nullptr;
  int firstCarry = 0, lastCarry = 0;  // the carry slots of both persons, inclusive
};
Answer PersonCarryEvent(FormEnv& env, FormRecord& own, Event event, const PersonCarryParts& p);

// The first events of a form with instances: evEnter answers kHasInstances; evSelect
// makes field 1 the selector field and runs the selector prompt of kind, kYes when it
// placed a selector; evLoaded copies the selector into position 1 of the string area of
// own. Every other event answers kYes.
Answer SelectorEvent(FormEnv& env, FormRecord& own, Event event, int kind);

// What sets one form's screen handler apart from another's; FormScreenEvent answers the
// events the same way for every form from these parts. A part left empty is not done.
struct FormScreenParts {
  void (*compute)(FormEnv&, FormRecord&) = nullptr;           // run on evRecompute
  Answer (*accepted)(FormEnv&, const FormRecord&) = nullptr;  // answers evAccepted
  // A form with instances answers evEnter, evSelect and evLoaded by SelectorEvent.
  int selectorKind = kNoSelectors;
};

// The screen handler's events of a form: the selector's events, the compute, the entry check; kYes
// for every other event.
Answer FormScreenEvent(FormEnv& env, FormRecord& own, Event event, const FormScreenParts& parts);

// Makes field n of the current screen enterable (on) or display-only.
void SetFieldEnterable(FormEnv& env, int n, bool on);

// ORs bits into the 32-bit flag word when the form's record exists or was modified,
// otherwise clears them.
void SetFormFlag(FormEnv& env, const FormRecord& own, Amount& flags, unsigned bits);

// The sum of a T/S pair of taxpayer slots: the taxpayer's amount at firstSlot and the
// spouse's beside it.
Amount pairSum(FormEnv& env, int firstSlot);

// Whether any of bits is set in a 32-bit flag word.
bool hasBits(Amount flags, unsigned bits);

// Whether text holds nothing but blanks.
bool isBlank(std::string_view text);

// Whether the return has any business income: Schedule C or F amounts, Schedule E, or a
// Schedule D page.
bool AnyBusinessIncome(FormEnv& env);

}  // namespace corv
