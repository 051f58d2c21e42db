#include "print/schedule_eic_print.h"

#include <iterator>

#include "forms/earned_income_credit.h"
#include "print/print_support.h"

namespace corv {

namespace {

// Page 1: PrintText 0-7 take positions 9-16 (each child's year of birth, student and
// disabled answers), the answers then become the boxes' marks; 8 the Form 2441 box.
namespace page1_text {
constexpr int kChildren = 0, kChildrenWidth = 8;
constexpr int kStudent[] = {2, 6};
constexpr int kDisabled[] = {3, 7};
constexpr int kClaimedOn2441 = 8;
}  // namespace page1_text

// Page 2: the dotted line of line 4, with "SCH" and the scholarship when one was
// subtracted from Form 1040, line 7.
namespace page2_text {
constexpr int kLine4Note = 20, kLine4NoteWidth = 13;
// Lines 10, 13 and 18: the edition's phase-out start, "$11,850".
constexpr int kPhaseOutStart = 40;
constexpr char kScholarshipPicture[] = "SCH ###,###.-";
}  // namespace page2_text

}  // namespace

void prepareScheduleEicPage1(PrintJob& job) {
  using namespace page1_text;
  if (!job.load(kEicCode)) return;
  putText(job, kChildren, job.screen().text(eic::kBirthYear[0], kChildrenWidth));
  for (size_t child = 0; child < std::size(kStudent); ++child) {
    checkMark(job, kStudent[child], eic::kStudent[child]);
    checkMark(job, kDisabled[child], eic::kDisabled[child]);
  }
  checkMark(job, kClaimedOn2441, eic::kClaimedOn2441);
  job.printSection(0);
}

void prepareScheduleEicPage2(PrintJob& job) {
  using namespace page2_text;
  if (!job.load(kEicCode)) return;
  putCaption(job, kPhaseOutStart, dollarCaption(EicFiguresOf(job.env.edition).phaseOutStart));
  fillText(job, kLine4Note, kLine4NoteWidth, job.fill());
  if (job.F(eic::kSubtracted) != 0) {
    compactRight(job, kLine4Note + kLine4NoteWidth, "", kScholarshipPicture,
                 job.F(eic::kSubtracted));
  }
  job.printSection(0);
}

}  // namespace corv
