// The print preparation of Form 4562 (print-form rows 25 and 26): each business or
// activity's three records with its letter, as stored after the last computation. Page 1
// prints "4562A"; page 2 prints Part V section A from "4562B" with its two evidence answers
// as YES/NO words, then the vehicles of sections B and C and the amortization of Part VI
// from "4562C", and prints only for an activity whose page 1 is stored. A missing page 1
// prints an empty page 1.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareForm4562Page1(PrintJob& job);
void prepareForm4562Page2(PrintJob& job);

// Form 4562's print-form rows, one pair per business or activity.
inline constexpr PrintFormRow kForm4562PrintRows[] = {
    {print_row::kForm4562Page1,
     {FormId::kForm4562, prepareForm4562Page1, "form4562_page1", nullptr, print_instance::kForm4562,
      0, "Form 4562, page 1"}},
    {print_row::kForm4562Page2,
     {FormId::kForm4562, prepareForm4562Page2, "form4562_page2", nullptr, print_instance::kForm4562,
      0, "Form 4562, page 2"}},
};

}  // namespace corv
