#include "print/exception_report_print.h"

#include <string>

#include "forms/complete_calculation.h"
#include "forms/warnings.h"
#include "print/print_support.h"

namespace corv {

namespace {

constexpr int kMessageText = 10, kMessageWidth = 72;

}  // namespace

void prepareExceptionReport(PrintJob& job) {
  job.load(kCalcRecordCode);
  if (job.F(0) == 0) return;
  job.printSection(0);
  // The calculation stores at most kMaxWarnings numbers; a number without a text in the
  // table (a damaged record) prints no line.
  for (int i = 0; i < kMaxWarnings && job.F(i) != 0; ++i) {
    const int n = job.F(i);
    if (n < 1 || n > warning::kLast) continue;
    std::string text(WarningText(n));
    text.resize(kMessageWidth, ' ');
    putText(job, kMessageText, text);
    job.printSection(1);
  }
  job.printSection(2);
}

}  // namespace corv
