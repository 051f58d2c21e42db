#include "print/other_income_print.h"

#include "forms/other_income.h"

namespace corv {

void prepareOtherIncome(PrintJob& job) {
  if (!job.load(kOtherIncomeCode)) return;
  // The compute answers whether the line needs the schedule.
  if (otherIncomeHandler(job.env, job.screen(), ev::kRecompute) == Answer::kNo) return;
  job.printSection(0);
}

}  // namespace corv
