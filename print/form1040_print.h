// The print preparation of the two pages of Form 1040 (print-form rows 1 and 2): page 1
// with the names, filing status, exemptions, income and adjustments; page 2 with the tax
// computation, credits, other taxes, payments, refund, the two notes that this edition's
// printouts are not to be filed, the signatures and the paid preparer's block.
#pragma once

#include "print/print_job.h"

namespace corv {

void prepareForm1040Page1(PrintJob& job);
void prepareForm1040Page2(PrintJob& job);

}  // namespace corv
