// The print preparation of Form 8606 (print-form row 28): the person's record "8606A"
// plus 'T' or 'S' as stored after the last complete calculation, under that person's name
// and social security number, with the two address lines ruled for a form filed by
// itself. A person without a stored form prints an empty one.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareForm8606(PrintJob& job);

// Form 8606's print-form row, one per person.
inline constexpr PrintFormRow kForm8606PrintRows[] = {
    {print_row::kForm8606,
     {FormId::kForm8606, prepareForm8606, "form8606", nullptr, print_instance::kForm8606,
      print_flag::kNeedsCalculation, "Form 8606"}},
};

}  // namespace corv
