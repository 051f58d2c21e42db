#include "print/supplemental_print.h"

#include "forms/supplemental.h"
#include "print/print_support.h"

namespace corv {

namespace {

using namespace supp;

constexpr int kHeadingSection = 0;
constexpr int kLineSection = 1;
constexpr int kTotalSection = 2;

// PrintText and PrintAmounts offsets (from 0) of the layout "supplemental_schedule".
constexpr int kLetter = 0;
constexpr int kLineText = 20;  // 25 characters
constexpr int kLineAmount = 0;

}  // namespace

int SupplementalLinesUsed(const FormRecord& f) {
  for (int j = kLines - 1; j >= 1; --j) {
    if (!allBlank(f, textOf(j), kTextWidth) || f.slots[kFirstAmount + j] != 0) return j + 1;
  }
  return 1;
}

void prepareSupplemental(PrintJob& job) {
  job.load(instanceKey(job, kSupplementalCode));
  const FormRecord& f = job.screen();
  job.text(kLetter) = job.selector;
  job.printSection(kHeadingSection);
  const int used = SupplementalLinesUsed(f);
  for (int j = 0; j < used; ++j) {
    putText(job, kLineText, f.text(textOf(j), kTextWidth));
    job.amount(kLineAmount) = f.slots[kFirstAmount + j];
    job.printSection(kLineSection);
  }
  job.printSection(kTotalSection);
}

}  // namespace corv
