// The print preparation of Schedule EIC (print-form rows 32 and 33): page 1 with the
// conditions, the qualifying children and the other information, page 2 with the credits.
// Both print only when the return has an earned income credit worksheet.
#pragma once

#include "print/print_job.h"

namespace corv {

void prepareScheduleEicPage1(PrintJob& job);
void prepareScheduleEicPage2(PrintJob& job);

}  // namespace corv
