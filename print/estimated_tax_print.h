// The print preparation of the 1993 estimated tax worksheet (print-form row 38): the
// record "W070" as its screens last computed it, with the boxes of the filer's age and
// blindness, the farmer's box, the caution on the prior year's tax, and the record of
// payments with their due dates and total. A return without the worksheet prints nothing.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareEstimatedTax(PrintJob& job);

// The estimated tax worksheet's print-form row.
inline constexpr PrintFormRow kEstimatedTaxPrintRows[] = {
    {print_row::kEstimatedTax,
     {FormId::kEstimatedTax, prepareEstimatedTax, "estimated_tax_worksheet", nullptr, kNoInstances,
      0, "Estimated taxes for 1993"}},
};

}  // namespace corv
