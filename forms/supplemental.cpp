#include "forms/supplemental.h"

#include "forms/cents.h"
#include "forms/form_support.h"

namespace corv {

using namespace supp;

void ComputeSupplemental(FormRecord& f) {
  // Eighteen lines of large amounts pass what 32 bits hold in cents, never in dollars.
  f.slots[kTotal] = DollarsFromCents64(SumSlots64(f, kFirstAmount, kLastAmount));
}

Answer supplementalHandler(FormEnv& env, FormRecord& own, Event event) {
  switch (event) {
    case ev::kEnter:
      env.state.instanceDescription = {kForm, kInstanceDescriptionWidth};
      return SelectorEvent(env, own, event, kSupplementalModule.selectorKind);
    case ev::kSelect:
    case ev::kLoaded:
      return SelectorEvent(env, own, event, kSupplementalModule.selectorKind);
    case ev::kRecompute:
      ComputeSupplemental(own);
      return Answer::kYes;
    default:
      return Answer::kYes;
  }
}

}  // namespace corv
