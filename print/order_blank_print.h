// The print preparation of the order form (print-form row 0): the order blank's record
// "O010" with its check boxes marked, the source and order code, today's date and the
// signature line. It needs no tax return: the record comes from the open file (TMISC.DAT
// while the order blank runs), or is the screen record as it is when no file is bound.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareOrderBlank(PrintJob& job);

// The order blank's print-form row.
inline constexpr PrintFormRow kOrderBlankPrintRows[] = {
    {print_row::kOrderBlank,
     {FormId::kOrderBlank, prepareOrderBlank, "order_blank", nullptr, kNoInstances, 0,
      "Order blank"}},
};

}  // namespace corv
