// The print preparation of Schedule A (print-form row 3): the itemized deductions as the
// stored record "A010" holds them after the last computation. A return without a stored
// Schedule A prints nothing; the handicapped employees' expenses of line 25 print only
// when there are some.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareScheduleA(PrintJob& job);

// Schedule A's print-form row.
inline constexpr PrintFormRow kScheduleAPrintRows[] = {
    {print_row::kScheduleA,
     {FormId::kScheduleA, prepareScheduleA, "schedule_a", nullptr, kNoInstances,
      print_flag::kNeedsCalculation, "Schedule A"}},
};

}  // namespace corv
