#include "print/form8615_print.h"

#include "forms/form8615.h"
#include "forms/schedule_d.h"
#include "forms/taxpayer_record.h"
#include "print/print_support.h"

namespace corv {

namespace {

using namespace f8615;

constexpr int kMainSection = 0;

// PrintText offsets (from 0) of the layout "form8615".
constexpr int kFirstStatusBox = 0;  // C: single ... qualifying widow(er) at 0-4
constexpr int kLine17Box = 5;       // 17: the tax is from Schedule D
constexpr int kThreshold = 10;      // the heading and lines 1-2: $1,100 (the edition's)

constexpr char kMark = 'X';

}  // namespace

void prepareForm8615(PrintJob& job) {
  if (!job.load(kForm8615Code)) return;
  putCaption(job, kThreshold, dollarCaption(kSubtractions[EditionIndex(job.env.edition)].standard));
  const Amount parent = job.F(kParentStatus);
  if (parent >= status::kSingle && parent <= status::kCount) {
    job.text(kFirstStatusBox + parent - 1) = kMark;
  }
  // Line 17 keeps no record of the gain it taxed at 28%: the child's Schedule D amounts
  // tell it again.
  if (job.F(kChildRateTax) != 0) {
    Amount gain = 0;
    CapitalGainTax(job.F(kChildTaxable), job.T(tslot::kFilingStatus), job.T(tslot::kShortTermNet),
                   job.T(tslot::kLongTermNet), gain);
    if (gain > 0) job.text(kLine17Box) = kMark;
  }
  job.printSection(kMainSection);
}

}  // namespace corv
