// The print preparation of Form 2106 (print-form rows 16 and 17): the person's record
// "2106A" plus 'T' or 'S' as its screens left it, under that person's name and social
// security number. Page 1 marks the two special answers of line 11; page 2 turns the
// answers of lines 19-21b into YES and NO words, line 20 "N/A" when it has none. A person
// without a stored form prints an empty one.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareForm2106Page1(PrintJob& job);
void prepareForm2106Page2(PrintJob& job);

// Form 2106's print-form rows, one pair per person.
inline constexpr PrintFormRow kForm2106PrintRows[] = {
    {print_row::kForm2106Page1,
     {FormId::kForm2106, prepareForm2106Page1, "form2106_page1", nullptr, print_instance::kForm2106,
      0, "Form 2106, page 1"}},
    {print_row::kForm2106Page2,
     {FormId::kForm2106, prepareForm2106Page2, "form2106_page2", nullptr, print_instance::kForm2106,
      0, "Form 2106, page 2"}},
};

}  // namespace corv
