// The print preparation of Schedule F (print-form rows 11 and 12): each farm's record
// "F010" plus its letter, as stored after the last computation, under the name and social
// security number of the person it belongs to. Page 1 turns the stored answers into the
// printed boxes and YES/NO word and says that Part III follows when the farm uses the
// accrual method; page 2, Part III, prints only for that method. A missing farm prints an
// empty page 1.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareScheduleFPage1(PrintJob& job);
void prepareScheduleFPage2(PrintJob& job);

// Schedule F's print-form rows, one pair per farm.
inline constexpr PrintFormRow kScheduleFPrintRows[] = {
    {print_row::kScheduleFPage1,
     {FormId::kScheduleF, prepareScheduleFPage1, "schedule_f_page1", nullptr,
      print_instance::kScheduleF, 0, "Schedule F, page 1"}},
    {print_row::kScheduleFPage2,
     {FormId::kScheduleF, prepareScheduleFPage2, "schedule_f_page2", nullptr,
      print_instance::kScheduleF, 0, "Schedule F, page 2"}},
};

}  // namespace corv
