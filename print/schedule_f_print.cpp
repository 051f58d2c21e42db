#include "print/schedule_f_print.h"

#include "forms/schedule_f.h"
#include "forms/taxpayer_record.h"
#include "print/print_support.h"

namespace corv {

namespace {

using namespace schf;

// Sections of the layout "schedule_f_page1".
constexpr int kMainSection = 0;
constexpr int kContinuedSection = 1;  // Part III follows on page 2
constexpr int kNoticeSection = 2;

// PrintText offsets (from 0) of the layout "schedule_f_page1".
constexpr int kCashBox = 0, kAccrualBox = 1;             // C
constexpr int kParticipatedWord = 2;                     // E
constexpr int kDeferBox = 5;                             // 8c
constexpr int kAllAtRiskBox = 6, kSomeNotAtRiskBox = 7;  // 37a, 37b

void loadFarm(PrintJob& job) {
  job.load(instanceKey(job, kScheduleFCode));
  setOwner(job, job.position(kPerson));
}

bool accrual(PrintJob& job) {
  return job.position(kAccrual) == kYes;
}

}  // namespace

void prepareScheduleFPage1(PrintJob& job) {
  loadFarm(job);
  checkMark(job, kCashBox, kCash);
  checkMark(job, kAccrualBox, kAccrual);
  yesNoField(job, kParticipatedWord, kParticipated);
  checkMark(job, kDeferBox, kDeferElection);
  checkMark(job, kAllAtRiskBox, kAllAtRisk);
  checkMark(job, kSomeNotAtRiskBox, kSomeNotAtRisk);
  job.printSection(kMainSection);
  if (accrual(job)) job.printSection(kContinuedSection);
  job.printSection(kNoticeSection);
}

void prepareScheduleFPage2(PrintJob& job) {
  loadFarm(job);
  if (accrual(job)) job.printSection(kMainSection);
}

}  // namespace corv
