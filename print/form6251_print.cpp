#include "print/form6251_print.h"

#include <string>

#include "forms/form6251.h"
#include "print/print_support.h"

namespace corv {

namespace {

using namespace f6251;

constexpr int kMainSection = 0;

}  // namespace

void prepareForm6251(PrintJob& job) {
  if (!job.load(kForm6251Code)) return;
  // Only the loaded copy changes; the stored record keeps its blanks.
  if (allBlank(job.screen(), kTaxRefundDescription, kTaxRefundDescriptionWidth)) {
    job.screen().setText(kTaxRefundDescription, std::string(kTaxRefundDescriptionWidth, job.fill()),
                         kTaxRefundDescriptionWidth);
  }
  job.printSection(kMainSection);
}

}  // namespace corv
