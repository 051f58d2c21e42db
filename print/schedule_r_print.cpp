#include "print/schedule_r_print.h"

#include "forms/schedule_r.h"
#include "print/print_support.h"

namespace corv {

namespace {

using namespace schr;

constexpr int kMainSection = 0;

// PrintText offsets (from 0) of the layout "schedule_r_page1".
constexpr int kFirstBoxMark = 0;  // boxes 1-9 at 0-8
constexpr int kStatementBox = 9;  // Part II
// The physician's lines: signatures, dates, name and address.
constexpr int kSignatureLines = 30, kSignatureLinesWidth = 44;

constexpr char kMark = 'X';
constexpr char kLine = '_';

}  // namespace

void prepareScheduleRPage1(PrintJob& job) {
  if (!job.load(kScheduleRCode)) return;
  const Amount box = job.F(kBox);
  if (box >= kBoxSingleAged && box <= kLastBox) job.text(kFirstBoxMark + box - 1) = kMark;
  checkMark(job, kStatementBox, kStatementFiled);
  fillText(job, kSignatureLines, kSignatureLinesWidth, kLine);
  job.printSection(kMainSection);
}

void prepareScheduleRPage2(PrintJob& job) {
  if (!job.load(kScheduleRCode)) return;
  job.printSection(kMainSection);
}

}  // namespace corv
