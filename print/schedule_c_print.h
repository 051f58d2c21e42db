// The print preparation of Schedule C (print-form rows 5 and 6): each business's record
// "C010" plus its letter, as stored after the last computation, under the name and social
// security number of the person it belongs to. Page 1 turns the stored answers into the
// printed boxes and YES/NO words and shows the meals of line 24b with the further amount
// that is not reduced; page 2 prints the cost of goods sold. A missing business prints an
// empty form.
#pragma once

#include "print/print_job.h"

namespace corv {

void prepareScheduleCPage1(PrintJob& job);
void prepareScheduleCPage2(PrintJob& job);

}  // namespace corv
