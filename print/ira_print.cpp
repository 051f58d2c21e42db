#include "print/ira_print.h"

#include "forms/ira.h"
#include "print/print_support.h"

namespace corv {

namespace {

using namespace ira;

constexpr int kMainSection = 0;
constexpr int kWorksheet1Section = 1;
constexpr int kWorksheet2Section = 2;
// PrintText offsets of the layout "ira_worksheet": YES/NO, three characters apiece.
constexpr int kActiveAnswer = 0, kSpousalAnswer = 3, kLivedApartAnswer = 6;

}  // namespace

void prepareIra(PrintJob& job) {
  if (!job.load(kIraCode)) return;
  yesNoField(job, kActiveAnswer, kActiveParticipant);
  yesNoField(job, kSpousalAnswer, kSpousalIra);
  yesNoField(job, kLivedApartAnswer, kLivedApart);
  job.printSection(kMainSection);
  if (job.F(kCase) == kFullDeduction) job.printSection(kWorksheet1Section);
  if (job.F(kCase) == kReducedDeduction) job.printSection(kWorksheet2Section);
}

}  // namespace corv
