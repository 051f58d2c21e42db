// The print preparation of Form 8615 (print-form row 29): the record "8615A" as stored after
// the last computation, with the box of the parent's filing status marked and the box of
// line 17 when the child's own capital gains set that line at the maximum rate. A return
// without a stored Form 8615 prints nothing.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareForm8615(PrintJob& job);

// Form 8615's print-form row.
inline constexpr PrintFormRow kForm8615PrintRows[] = {
    {print_row::kForm8615,
     {FormId::kForm8615, prepareForm8615, "form8615", nullptr, kNoInstances,
      print_flag::kNeedsCalculation, "Form 8615"}},
};

}  // namespace corv
