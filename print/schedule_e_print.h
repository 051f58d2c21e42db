// The print preparation of Schedule E (print-form rows 9 and 10). Page 1 prints Part I one
// sheet of three properties at a time (the sheet letters come from the print run's
// grouping of the stored properties): the first sheet with the full heading and the
// paperwork notice, the others with the continuation heading, and only the last one with
// the totals column and lines 24-26. Page 2 prints Parts II-V when a partnership, estate or
// summary record is stored, numbered after the sheets of page 1.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareScheduleEPage1(PrintJob& job);
void prepareScheduleEPage2(PrintJob& job);

// Schedule E's print-form rows: a page 1 per sheet of properties, page 2 once.
inline constexpr PrintFormRow kScheduleEPrintRows[] = {
    {print_row::kScheduleEPage1,
     {FormId::kScheduleE, prepareScheduleEPage1, "schedule_e_page1", nullptr,
      print_instance::kScheduleE, 0, "Schedule E, page 1"}},
    {print_row::kScheduleEPage2,
     {FormId::kScheduleE, prepareScheduleEPage2, "schedule_e_page2", nullptr, kNoInstances, 0,
      "Schedule E, page 2"}},
};

}  // namespace corv
