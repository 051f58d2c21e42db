// The print preparation of Schedule B (print-form row 4): Part I from the interest record
// "B010", Part II from the dividends record "B020" and Part III from "B030", printed
// together when any of the three is stored. The tax-exempt interest taken out of line 2
// prints only when there is some; the Part III answers print as YES or NO.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareScheduleB(PrintJob& job);

// Schedule B's print-form row.
inline constexpr PrintFormRow kScheduleBPrintRows[] = {
    {print_row::kScheduleB,
     {FormId::kScheduleB, prepareScheduleB, "schedule_b", nullptr, kNoInstances,
      print_flag::kNeedsCalculation, "Schedule B"}},
};

}  // namespace corv
