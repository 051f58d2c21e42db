#include "print/print_forms.h"

#include "forms/schedule_c.h"
#include "forms/schedule_se.h"
#include "model/form_id.h"
#include "model/record_codes.h"
#include "print/estimated_tax_print.h"
#include "print/exception_report_print.h"
#include "print/form1040_print.h"
#include "print/form2106_print.h"
#include "print/form2119_print.h"
#include "print/form2210_print.h"
#include "print/form2441_print.h"
#include "print/form3903_print.h"
#include "print/form4137_print.h"
#include "print/form4562_print.h"
#include "print/form6251_print.h"
#include "print/form8606_print.h"
#include "print/form8615_print.h"
#include "print/invoice_print.h"
#include "print/ira_print.h"
#include "print/order_blank_print.h"
#include "print/other_income_print.h"
#include "print/pensions_print.h"
#include "print/schedule_a_print.h"
#include "print/schedule_b_print.h"
#include "print/schedule_c_print.h"
#include "print/schedule_d_print.h"
#include "print/schedule_e_print.h"
#include "print/schedule_eic_print.h"
#include "print/schedule_f_print.h"
#include "print/schedule_r_print.h"
#include "print/schedule_se_print.h"
#include "print/social_security_print.h"
#include "print/supplemental_print.h"
#include "print/w2_print.h"

