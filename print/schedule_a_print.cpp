#include "print/schedule_a_print.h"

#include "forms/schedule_a.h"

namespace corv {

namespace {

// Sections of the layout "schedule_a".
constexpr int kMainSection = 0;
constexpr int kHandicappedSection = 1;
constexpr int kTotalSection = 2;

}  // namespace

void prepareScheduleA(PrintJob& job) {
  if (!job.load(kScheduleACode)) return;
  job.printSection(kMainSection);
  if (job.F(scha::kHandicapped) != 0) job.printSection(kHandicappedSection);
  job.printSection(kTotalSection);
}

}  // namespace corv
