// FormModule: the compute side of one form (or form group), declared once in the form's own
// header as a constexpr row: the record codes it owns, the handler of each of its
// catalogue handler ids, and the erase prompt and selector kind of its screens where it has
// them. The catalogue binding and the complete calculation both look handlers up here, so
// a form whose row is missing has no handler anywhere; the print side keys its rows by the
// same FormId.
#pragma once

#include <array>
#include <string_view>

#include "forms/form_env.h"
#include "model/catalogue_table.h"
#include "model/form_id.h"

namespace corv {

// The form whose catalogue rows a handler id serves; kNone for the screens that are not forms.
constexpr FormId formOf(HandlerId id) {
  using enum HandlerId;
  switch (id) {
    case kOrderBlank:
      return FormId::kOrderBlank;
    case kW2:
    case kW2Summary:
      return FormId::kW2;
    case kOtherIncome:
      return FormId::kOtherIncome;
    case kEarnedIncomeCredit:
      return FormId::kEarnedIncomeCredit;
    case kPensions:
      return FormId::kPensions;
    case kSocialSecurity:
      return FormId::kSocialSecurity;
    case kIra:
      return FormId::kIra;
    case kTaxpayer:
      return FormId::kTaxpayer;
    case kForm1040Page1:
    case kForm1040Page2:
      return FormId::kForm1040;
    case kScheduleA:
      return FormId::kScheduleA;
    case kScheduleB1:
    case kScheduleB2:
    case kScheduleB3:
      return FormId::kScheduleB;
    case kScheduleC:
      return FormId::kScheduleC;
    case kScheduleDShortTerm:
    case kScheduleDLongTerm:
    case kScheduleDSummary:
      return FormId::kScheduleD;
    case kScheduleERents:
    case kScheduleETotals:
    case kScheduleEPartnerships:
    case kScheduleEEstates:
    case kScheduleESummary:
      return FormId::kScheduleE;
    case kScheduleF:
      return FormId::kScheduleF;
    case kScheduleR:
      return FormId::kScheduleR;
    case kScheduleSE:
      return FormId::kScheduleSE;
    case kForm2106:
      return FormId::kForm2106;
    case kForm2119:
      return FormId::kForm2119;
    case kForm2210:
      return FormId::kForm2210;
    case kForm2441:
      return FormId::kForm2441;
    case kForm3903:
      return FormId::kForm3903;
    case kForm4137:
      return FormId::kForm4137;
    case kForm4562First:
    case kForm4562Second:
    case kForm4562Third:
      return FormId::kForm4562;
    case kForm6251:
      return FormId::kForm6251;
    case kForm8606:
      return FormId::kForm8606;
    case kForm8615:
      return FormId::kForm8615;
    case kSupplemental:
      return FormId::kSupplemental;
    case kEstimatedTax:
      return FormId::kEstimatedTax;
    case kInvoice:
      return FormId::kInvoice;
    case kNone:
    case kInformation:
    case kColourSetup:
    case kPrinterSetup:
    case kPreparerSetup:
    case kCalculation:
    case kExit:
      break;
  }
  return FormId::kNone;
}

// The erase command's question on a screen whose form gives it no prompt of its own.
inline constexpr std::string_view kEraseScreenPrompt = "ERASE THIS SCREEN";

// One catalogue handler id of a form, the handler that answers its rows' events, and the
// erase prompt its screens show where they have their own: the erase command asks the
// prompt of this row, so a handler never sets one.
struct FormScreens {
  HandlerId id = HandlerId::kNone;
  FormHandler handler = nullptr;
  std::string_view erasePrompt = {};
};

// Selector kinds of a form with instances (SelectorEvent).
inline constexpr int kNoSelectors = -1;
inline constexpr int kLetterSelectors = 0;
inline constexpr int kPersonSelectors = 1;

// Room for the largest form group: Schedule E has five handler ids and five records.
inline constexpr int kModuleCapacity = 5;

// REQUIRES: the used entries of recordCodes and screens come first; the rest stay empty.
struct FormModule {
  FormId form = FormId::kNone;
  std::array<std::string_view, kModuleCapacity> recordCodes = {};
  std::array<FormScreens, kModuleCapacity> screens = {};
  int selectorKind = kNoSelectors;
};

// The handler a module binds to id, or null when id is not one of its screens.
constexpr FormHandler moduleHandler(const FormModule& m, HandlerId id) {
  for (const FormScreens& s : m.screens) {
    if (s.id == id && id != HandlerId::kNone) return s.handler;
  }
  return nullptr;
}

// The erase prompt a module gives id's screens, or empty when it gives none.
constexpr std::string_view moduleErasePrompt(const FormModule& m, HandlerId id) {
  for (const FormScreens& s : m.screens) {
    if (s.id == id && id != HandlerId::kNone) return s.erasePrompt;
  }
  return {};
}

}  // namespace corv
