#include "print/pensions_print.h"

#include "forms/pensions.h"
#include "print/print_support.h"

namespace corv {

namespace {

constexpr int kMainSection = 0;
// PrintText offsets of the layout "pensions_worksheet": YES/NO of each column's start
// before 1987, three characters apiece.
constexpr int kFirstAnswer = 0, kAnswerWidth = 3;

}  // namespace

void preparePensions(PrintJob& job) {
  if (!job.load(kPensionsCode)) return;
  for (int c = 0; c < pen::kColumns; ++c) {
    yesNoField(job, kFirstAnswer + c * kAnswerWidth, pen::kBefore1987 + c);
  }
  job.printSection(kMainSection);
}

}  // namespace corv
