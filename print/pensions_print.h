// The print preparation of the pensions and annuities worksheet (print-form row 34): the
// record "W040" as last computed, its three annuities side by side with the answer to
// whether each started before 1987. A return without the worksheet prints nothing.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void preparePensions(PrintJob& job);

// The pensions worksheet's print-form row.
inline constexpr PrintFormRow kPensionsPrintRows[] = {
    {print_row::kPensions,
     {FormId::kPensions, preparePensions, "pensions_worksheet", nullptr, kNoInstances, 0,
      "Taxable part of pensions"}},
};

}  // namespace corv
