#include "print/estimated_tax_print.h"

#include <cstdint>

#include "forms/estimated_tax.h"
#include "print/print_support.h"

namespace corv {

namespace {

using namespace est;

// PrintText offsets (from 0) and PrintAmounts of the layout "estimated_tax_worksheet".
constexpr int kFirstBoxMark = 0;  // 65 or older and blind, yourself and spouse, at 0-3
constexpr int kCautionMark = 4;
constexpr int kFarmerMark = 5;
constexpr int kFirstDueDate = 10, kDueDateStep = 10;
constexpr int kTotalPaid = 0;

}  // namespace

void prepareEstimatedTax(PrintJob& job) {
  if (!job.load(kEstimatedTaxCode)) return;
  for (int k = 0; k < kBoxCount; ++k) checkMark(job, kFirstBoxMark + k, kFirstBox + k);
  checkMark(job, kCautionMark, kPriorYearCaution);
  checkMark(job, kFarmerMark, kFarmer);
  int64_t total = 0;
  for (int k = 0; k < kPaymentCount; ++k) {
    putText(job, kFirstDueDate + k * kDueDateStep, kEstimatedTaxDueDates[k]);
    total += job.F(kFirstPayment + k);
  }
  // Each payment is at most a quarter of line 16, so their sum is within line 16.
  job.amount(kTotalPaid) = static_cast<Amount>(total);
  job.printSection(0);
}

}  // namespace corv
