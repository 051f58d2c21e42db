// The print preparation of the two pages of Form 1040 (print-form rows 1 and 2): page 1
// with the names, filing status, exemptions, income and adjustments; page 2 with the tax
// computation, credits, other taxes, payments, refund, the two notes that this edition's
// printouts are not to be filed, the signatures and the paid preparer's block.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareForm1040Page1(PrintJob& job);
void prepareForm1040Page2(PrintJob& job);

// Form 1040's print-form rows: its two pages.
inline constexpr PrintFormRow kForm1040PrintRows[] = {
    {print_row::kForm1040Page1,
     {FormId::kForm1040, prepareForm1040Page1, "form1040_page1", "01040", kNoInstances,
      print_flag::kNeedsCalculation | print_flag::kForm1040Page, "Form 1040, page 1"}},
    {print_row::kForm1040Page2,
     {FormId::kForm1040, prepareForm1040Page2, "form1040_page2", "11040", kNoInstances,
      print_flag::kNeedsCalculation | print_flag::kForm1040Page, "Form 1040, page 2"}},
};

}  // namespace corv
