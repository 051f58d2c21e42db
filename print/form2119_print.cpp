#include "print/form2119_print.h"

#include "forms/form2119.h"
#include "print/print_support.h"

namespace corv {

namespace {

using namespace f2119;

constexpr int kMainSection = 0;

// PrintText offsets (from 0) of the layout "form2119": a Yes box and the No box beside it,
// or a single check box.
constexpr int kNewHomeBoxes = 0;  // 2
constexpr int kRentedBoxes = 2;   // 3
constexpr int kPlanBoxes = 4;     // 8b
constexpr int kYouAgedBox = 6;    // 9a
constexpr int kSpouseAgedBox = 7;
constexpr int kBothAgedBox = 8;
constexpr int kOwnedAndUsedBoxes = 9;  // 9b
constexpr int kElectBoxes = 11;        // 9c
constexpr int kYouOwnedBox = 13;       // 9d
constexpr int kSpouseOwnedBox = 14;
constexpr int kBothOwnedBox = 15;

}  // namespace

void prepareForm2119(PrintJob& job) {
  if (!job.load(kForm2119Code)) return;
  yesNoMarks(job, kNewHomeBoxes, kNewHome);
  yesNoMarks(job, kRentedBoxes, kRentedOrBusiness);
  yesNoMarks(job, kPlanBoxes, kPlanToReplace);
  checkMark(job, kYouAgedBox, kYouAged);
  checkMark(job, kSpouseAgedBox, kSpouseAged);
  checkMark(job, kBothAgedBox, kBothAged);
  yesNoMarks(job, kOwnedAndUsedBoxes, kOwnedAndUsed);
  yesNoMarks(job, kElectBoxes, kElectExclusion);
  checkMark(job, kYouOwnedBox, kYouOwned);
  checkMark(job, kSpouseOwnedBox, kSpouseOwned);
  checkMark(job, kBothOwnedBox, kBothOwned);
  job.printSection(kMainSection);
}

}  // namespace corv
