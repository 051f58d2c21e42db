#include "print/schedule_se_print.h"

#include "forms/arithmetic.h"
#include "forms/schedule_se.h"
#include "print/print_support.h"

namespace corv {

namespace {

using namespace schse;

constexpr int kMainSection = 0;
constexpr int kExemptMinisterBox = 0;  // PrintText offset of the line A box

}  // namespace

void prepareScheduleSE(PrintJob& job) {
  job.load(instanceKey(job, kScheduleSECode));
  setOwner(job, job.position(kSelector));
  job.F(kOtherNonfarm) = Sum(job.F(kOtherNonfarm), job.F(kPrintedNonfarmAdd));
  checkMark(job, kExemptMinisterBox, kExemptMinister);
  job.printSection(kMainSection);
}

}  // namespace corv
