// The print preparation of Form 6251 (print-form row 27): the record "6251A" as stored after
// the last computation, on one page. A refund of taxes without a description gets a row of
// fill characters where the description goes. A return without a stored Form 6251 prints
// nothing.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareForm6251(PrintJob& job);

// Form 6251's print-form row.
inline constexpr PrintFormRow kForm6251PrintRows[] = {
    {print_row::kForm6251,
     {FormId::kForm6251, prepareForm6251, "form6251", nullptr, kNoInstances,
      print_flag::kNeedsCalculation, "Form 6251"}},
};

}  // namespace corv
