// The print preparation of Form 3903 (print-form row 23): the record "3903A" as stored
// after the last computation, with the boxes a and b of lines 14 and 15 marked from their
// answers. A return without a stored Form 3903 prints nothing. Its limits follow the
// filing status, which only the complete calculation brings up to date after a change,
// so the form prints only after one.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareForm3903(PrintJob& job);

// Form 3903's print-form row.
inline constexpr PrintFormRow kForm3903PrintRows[] = {
    {print_row::kForm3903,
     {FormId::kForm3903, prepareForm3903, "form3903", nullptr, kNoInstances,
      print_flag::kNeedsCalculation, "Form 3903"}},
};

}  // namespace corv
