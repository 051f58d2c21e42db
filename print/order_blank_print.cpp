#include "print/order_blank_print.h"

#include <algorithm>
#include <string_view>

#include "forms/order_blank_record.h"
#include "print/print_support.h"

namespace corv {

namespace {

// PrintText of the layout "order_blank", addressed by the offsets (from 0) the layout names.
constexpr int kStateText = 1;
constexpr int kAmendedBoxes = 3;   // one box per earlier year
constexpr int kDisketteBoxes = 5;  // + diskette size 1-2
constexpr int kPaymentBoxes = 7;   // + payment method 1-4
constexpr int kSourceText = 41;    // "10", then the order code
constexpr int kOrderCodeText = 43;
constexpr int kOrderCodeWidth = 8;
constexpr int kDateText = 51;
constexpr int kSignatureText = 100;
constexpr int kSignatureWidth = 47;

constexpr std::string_view kSource = "10";
constexpr int kOrderSection = 0;

void markChoice(PrintJob& job, int base, Amount choice, Amount last) {
  if (choice >= 1 && choice <= last) job.text(base + choice) = 'X';
}

}  // namespace

void prepareOrderBlank(PrintJob& job) {
  if (job.env.store) job.load(kOrderBlankCode);
  const FormRecord& r = job.screen();
  putText(job, kSourceText, kSource);
  // The options file keeps the code in a 10-byte field, possibly ended by NULs.
  std::string_view code = job.orderCode;
  code = code.substr(0, std::min(code.find('\0'), size_t{kOrderCodeWidth}));
  putText(job, kOrderCodeText, code);
  putText(job, kDateText, job.today);
  putText(job, kStateText, r.text(order::kState, order::kStateWidth));
  for (int i = 0; i < kAmendedYears; ++i) {
    if (r.at(order::kAmendedYear + i) == 'Y') job.text(kAmendedBoxes + i) = 'X';
  }
  markChoice(job, kDisketteBoxes, r.slots[order::kDiskette], order::kLastDiskette);
  markChoice(job, kPaymentBoxes, r.slots[order::kPayment], order::kLastPayment);
  fillText(job, kSignatureText, kSignatureWidth, '_');
  job.printSection(kOrderSection);
}

}  // namespace corv
