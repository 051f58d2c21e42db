// The print preparation of Form 4137 (print-form row 24): the person's record "4137A" plus
// 'T' or 'S' as stored after the last complete calculation, under that person's name and
// social security number, with Schedule U below it. A person without a stored form prints
// an empty one.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareForm4137(PrintJob& job);

// Form 4137's print-form row, one per person.
inline constexpr PrintFormRow kForm4137PrintRows[] = {
    {print_row::kForm4137,
     {FormId::kForm4137, prepareForm4137, "form4137", nullptr, print_instance::kForm4137,
      print_flag::kNeedsCalculation, "Form 4137"}},
};

}  // namespace corv
