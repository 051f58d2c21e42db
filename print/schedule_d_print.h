// The print preparation of Schedule D (print-form rows 7 and 8), printed when any of its
// three records is stored: page 1 holds Part I from the short-term record and Part II
// from the long-term record, page 2 the summary, the maximum-rate tax, the carryovers,
// the installment election and the bartering reconciliation from the record of page 2.
#pragma once

#include "print/print_job.h"

namespace corv {

void prepareScheduleDPage1(PrintJob& job);
void prepareScheduleDPage2(PrintJob& job);

}  // namespace corv
