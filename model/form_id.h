// FormId: the forms and form groups, the one key every part of a form is registered under.
// The compute side (record codes, catalogue handlers, erase prompts, selector kind) is a
// module row in the form's forms/ header, the print side its print-form rows in its print/
// header, its screens and layouts in data/. The information screens, the setups, the
// complete calculation and exit are not forms. Pure data with no dependencies.
#pragma once

#include <array>
#include <cstdint>

namespace corv {

enum class FormId : uint8_t {
  kNone,
  kOrderBlank,
  kTaxpayer,
  kForm1040,
  kW2,
  kOtherIncome,
  kEarnedIncomeCredit,
  kPensions,
  kSocialSecurity,
  kIra,
  kScheduleA,
  kScheduleB,
  kScheduleC,
  kScheduleD,
  kScheduleE,
  kScheduleF,
  kScheduleR,
  kScheduleSE,
  kForm2106,
  kForm2119,
  kForm2210,
  kForm2441,
  kForm3903,
  kForm4137,
  kForm4562,
  kForm6251,
  kForm8606,
  kForm8615,
  kSupplemental,
  kEstimatedTax,
  kInvoice,
  kExceptionReport,
};

// The forms whose module is not written yet: their catalogue rows are placeholder screens,
// their calculation steps are skipped and their print-form rows print nothing. A form
// leaves this list in the change that adds its module, and only then. A std::array, so
// that the list may become empty.
inline constexpr std::array<FormId, 0> kFormsToCome = {};

constexpr bool isFormToCome(FormId form) {
  for (FormId f : kFormsToCome) {
    if (f == form) return true;
  }
  return false;
}

}  // namespace corv
