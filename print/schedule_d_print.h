// The print preparation of Schedule D (print-form rows 7 and 8), printed when any of its
// three records is stored: page 1 holds Part I from the short-term record and Part II
// from the long-term record, page 2 the summary, the maximum-rate tax, the carryovers,
// the installment election and the bartering reconciliation from the record of page 2.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareScheduleDPage1(PrintJob& job);
void prepareScheduleDPage2(PrintJob& job);

// Schedule D's print-form rows: its two pages.
inline constexpr PrintFormRow kScheduleDPrintRows[] = {
    {print_row::kScheduleDPage1,
     {FormId::kScheduleD, prepareScheduleDPage1, "schedule_d_page1", nullptr, kNoInstances,
      print_flag::kNeedsCalculation, "Schedule D, page 1"}},
    {print_row::kScheduleDPage2,
     {FormId::kScheduleD, prepareScheduleDPage2, "schedule_d_page2", nullptr, kNoInstances,
      print_flag::kNeedsCalculation, "Schedule D, page 2"}},
};

}  // namespace corv
