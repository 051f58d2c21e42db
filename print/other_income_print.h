// The print preparation of the schedule of other income (print-form row 31): printed only
// when the worksheet needs a statement of its own, because it lists more than one item or
// a description too long for Form 1040, line 22.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareOtherIncome(PrintJob& job);

// The other income worksheet's print-form row.
inline constexpr PrintFormRow kOtherIncomePrintRows[] = {
    {print_row::kOtherIncome,
     {FormId::kOtherIncome, prepareOtherIncome, "other_income", nullptr, kNoInstances, 0,
      "Schedule of other income"}},
};

}  // namespace corv