namespace corv {

namespace {

using namespace print_flag;
using namespace print_row;
using instance_flag::kGroupByThree;
using instance_flag::kLetters;
using instance_flag::kTaxpayerSpouse;

constexpr uint8_t kCalc = kNeedsCalculation;
constexpr int kNone = kNoInstances;

constexpr std::array<PrintInstance, kPrintInstanceCount> kPrintInstances = {{
    {kScheduleCCode, kLetters},
    {kSupplementalCode, kLetters},
    {kScheduleECode, kLetters | kGroupByThree},
    {kScheduleFCode, kLetters},
    {kScheduleSECode, kTaxpayerSpouse},
    {kForm2106Code, kTaxpayerSpouse},
    {kForm4137Code, kTaxpayerSpouse},
    {kForm4562Code, kLetters},
    {kForm8606Code, kTaxpayerSpouse},
}};

// The rows of the forms still to come: each moves to its form's print/ header, with its
// preparation routine, when the form's printout is written. A std::array, so that the list
// may become empty.
constexpr std::array<PrintFormRow, 0> kRowsToCome = {};

// Every form's print side: the table takes each row at the position the row names.
constexpr std::span<const PrintFormRow> kPrintSides[] = {
    kOrderBlankPrintRows,
    kForm1040PrintRows,
    kScheduleAPrintRows,
    kScheduleBPrintRows,
    kScheduleCPrintRows,
    kScheduleDPrintRows,
    kScheduleEPrintRows,
    kScheduleFPrintRows,
    kScheduleRPrintRows,
    kScheduleSEPrintRows,
    kW2PrintRows,
    kOtherIncomePrintRows,
    kScheduleEicPrintRows,
    kExceptionReportPrintRows,
    kForm3903PrintRows,
    kSupplementalPrintRows,
    kForm2106PrintRows,
    kEstimatedTaxPrintRows,
    kInvoicePrintRows,
    kPensionsPrintRows,
    kSocialSecurityPrintRows,
    kIraPrintRows,
    kForm8615PrintRows,
    kForm2119PrintRows,
    kForm6251PrintRows,
    kForm4562PrintRows,
    kForm4137PrintRows,
    kForm8606PrintRows,
    kForm2210PrintRows,
    kForm2441PrintRows,
    kRowsToCome,
};

// Each position of the table is taken by exactly one row.
constexpr bool eachRowOnce() {
  std::array<int, kCount> taken{};
  for (std::span<const PrintFormRow> side : kPrintSides) {
    for (const PrintFormRow& r : side) {
      if (r.row < 0 || r.row >= kCount || taken[r.row]++ != 0) return false;
    }
  }
  for (int n : taken) {
    if (n != 1) return false;
  }
  return true;
}
static_assert(eachRowOnce());

constexpr std::array<PrintForm, kCount> kPrintForms = [] {
  std::array<PrintForm, kCount> table{};
  for (std::span<const PrintFormRow> side : kPrintSides) {
    for (const PrintFormRow& r : side) table[r.row] = r.print;
  }
  return table;
}();

// A row prints nothing only while its form is still to come.
constexpr bool routinesMatchForms() {
  for (const PrintForm& f : kPrintForms) {
    if ((f.preparation == nullptr) != isFormToCome(f.form)) return false;
  }
  return true;
}
static_assert(routinesMatchForms());

constexpr int kOrderBlankRows[] = {kOrderBlank};
constexpr int kForm1040Rows[] = {kForm1040Page1, kForm1040Page2};
constexpr int kScheduleARows[] = {kScheduleA};
constexpr int kScheduleBRows[] = {kScheduleB};
constexpr int kScheduleCRows[] = {kScheduleCPage1, kScheduleCPage2};
constexpr int kScheduleDRows[] = {kScheduleDPage1, kScheduleDPage2};
constexpr int kScheduleERows[] = {kScheduleEPage1, kScheduleEPage2};
constexpr int kScheduleFRows[] = {kScheduleFPage1, kScheduleFPage2};
constexpr int kScheduleRRows[] = {kScheduleRPage1, kScheduleRPage2};
constexpr int kScheduleSERows[] = {kScheduleSE};
constexpr int kForm2106Rows[] = {kForm2106Page1, kForm2106Page2};
constexpr int kForm2119Rows[] = {kForm2119};
constexpr int kForm2210Rows[] = {kForm2210Page1, kForm2210Page2};
constexpr int kForm2441Rows[] = {kForm2441Page1, kForm2441Page2};
constexpr int kForm3903Rows[] = {kForm3903};
constexpr int kForm4137Rows[] = {kForm4137};
constexpr int kForm4562Rows[] = {kForm4562Page1, kForm4562Page2};
constexpr int kForm6251Rows[] = {kForm6251};
constexpr int kForm8606Rows[] = {kForm8606};
constexpr int kForm8615Rows[] = {kForm8615};
constexpr int kW2Rows[] = {kW2Worksheet};
constexpr int kOtherIncomeRows[] = {kOtherIncome};
constexpr int kEicRows[] = {kScheduleEicPage1, kScheduleEicPage2};
constexpr int kPensionsRows[] = {kPensions};
constexpr int kSocialSecurityRows[] = {kSocialSecurity};
constexpr int kIraRows[] = {kIra};
constexpr int kInvoiceRows[] = {kClientInvoice};
constexpr int kEstimatedTaxRows[] = {kEstimatedTax};
constexpr int kSupplementalRows[] = {kSupplemental};
constexpr int kCalculationRows[] = {kExceptionReport};

// The names are the print groups of the screen catalogue.
constexpr ScreenGroup kScreenGroups[] = {
    {"order blank", kOrderBlankRows},
    {"Form 1040 pages 1 and 2", kForm1040Rows},
    {"Schedule A", kScheduleARows},
    {"Schedule B", kScheduleBRows},
    {"Schedule C pages 1 and 2", kScheduleCRows},
    {"Schedule D pages 1 and 2", kScheduleDRows},
    {"Schedule E pages 1 and 2", kScheduleERows},
    {"Schedule F pages 1 and 2", kScheduleFRows},
    {"Schedule R pages 1 and 2", kScheduleRRows},
    {"Schedule SE", kScheduleSERows},
    {"Form 2106 pages 1 and 2", kForm2106Rows},
    {"Form 2119", kForm2119Rows},
    {"Form 2210 pages 1 and 2", kForm2210Rows},
    {"Form 2441 pages 1 and 2", kForm2441Rows},
    {"Form 3903", kForm3903Rows},
    {"Form 4137", kForm4137Rows},
    {"Form 4562 pages 1 and 2", kForm4562Rows},
    {"Form 6251", kForm6251Rows},
    {"Form 8606", kForm8606Rows},
    {"Form 8615", kForm8615Rows},
    {"W-2 worksheet", kW2Rows},
    {"other income worksheet", kOtherIncomeRows},
    {"Schedule EIC pages 1 and 2", kEicRows},
    {"pensions worksheet", kPensionsRows},
    {"social security worksheet", kSocialSecurityRows},
    {"IRA worksheet", kIraRows},
    {"client invoice", kInvoiceRows},
    {"estimated taxes worksheet", kEstimatedTaxRows},
    {"supplemental schedule", kSupplementalRows},
    {"exception report", kCalculationRows},
};

// The official attachment sequence of the schedules and forms, then the worksheets, the
// supplemental schedule, the estimated tax worksheet, the client invoice and the
// exception report.
constexpr int kFullReturnRows[] = {
    kForm1040Page1,  kForm1040Page2,    kScheduleA,        kScheduleB,
    kScheduleCPage1, kScheduleCPage2,   kScheduleDPage1,   kScheduleDPage2,
    kScheduleEPage1, kScheduleEPage2,   kScheduleFPage1,   kScheduleFPage2,
    kScheduleRPage1, kScheduleRPage2,   kScheduleSE,       kForm2119,
    kForm2441Page1,  kForm2441Page2,    kForm4137,         kForm6251,
    kForm8615,       kScheduleEicPage1, kScheduleEicPage2, kForm2210Page1,
    kForm2210Page2,  kForm8606,         kForm2106Page1,    kForm2106Page2,
    kForm3903,       kForm4562Page1,    kForm4562Page2,    kW2Worksheet,
    kOtherIncome,    kPensions,         kSocialSecurity,   kIra,
    kSupplemental,   kEstimatedTax,     kClientInvoice,    kExceptionReport};
// The graphic, official-form and proof lists hold the same two pages; the list itself
// decides how they come out.
constexpr int kGraphicRows[] = {kForm1040Page1, kForm1040Page2};
constexpr int kOfficialRows[] = {kForm1040Page1, kForm1040Page2};
constexpr int kProofRows[] = {kForm1040Page1, kForm1040Page2};

}  // namespace

std::span<const PrintInstance, kPrintInstanceCount> printInstances() {
  return kPrintInstances;
}

std::span<const PrintForm, kCount> printForms() {
  return kPrintForms;
}

std::span<const ScreenGroup> screenGroups() {
  return kScreenGroups;
}

const ScreenGroup* findScreenGroup(std::string_view name) {
  for (const ScreenGroup& g : kScreenGroups) {
    if (g.name == name) return &g;
  }
  return nullptr;
}

PrintRows listRows(PrintList which) {
  switch (which) {
    case PrintList::kFullReturn:
      return kFullReturnRows;
    case PrintList::kGraphic1040:
      return kGraphicRows;
    case PrintList::kIrs1040:
      return kOfficialRows;
    case PrintList::kProof1040:
      return kProofRows;
    case PrintList::kScreenGroup:
      break;
  }
  return {};
}

}  // namespace corv
