#include "print/print_forms.h"

#include "print/exception_report_print.h"
#include "print/form1040_print.h"
#include "print/order_blank_print.h"
#include "print/other_income_print.h"
#include "print/schedule_a_print.h"
#include "print/schedule_b_print.h"
#include "print/schedule_c_print.h"
#include "print/schedule_d_print.h"
#include "print/schedule_eic_print.h"
#include "print/schedule_se_print.h"
#include "print/w2_print.h"

namespace corv {

namespace {

using namespace print_flag;
using namespace print_instance;
using instance_flag::kGroupByThree;
using instance_flag::kLetters;
using instance_flag::kTaxpayerSpouse;

constexpr uint8_t kCalc = kNeedsCalculation;
constexpr uint8_t kPage1040 = kNeedsCalculation | kForm1040Page;
constexpr int kNone = kNoInstances;

constexpr std::array<PrintInstance, kPrintInstanceCount> kPrintInstances = {{
    {"C010", kLetters},
    {"W090", kLetters},
    {"E010", kLetters | kGroupByThree},
    {"F010", kLetters},
    {"S010", kTaxpayerSpouse},
    {"2106A", kTaxpayerSpouse},
    {"4137A", kTaxpayerSpouse},
    {"4562A", kLetters},
    {"8606A", kTaxpayerSpouse},
}};

// Rows whose routine is null are filled in as each form's printout is written.
constexpr std::array<PrintForm, print_row::kCount> kPrintForms = {{
    {prepareOrderBlank, "order_blank", nullptr, kNone, 0, "Order blank"},
    {prepareForm1040Page1, "form1040_page1", "01040", kNone, kPage1040, "Form 1040, page 1"},
    {prepareForm1040Page2, "form1040_page2", "11040", kNone, kPage1040, "Form 1040, page 2"},
    {prepareScheduleA, "schedule_a", nullptr, kNone, kCalc, "Schedule A"},
    {prepareScheduleB, "schedule_b", nullptr, kNone, kCalc, "Schedule B"},
    {prepareScheduleCPage1, "schedule_c_page1", nullptr, kScheduleC, 0, "Schedule C, page 1"},
    {prepareScheduleCPage2, "schedule_c_page2", nullptr, kScheduleC, 0, "Schedule C, page 2"},
    {prepareScheduleDPage1, "schedule_d_page1", nullptr, kNone, kCalc, "Schedule D, page 1"},
    {prepareScheduleDPage2, "schedule_d_page2", nullptr, kNone, kCalc, "Schedule D, page 2"},
    {nullptr, "schedule_e_page1", nullptr, kScheduleE, 0, "Schedule E, page 1"},
    {nullptr, "schedule_e_page2", nullptr, kNone, 0, "Schedule E, page 2"},
    {nullptr, "schedule_f_page1", nullptr, kScheduleF, 0, "Schedule F, page 1"},
    {nullptr, "schedule_f_page2", nullptr, kScheduleF, 0, "Schedule F, page 2"},
    {nullptr, "schedule_r_page1", nullptr, kNone, kCalc, "Schedule R, page 1"},
    {nullptr, "schedule_r_page2", nullptr, kNone, kCalc, "Schedule R, page 2"},
    {prepareScheduleSE, "schedule_se", nullptr, kScheduleSE, kCalc, "Schedule SE"},
    {nullptr, "form2106_page1", nullptr, kForm2106, 0, "Form 2106, page 1"},
    {nullptr, "form2106_page2", nullptr, kForm2106, 0, "Form 2106, page 2"},
    {nullptr, "form2119", nullptr, kNone, kCalc, "Form 2119"},
    {nullptr, "form2210_page1", nullptr, kNone, kCalc, "Form 2210, page 1"},
    {nullptr, "form2210_page2", nullptr, kNone, kCalc, "Form 2210, page 2"},
    {nullptr, "form2441_page1", nullptr, kNone, kCalc, "Form 2441, page 1"},
    {nullptr, "form2441_page2", nullptr, kNone, kCalc, "Form 2441, page 2"},
    {nullptr, "form3903", nullptr, kNone, 0, "Form 3903"},
    {nullptr, "form4137", nullptr, kForm4137, kCalc, "Form 4137"},
    {nullptr, "form4562_page1", nullptr, kForm4562, 0, "Form 4562, page 1"},
    {nullptr, "form4562_page2", nullptr, kForm4562, 0, "Form 4562, page 2"},
    {nullptr, "form6251", nullptr, kNone, kCalc, "Form 6251"},
    {nullptr, "form8606", nullptr, kForm8606, kCalc, "Form 8606"},
    {nullptr, "form8615", nullptr, kNone, kCalc, "Form 8615"},
    {prepareW2Worksheet, "w2_worksheet", nullptr, kNone, kCalc,
     "Wage information reportable by W-2"},
    {prepareOtherIncome, "other_income", nullptr, kNone, 0, "Schedule of other income"},
    {prepareScheduleEicPage1, "schedule_eic_page1", nullptr, kNone, kCalc, "Schedule EIC, page 1"},
    {prepareScheduleEicPage2, "schedule_eic_page2", nullptr, kNone, kCalc, "Schedule EIC, page 2"},
    {nullptr, "pensions_worksheet", nullptr, kNone, 0, "Taxable part of pensions"},
    {nullptr, "social_security_worksheet", nullptr, kNone, kCalc, "Social security benefits"},
    {nullptr, "ira_worksheet", nullptr, kNone, kCalc, "IRA contributions"},
    {nullptr, "supplemental_schedule", nullptr, kSupplemental, 0, "Supplemental schedule"},
    {nullptr, "estimated_tax_worksheet", nullptr, kNone, 0, "Estimated taxes for 1993"},
    {nullptr, "client_invoice", nullptr, kNone, 0, "Client invoice"},
    {prepareExceptionReport, "exception_report", nullptr, kNone, kCalc, "Exception report"},
}};

constexpr int kOrderBlankRows[] = {0};
constexpr int kForm1040Rows[] = {1, 2};
constexpr int kScheduleARows[] = {3};
constexpr int kScheduleBRows[] = {4};
constexpr int kScheduleCRows[] = {5, 6};
constexpr int kScheduleDRows[] = {7, 8};
constexpr int kScheduleERows[] = {9, 10};
constexpr int kScheduleFRows[] = {11, 12};
constexpr int kScheduleRRows[] = {13, 14};
constexpr int kScheduleSERows[] = {15};
constexpr int kForm2106Rows[] = {16, 17};
constexpr int kForm2119Rows[] = {18};
constexpr int kForm2210Rows[] = {19, 20};
constexpr int kForm2441Rows[] = {21, 22};
constexpr int kForm3903Rows[] = {23};
constexpr int kForm4137Rows[] = {24};
constexpr int kForm4562Rows[] = {25, 26};
constexpr int kForm6251Rows[] = {27};
constexpr int kForm8606Rows[] = {28};
constexpr int kForm8615Rows[] = {29};
constexpr int kW2Rows[] = {30};
constexpr int kOtherIncomeRows[] = {31};
constexpr int kEicRows[] = {32, 33};
constexpr int kPensionsRows[] = {34};
constexpr int kSocialSecurityRows[] = {35};
constexpr int kIraRows[] = {36};
constexpr int kInvoiceRows[] = {39};
constexpr int kEstimatedTaxRows[] = {38};
constexpr int kSupplementalRows[] = {37};
constexpr int kCalculationRows[] = {40};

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
constexpr int kFullReturnRows[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                   15, 18, 21, 22, 24, 27, 29, 32, 33, 19, 20, 28, 16, 17,
                                   23, 25, 26, 30, 31, 34, 35, 36, 37, 38, 39, 40};
// The graphic, official-form and proof lists hold the same two pages; the list itself
// decides how they come out.
constexpr int kGraphicRows[] = {1, 2};
constexpr int kOfficialRows[] = {1, 2};
constexpr int kProofRows[] = {1, 2};

}  // namespace

std::span<const PrintInstance, kPrintInstanceCount> printInstances() {
  return kPrintInstances;
}

std::span<const PrintForm, print_row::kCount> printForms() {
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
