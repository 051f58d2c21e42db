// The print preparation of the supplemental statements (print-form row 37), one queue
// entry per stored letter: the heading with the statement's letter, the form it is
// attached to and what it lists, then its lines up to the last one used (the first line
// always), and the total.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareSupplemental(PrintJob& job);

// The number of lines the statement f prints: 1 + the last line after the first that
// holds a text or an amount, or 1 when none does.
int SupplementalLinesUsed(const FormRecord& f);

// The supplemental statements' print-form row.
inline constexpr PrintFormRow kSupplementalPrintRows[] = {
    {print_row::kSupplemental,
     {FormId::kSupplemental, prepareSupplemental, "supplemental_schedule", nullptr,
      print_instance::kSupplemental, 0, "Supplemental schedule"}},
};

}  // namespace corv
