// The print preparation of Form 2210 (print-form rows 19 and 20). Page 1: the reasons for
// filing and the required annual payment as stored after the last complete calculation.
// Page 2: Part IV, computed once more so that the pieces of the penalty are at hand; each
// rate period prints one days row and one penalty row, and a further pair for each payment
// that ended another piece of the same installment in that period. A return without a
// stored Form 2210 prints neither page.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareForm2210Page1(PrintJob& job);
void prepareForm2210Page2(PrintJob& job);

// Form 2210's print-form rows.
inline constexpr PrintFormRow kForm2210PrintRows[] = {
    {print_row::kForm2210Page1,
     {FormId::kForm2210, prepareForm2210Page1, "form2210_page1", nullptr, kNoInstances,
      print_flag::kNeedsCalculation, "Form 2210, page 1"}},
    {print_row::kForm2210Page2,
     {FormId::kForm2210, prepareForm2210Page2, "form2210_page2", nullptr, kNoInstances,
      print_flag::kNeedsCalculation, "Form 2210, page 2"}},
};

}  // namespace corv
