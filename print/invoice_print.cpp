#include "print/invoice_print.h"

#include "forms/invoice.h"
#include "forms/taxpayer_record.h"
#include "print/print_support.h"
#include "storage/preparer_file.h"

namespace corv {

namespace {

// PrintText offset (from 0) of the layout "client_invoice".
constexpr int kDate = 0, kDateWidth = 8;

}  // namespace

void prepareClientInvoice(PrintJob& job) {
  if (!job.load(kInvoiceCode)) return;
  // The return's preparer becomes the program's current one, as for Form 1040; without
  // one the firm's lines stay blank.
  const int number = job.T(tslot::kPreparer);
  const bool named =
      number >= 1 && number <= kPreparerCount && job.loadPreparer && job.loadPreparer(number);
  if (!named) {
    if (job.loadPreparer) job.loadPreparer(0);
    job.preparer.clear();
  }
  putText(job, kDate, job.today.substr(0, kDateWidth));
  job.printSection(0);
}

}  // namespace corv
