// The print preparation of Schedule R (print-form rows 13 and 14): the record "R010" as
// stored after the last computation. Page 1 marks the box of the filer's category in
// Part I and the box of Part II, with blank lines for the physician to sign; page 2 prints
// Part III. A return without a stored Schedule R prints neither page.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareScheduleRPage1(PrintJob& job);
void prepareScheduleRPage2(PrintJob& job);

// Schedule R's print-form rows.
inline constexpr PrintFormRow kScheduleRPrintRows[] = {
    {print_row::kScheduleRPage1,
     {FormId::kScheduleR, prepareScheduleRPage1, "schedule_r_page1", nullptr, kNoInstances,
      print_flag::kNeedsCalculation, "Schedule R, page 1"}},
    {print_row::kScheduleRPage2,
     {FormId::kScheduleR, prepareScheduleRPage2, "schedule_r_page2", nullptr, kNoInstances,
      print_flag::kNeedsCalculation, "Schedule R, page 2"}},
};

}  // namespace corv
