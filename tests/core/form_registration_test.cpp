// Form registration: every catalogue row, calculation step and print-form row that names a
// form finds that form's module, except for the forms still to come, and the list of those
// is exactly the one written here, so adding a module without taking its form off the list
// (or the other way round) fails.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "core/catalogue.h"
#include "forms/form_modules.h"
#include "model/catalogue_table.h"
#include "model/form_id.h"
#include "print/print_forms.h"
#include "setup/order_blank.h"
#include "tests/core/program_fixture.h"

namespace corv {
namespace {

TEST(FormRegistration, TheFormsStillToComeAreExactlyThese) {
  const std::vector<FormId> expected = {};
  EXPECT_EQ(std::vector<FormId>(std::begin(kFormsToCome), std::end(kFormsToCome)), expected);
}

TEST(FormRegistration, EveryFormRowOfTheCatalogueIsBoundUnlessItsFormIsToCome) {
  ProgramFixture f("");
  for (const CatalogueEntry& e : f.program.catalogue.entries) {
    FormId form = formOf(e.row->handler);
    if (form == FormId::kNone) continue;
    SCOPED_TRACE(std::string(e.row->name));
    EXPECT_EQ(e.handler == nullptr, isFormToCome(form));
  }
}

TEST(FormRegistration, EachModuleIsTheOnlyOneOfItsForm) {
  std::vector<const FormModule*> modules(kFormModules.begin(), kFormModules.end());
  modules.push_back(&kOrderBlankModule);
  for (size_t i = 0; i < modules.size(); ++i) {
    EXPECT_FALSE(isFormToCome(modules[i]->form));
    EXPECT_NE(modules[i]->recordCodes[0], "");
    for (size_t j = i + 1; j < modules.size(); ++j) {
      EXPECT_NE(modules[i]->form, modules[j]->form);
    }
  }
}

// Each module's record codes are those its catalogue rows store.
TEST(FormRegistration, AModuleOwnsTheRecordCodesOfItsCatalogueRows) {
  for (const CatalogueRow& row : kCatalogueRows) {
    FormId form = formOf(row.handler);
    if (form == FormId::kNone || isFormToCome(form)) continue;
    const FormModule* m = form == FormId::kOrderBlank ? &kOrderBlankModule : formModule(form);
    ASSERT_NE(m, nullptr) << row.name;
    bool owned = false;
    for (std::string_view code : m->recordCodes)
      owned = owned || (!code.empty() && code == row.recordCode);
    EXPECT_TRUE(owned) << row.name << " " << row.recordCode;
  }
}

// The erase command asks each screen's prompt from its form's module row; the screens whose
// form gives none, and the screens that are not forms, ask the general one.
TEST(FormRegistration, EachScreenAsksTheErasePromptOfItsModuleRow) {
  struct Case {
    HandlerId id;
    std::string_view prompt;
  };
  const Case cases[] = {
      {HandlerId::kTaxpayer, "DELETE ENTIRE TAX RETURN"},
      {HandlerId::kW2, "ERASE THIS W-2"},
      {HandlerId::kW2Summary, "ERASE THIS SCREEN"},
      {HandlerId::kEarnedIncomeCredit, "ERASE ALL OF EIC WORKSHEET"},
      {HandlerId::kScheduleA, kEraseScheduleAPrompt},
      {HandlerId::kScheduleB1, "ERASE THIS SCREEN"},
      {HandlerId::kScheduleC, "ERASE ALL OF THIS SCHEDULE C"},
      {HandlerId::kScheduleDShortTerm, kEraseShortTermPrompt},
      {HandlerId::kScheduleDLongTerm, kEraseLongTermPrompt},
      {HandlerId::kScheduleDSummary, kEraseSummaryPrompt},
      {HandlerId::kScheduleSE, "ERASE ALL OF THIS SCHEDULE SE"},
      {HandlerId::kOrderBlank, "ERASE ORDER BLANK"},
      {HandlerId::kForm1040Page1, "ERASE THIS SCREEN"},
      {HandlerId::kScheduleERents, kErasePropertyPrompt},
      {HandlerId::kScheduleEPartnerships, "ERASE THIS SCREEN"},
      {HandlerId::kScheduleF, "ERASE ALL OF THIS SCHEDULE F"},
      {HandlerId::kScheduleR, "ERASE ALL OF SCHEDULE R"},
      {HandlerId::kForm3903, "ERASE ALL OF FORM 3903"},
      {HandlerId::kSupplemental, "ERASE THIS SCREEN"},
      {HandlerId::kForm2106, "ERASE ALL OF THIS FORM 2106"},
      {HandlerId::kForm2441, "ERASE ALL OF FORM 2441"},
      {HandlerId::kForm2210, kEraseForm2210Prompt},
      {HandlerId::kInformation, "ERASE THIS SCREEN"},
  };
  ProgramFixture f("");
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    EXPECT_EQ(erasePromptFor(c.id), c.prompt);
  }
  // The binding hands every catalogue row the prompt of its handler id.
  for (const CatalogueEntry& e : f.program.catalogue.entries) {
    SCOPED_TRACE(std::string(e.row->name));
    EXPECT_EQ(e.erasePrompt, erasePromptFor(e.row->handler));
  }
}

// The exception report is printed from the calculation's own record, not a form's module.
TEST(FormRegistration, EveryPrintRowBelongsToAWrittenFormOrOneToCome) {
  for (int row = 0; row < print_row::kCount; ++row) {
    const PrintForm& p = printForms()[row];
    SCOPED_TRACE(std::string(p.title));
    ASSERT_NE(p.form, FormId::kNone);
    if (isFormToCome(p.form)) {
      EXPECT_EQ(p.preparation, nullptr);
    } else {
      EXPECT_NE(p.preparation, nullptr);
      EXPECT_TRUE(p.form == FormId::kExceptionReport || p.form == FormId::kOrderBlank ||
                  formModule(p.form) != nullptr);
    }
  }
  // The Form 1040 lists name the two pages by their rows.
  EXPECT_EQ(printForms()[print_row::kForm1040Page1].layout, "form1040_page1");
  EXPECT_EQ(printForms()[print_row::kForm1040Page2].layout, "form1040_page2");
  EXPECT_EQ(printForms()[print_row::kExceptionReport].layout, "exception_report");
}

}  // namespace
}  // namespace corv
