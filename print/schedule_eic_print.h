// The print preparation of Schedule EIC (print-form rows 32 and 33): page 1 with the
// conditions, the qualifying children and the other information, page 2 with the credits.
// Both print only when the return has an earned income credit worksheet.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareScheduleEicPage1(PrintJob& job);
void prepareScheduleEicPage2(PrintJob& job);

// Schedule EIC's print-form rows: its two pages.
inline constexpr PrintFormRow kScheduleEicPrintRows[] = {
    {print_row::kScheduleEicPage1,
     {FormId::kEarnedIncomeCredit, prepareScheduleEicPage1, "schedule_eic_page1", nullptr,
      kNoInstances, print_flag::kNeedsCalculation, "Schedule EIC, page 1"}},
    {print_row::kScheduleEicPage2,
     {FormId::kEarnedIncomeCredit, prepareScheduleEicPage2, "schedule_eic_page2", nullptr,
      kNoInstances, print_flag::kNeedsCalculation, "Schedule EIC, page 2"}},
};

}  // namespace corv
