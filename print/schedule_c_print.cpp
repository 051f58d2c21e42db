#include "print/schedule_c_print.h"

#include "forms/arithmetic.h"
#include "forms/schedule_c.h"
#include "print/print_support.h"

namespace corv {

namespace {

using namespace schc;

constexpr int kMainSection = 0;

// PrintText offsets (from 0) of the layout "schedule_c_page1".
constexpr int kCashBox = 0, kAccrualBox = 1, kOtherAccountingBox = 2;     // F
constexpr int kCostBox = 3, kLowerOfCostBox = 4, kOtherInventoryBox = 5;  // G
constexpr int kNoInventoryBox = 6;                                        // G(4)
constexpr int kInventoryChangeWord = 7;                                   // H
constexpr int kHomeOfficeWord = 10;                                       // I
constexpr int kParticipatedWord = 13;                                     // J
constexpr int kStartedBox = 16;                                           // K
constexpr int kStatutoryBox = 17;                                         // 1
constexpr int kAllAtRiskBox = 18, kSomeNotAtRiskBox = 19;                 // 32a, 32b

constexpr char kMark = 'X';

void loadBusiness(PrintJob& job) {
  job.load(instanceKey(job, kScheduleCCode));
  setOwner(job, job.position(kPerson));
}

}  // namespace

void prepareScheduleCPage1(PrintJob& job) {
  loadBusiness(job);
  const FormRecord& f = job.screen();
  checkMark(job, kCashBox, kCash);
  checkMark(job, kAccrualBox, kAccrual);
  if (!allBlank(f, kOtherAccounting, kOtherAccountingWidth)) job.text(kOtherAccountingBox) = kMark;
  checkMark(job, kCostBox, kCost);
  checkMark(job, kLowerOfCostBox, kLowerOfCost);
  if (!allBlank(f, kOtherInventory, kOtherInventoryWidth)) job.text(kOtherInventoryBox) = kMark;
  // No inventory method given: the method does not apply.
  if (job.text(kCostBox) == ' ' && job.text(kLowerOfCostBox) == ' ' &&
      job.text(kOtherInventoryBox) == ' ') {
    job.text(kNoInventoryBox) = kMark;
  }
  yesNoField(job, kInventoryChangeWord, kInventoryChange);
  yesNoField(job, kHomeOfficeWord, kHomeOfficeAnswer);
  yesNoField(job, kParticipatedWord, kParticipated);
  checkMark(job, kStartedBox, kStarted);
  checkMark(job, kStatutoryBox, kStatutoryEmployee);
  checkMark(job, kAllAtRiskBox, kAllAtRisk);
  checkMark(job, kSomeNotAtRiskBox, kSomeNotAtRisk);
  // Line 24b shows all meals and entertainment, the unreduced amount included.
  job.F(kMeals) = Sum(job.F(kMeals), job.F(kMealsUnreduced));
  job.printSection(kMainSection);
}

void prepareScheduleCPage2(PrintJob& job) {
  loadBusiness(job);
  job.printSection(kMainSection);
}

}  // namespace corv
