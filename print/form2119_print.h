// The print preparation of Form 2119 (print-form row 18): the record "2119A" as stored after
// the last computation, on one page. The Yes and No boxes of lines 2, 3, 8b, 9b and 9c and
// the You / Your spouse / Both of you boxes of lines 9a and 9d are marked from the answers.
// A return without a stored Form 2119 prints nothing.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareForm2119(PrintJob& job);

// Form 2119's print-form row.
inline constexpr PrintFormRow kForm2119PrintRows[] = {
    {print_row::kForm2119,
     {FormId::kForm2119, prepareForm2119, "form2119", nullptr, kNoInstances,
      print_flag::kNeedsCalculation, "Form 2119"}},
};

}  // namespace corv
