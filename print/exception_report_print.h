// The print preparation of the exception report (print-form row 40): the warnings of the
// last complete calculation, one line each, from the record "CALC". A return without
// warnings prints no report.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareExceptionReport(PrintJob& job);

// The exception report's print-form row, printed from the calculation's record.
inline constexpr PrintFormRow kExceptionReportPrintRows[] = {
    {print_row::kExceptionReport,
     {FormId::kExceptionReport, prepareExceptionReport, "exception_report", nullptr, kNoInstances,
      print_flag::kNeedsCalculation, "Exception report"}},
};

}  // namespace corv
