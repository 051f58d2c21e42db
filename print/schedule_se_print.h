// The print preparation of Schedule SE (print-form row 15): the person's record "S010"
// plus 'T' or 'S' as stored after the last complete calculation, under that person's name
// and social security number. A person without a stored schedule prints an empty form.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareScheduleSE(PrintJob& job);

// Schedule SE's print-form row, one per person.
inline constexpr PrintFormRow kScheduleSEPrintRows[] = {
    {print_row::kScheduleSE,
     {FormId::kScheduleSE, prepareScheduleSE, "schedule_se", nullptr, print_instance::kScheduleSE,
      print_flag::kNeedsCalculation, "Schedule SE"}},
};

}  // namespace corv
