#include "print/schedule_d_print.h"

#include <array>
#include <string_view>

#include "forms/schedule_d.h"
#include "print/print_support.h"

namespace corv {

namespace {

// Sections of the layouts "schedule_d_page1" and "schedule_d_page2".
constexpr int kPartI = 0;
constexpr int kPartII = 1;
constexpr int kPage2 = 0;

// PrintText (offsets from 0) of page 2: the mark of line 46.
constexpr int kElectionBox = 0;

constexpr std::array<std::string_view, 3> kScheduleDCodes = {
    kScheduleDShortTermCode, kScheduleDLongTermCode, kScheduleDSummaryCode};

bool anyPageStored(PrintJob& job) {
  bool any = false;
  for (std::string_view code : kScheduleDCodes) any = job.load(code) || any;
  return any;
}

}  // namespace

void prepareScheduleDPage1(PrintJob& job) {
  if (!anyPageStored(job)) return;
  job.load(kScheduleDShortTermCode);
  job.printSection(kPartI);
  job.load(kScheduleDLongTermCode);
  job.printSection(kPartII);
}

void prepareScheduleDPage2(PrintJob& job) {
  if (!anyPageStored(job)) return;
  job.load(kScheduleDSummaryCode);
  checkMark(job, kElectionBox, schd::kElection);
  job.printSection(kPage2);
}

}  // namespace corv
