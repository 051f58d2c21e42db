// The print preparation of Schedule C (print-form rows 5 and 6): each business's record
// "C010" plus its letter, as stored after the last computation, under the name and social
// security number of the person it belongs to. Page 1 turns the stored answers into the
// printed boxes and YES/NO words and shows the meals of line 24b with the further amount
// that is not reduced; page 2 prints the cost of goods sold. A missing business prints an
// empty form.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareScheduleCPage1(PrintJob& job);
void prepareScheduleCPage2(PrintJob& job);

// Schedule C's print-form rows, one pair per business.
inline constexpr PrintFormRow kScheduleCPrintRows[] = {
    {print_row::kScheduleCPage1,
     {FormId::kScheduleC, prepareScheduleCPage1, "schedule_c_page1", nullptr,
      print_instance::kScheduleC, 0, "Schedule C, page 1"}},
    {print_row::kScheduleCPage2,
     {FormId::kScheduleC, prepareScheduleCPage2, "schedule_c_page2", nullptr,
      print_instance::kScheduleC, 0, "Schedule C, page 2"}},
};

}  // namespace corv
