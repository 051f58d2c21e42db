#include "print/form2441_print.h"

#include "model/record_codes.h"

namespace corv {

namespace {

constexpr int kMainSection = 0;

}  // namespace

void prepareForm2441Page1(PrintJob& job) {
  if (!job.load(kForm2441Code)) return;
  job.printSection(kMainSection);
}

void prepareForm2441Page2(PrintJob& job) {
  if (!job.load(kForm2441Code)) return;
  job.printSection(kMainSection);
}

}  // namespace corv
