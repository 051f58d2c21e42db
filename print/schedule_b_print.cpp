#include "print/schedule_b_print.h"

#include <array>
#include <string_view>

#include "forms/schedule_b.h"
#include "print/print_support.h"

namespace corv {

namespace {

// Sections of the layout "schedule_b".
constexpr int kInterestPayers = 0;
constexpr int kTaxExemptInterest = 1;
constexpr int kInterestTotals = 2;
constexpr int kDividends = 3;
constexpr int kPartIII = 4;

// PrintText (offsets from 0) of the Part III answers, three characters each.
constexpr int kForeignAccountAnswer = 0;
constexpr int kForeignTrustAnswer = 3;

constexpr std::array<std::string_view, 3> kScheduleBCodes = {
    kScheduleBInterestCode, kScheduleBDividendsCode, kScheduleBPartIIICode};

bool anyPartStored(PrintJob& job) {
  bool any = false;
  for (std::string_view code : kScheduleBCodes) any = job.load(code) || any;
  return any;
}

}  // namespace

void prepareScheduleB(PrintJob& job) {
  if (!anyPartStored(job)) return;
  job.load(kScheduleBInterestCode);
  job.printSection(kInterestPayers);
  if (job.F(schb1::kLessTaxExempt) != 0) job.printSection(kTaxExemptInterest);
  job.printSection(kInterestTotals);
  job.load(kScheduleBDividendsCode);
  job.printSection(kDividends);
  job.load(kScheduleBPartIIICode);
  yesNoField(job, kForeignAccountAnswer, schb3::kForeignAccount);
  yesNoField(job, kForeignTrustAnswer, schb3::kForeignTrust);
  job.printSection(kPartIII);
}

}  // namespace corv
