// The print preparation of Form 2441 (print-form rows 21 and 22): the record "2441A" as
// stored after the last computation, Part I and Part II on page 1, Part III on page 2. A
// return without a stored Form 2441 prints neither page. The credit and the taxable
// benefits read the adjusted gross income and the tax, which only the complete calculation
// brings up to date, so the form prints only after one.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareForm2441Page1(PrintJob& job);
void prepareForm2441Page2(PrintJob& job);

// Form 2441's print-form rows.
inline constexpr PrintFormRow kForm2441PrintRows[] = {
    {print_row::kForm2441Page1,
     {FormId::kForm2441, prepareForm2441Page1, "form2441_page1", nullptr, kNoInstances,
      print_flag::kNeedsCalculation, "Form 2441, page 1"}},
    {print_row::kForm2441Page2,
     {FormId::kForm2441, prepareForm2441Page2, "form2441_page2", nullptr, kNoInstances,
      print_flag::kNeedsCalculation, "Form 2441, page 2"}},
};

}  // namespace corv
