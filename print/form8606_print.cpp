#include "print/form8606_print.h"

#include "forms/form8606.h"
#include "print/print_support.h"

namespace corv {

namespace {

constexpr int kMainSection = 0;
// PrintText offsets of the two address lines, 30 characters each, ruled in one run.
constexpr int kAddressLines = 50;
constexpr int kAddressWidth = 60;

}  // namespace

void prepareForm8606(PrintJob& job) {
  job.load(instanceKey(job, kForm8606Code));
  setOwner(job, job.position(f8606::kSelector));
  fillText(job, kAddressLines, kAddressWidth, '_');
  job.printSection(kMainSection);
}

}  // namespace corv
