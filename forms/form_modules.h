// The compute side's module rows, one per written form of forms/, and the handler lookup the
// catalogue binding and the complete calculation share. A handler id whose form has no row
// here has no handler: its form is one of kFormsToCome, which the asserts below keep
// honest (a form with a module is not still to come).
#pragma once

#include <array>

#include "forms/earned_income_credit.h"
#include "forms/estimated_tax.h"
#include "forms/form1040.h"
#include "forms/form2106.h"
#include "forms/form2119.h"
#include "forms/form2210.h"
#include "forms/form2441.h"
#include "forms/form3903.h"
#include "forms/form4137.h"
#include "forms/form4562.h"
#include "forms/form6251.h"
#include "forms/form8606.h"
#include "forms/form8615.h"
#include "forms/form_module.h"
#include "forms/invoice.h"
#include "forms/ira.h"
#include "forms/other_income.h"
#include "forms/pensions.h"
#include "forms/schedule_a.h"
#include "forms/schedule_b.h"
#include "forms/schedule_c.h"
#include "forms/schedule_d.h"
#include "forms/schedule_e.h"
#include "forms/schedule_f.h"
#include "forms/schedule_r.h"
#include "forms/schedule_se.h"
#include "forms/social_security.h"
#include "forms/supplemental.h"
#include "forms/taxpayer.h"
#include "forms/w2.h"

namespace corv {

inline constexpr auto kFormModules = std::to_array<const FormModule*>({
    &kTaxpayerModule,    &kForm1040Module,           &kW2Module,
    &kOtherIncomeModule, &kEarnedIncomeCreditModule, &kScheduleAModule,
    &kScheduleBModule,   &kScheduleCModule,          &kScheduleDModule,
    &kScheduleEModule,   &kScheduleFModule,          &kScheduleRModule,
    &kScheduleSEModule,  &kForm3903Module,           &kSupplementalModule,
    &kForm2106Module,    &kEstimatedTaxModule,       &kInvoiceModule,
    &kPensionsModule,    &kSocialSecurityModule,     &kIraModule,
    &kForm8615Module,    &kForm2119Module,           &kForm6251Module,
    &kForm4562Module,    &kForm4137Module,           &kForm8606Module,
    &kForm2210Module,    &kForm2441Module,
});

// The module row of form among kFormModules, or null.
constexpr const FormModule* formModule(FormId form) {
  for (const FormModule* m : kFormModules) {
    if (m->form == form) return m;
  }
  return nullptr;
}

// The handler bound to a catalogue handler id by its form's module, or null.
constexpr FormHandler formHandler(HandlerId id) {
  const FormModule* m = formModule(formOf(id));
  return m != nullptr ? moduleHandler(*m, id) : nullptr;
}

// The erase prompt bound to a catalogue handler id by its form's module, or empty.
constexpr std::string_view formErasePrompt(HandlerId id) {
  const FormModule* m = formModule(formOf(id));
  return m != nullptr ? moduleErasePrompt(*m, id) : std::string_view{};
}

// Whether every module row's handler ids belong to the module's own form and none of its
// forms is still to come.
constexpr bool modulesAreSound() {
  for (const FormModule* m : kFormModules) {
    if (isFormToCome(m->form)) return false;
    for (const FormScreens& s : m->screens) {
      if (s.id != HandlerId::kNone && (formOf(s.id) != m->form || s.handler == nullptr)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(modulesAreSound());

}  // namespace corv
