// FormId: the forms and form groups, the one key every part of a form is registered under.
// The compute side (record codes, catalogue handlers, erase prompts, selector kind) is a
// module row in the form's forms/ header, the print side its print-form rows in its print/
// header, its screens and layouts in data/. The information screens, the setups, the
// complete calculation and exit are not forms. Pure data with no dependencies.
#pragma once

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
// leaves this list in the change that adds its module, and only then.
inline constexpr FormId kFormsToCome[] = {
    FormId::kPensions,     FormId::kSocialSecurity, FormId::kIra,      FormId::kScheduleE,
    FormId::kScheduleF,    FormId::kScheduleR,      FormId::kForm2106, FormId::kForm2119,
    FormId::kForm2210,     FormId::kForm2441,       FormId::kForm3903, FormId::kForm4137,
    FormId::kForm4562,     FormId::kForm6251,       FormId::kForm8606, FormId::kForm8615,
    FormId::kSupplemental, FormId::kEstimatedTax,   FormId::kInvoice,
};

constexpr bool isFormToCome(FormId form) {
  for (FormId f : kFormsToCome) {
    if (f == form) return true;
  }
  return false;
}

// The record codes of the forms to come that the calculation order and the print instances
// name already; each moves to its form's own header with the form's module.
namespace coming_code {
inline constexpr char kScheduleE[] = "E010";
inline constexpr char kScheduleF[] = "F010";
inline constexpr char kScheduleR[] = "R010";
inline constexpr char kPensions[] = "W040";
inline constexpr char kSocialSecurity[] = "W050";
inline constexpr char kIra[] = "W060";
inline constexpr char kInvoice[] = "W080";
inline constexpr char kSupplemental[] = "W090";
inline constexpr char kForm2106[] = "2106A";
inline constexpr char kForm2119[] = "2119A";
inline constexpr char kForm2210[] = "2210A";
inline constexpr char kForm2441[] = "2441A";
inline constexpr char kForm4137[] = "4137A";
inline constexpr char kForm4562[] = "4562A";
inline constexpr char kForm6251[] = "6251A";
inline constexpr char kForm8606[] = "8606A";
inline constexpr char kForm8615[] = "8615A";
}  // namespace coming_code

}  // namespace corv
