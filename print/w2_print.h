// The print preparation of the W-2 worksheet (print-form row 30): every Form W-2 of the
// return on one printout, two to a page with the heading repeated on each page, then the
// totals of all W-2s with the excess social security and Medicare tax withheld. A return
// without W-2s prints nothing.
#pragma once

#include "print/print_job.h"

namespace corv {

void prepareW2Worksheet(PrintJob& job);

}  // namespace corv
