// The print preparation of the W-2 worksheet (print-form row 30): every Form W-2 of the
// return on one printout, two to a page with the heading repeated on each page, then the
// totals of all W-2s with the excess social security and Medicare tax withheld. A return
// without W-2s prints nothing.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareW2Worksheet(PrintJob& job);

// The W-2 worksheet's print-form row.
inline constexpr PrintFormRow kW2PrintRows[] = {
    {print_row::kW2Worksheet,
     {FormId::kW2, prepareW2Worksheet, "w2_worksheet", nullptr, kNoInstances,
      print_flag::kNeedsCalculation, "Wage information reportable by W-2"}},
};

}  // namespace corv
