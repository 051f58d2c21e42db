// The print preparation of Schedule A (print-form row 3): the itemized deductions as the
// stored record "A010" holds them after the last computation. A return without a stored
// Schedule A prints nothing; the handicapped employees' expenses of line 25 print only
// when there are some.
#pragma once

#include "print/print_job.h"

namespace corv {

void prepareScheduleA(PrintJob& job);

}  // namespace corv
