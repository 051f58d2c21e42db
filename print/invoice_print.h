// The print preparation of the client invoice (print-form row 39): the record "W080" under
// the firm of the return's preparer (the preparer number of the taxpayer screen) and
// today's date, addressed to the client. A return without the invoice prints nothing.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareClientInvoice(PrintJob& job);

// The client invoice's print-form row.
inline constexpr PrintFormRow kInvoicePrintRows[] = {
    {print_row::kClientInvoice,
     {FormId::kInvoice, prepareClientInvoice, "client_invoice", nullptr, kNoInstances, 0,
      "Client invoice"}},
};

}  // namespace corv
