#include "print/form4137_print.h"

#include "forms/arithmetic.h"
#include "forms/form4137.h"
#include "print/print_support.h"

namespace corv {

namespace {

using namespace f4137;

constexpr int kMainSection = 0;

}  // namespace

void prepareForm4137(PrintJob& job) {
  job.load(instanceKey(job, kForm4137Code));
  setOwner(job, job.position(kSelector));
  // The printed line 7 is the total the form computed, in the slot the layout prints.
  job.F(kPrintedSocialSecurity) = Sum(job.F(kPrintedSocialSecurity), job.F(kSocialSecurityWages));
  job.printSection(kMainSection);
}

}  // namespace corv
