#include "print/form3903_print.h"

#include "forms/form3903.h"
#include "print/print_support.h"

namespace corv {

namespace {

using namespace f3903;

constexpr int kMainSection = 0;

// PrintText offsets (from 0) of the layout "form3903": the boxes a and b of each line.
constexpr int kOldHomeBoxes = 0;  // line 14 a, b
constexpr int kNewHomeBoxes = 2;  // line 15 a, b

}  // namespace

void prepareForm3903(PrintJob& job) {
  if (!job.load(kForm3903Code)) return;
  yesNoMarks(job, kOldHomeBoxes, kOldHomeKind);
  yesNoMarks(job, kNewHomeBoxes, kNewHomeKind);
  job.printSection(kMainSection);
}

}  // namespace corv
