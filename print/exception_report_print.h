// The print preparation of the exception report (print-form row 40): the warnings of the
// last complete calculation, one line each, from the record "CALC". A return without
// warnings prints no report.
#pragma once

#include "print/print_job.h"

namespace corv {

void prepareExceptionReport(PrintJob& job);

}  // namespace corv
