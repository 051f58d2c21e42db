#include "print/schedule_e_print.h"

#include <array>
#include <string>

#include "forms/schedule_e.h"
#include "print/print_support.h"

namespace corv {

namespace {

using namespace sche;

// Sections of the layout "schedule_e_page1".
constexpr int kFullHeading = 0;
constexpr int kContinuedHeading = 1;
constexpr int kPartI = 2;
constexpr int kPartITotals = 3;
constexpr int kPartIEnd = 4;
constexpr int kContinuedOn = 5;
constexpr int kPaperworkNotice = 6;
// Sections of the layout "schedule_e_page2".
constexpr int kPage2FullHeading = 0;
constexpr int kPage2Heading = 1;
constexpr int kPartII = 2;
constexpr int kPartIII = 3;
constexpr int kPartsIVAndV = 4;
constexpr int kPage2Notice = 5;

// PrintText offsets (from 0) of page 1, per column (A, B, C of the sheet): the letter of
// line 1, the letter and the YES/NO word of line 2, and the letter above the amounts.
constexpr int kColumnStep = 5;
constexpr int kLine1Letter = 0, kLine2Letter = 1, kPersonalUseWord = 2;
constexpr int kHeaderLetter = 15;  // + column
// PrintText offsets of page 2, per row of line 27: its code, then the YES/NO words of
// columns (c), (e) and (f).
constexpr int kRowStep = 10;
constexpr int kCode = 0, kForeignWord = 1, kAllAtRiskWord = 4, kSomeNotAtRiskWord = 7;

// The page number the sheet shows after the first page (F[0] of the layouts).
constexpr int kPageNumberSlot = 0;

constexpr std::array<std::string_view, 3> kPage2Codes = {
    kScheduleEPartnershipsCode, kScheduleEEstatesCode, kScheduleESummaryCode};

std::string propertyKey(char letter) {
  std::string key = recordKeyText(kScheduleECode);
  key[5] = letter;
  return key;
}

// Property `letter` into `into`; a letter past 'Z' has no property and loads nothing.
void loadProperty(PrintJob& job, FormRecord& into, char letter) {
  if (PropertyIndex(letter) < 0) {
    into.clear();
    return;
  }
  job.load(into, propertyKey(letter));
}

bool page2Stored(PrintJob& job) {
  bool any = false;
  for (std::string_view code : kPage2Codes) any = job.load(code) || any;
  return any;
}

}  // namespace

void prepareScheduleEPage1(PrintJob& job) {
  const std::string& sheets = job.scheduleESheets;
  const char sheet = job.selector;
  const size_t at = sheets.find(sheet);
  const int k =
      at == std::string::npos ? static_cast<int>(sheets.size()) + 1 : static_cast<int>(at) + 1;
  const int n = std::max(static_cast<int>(sheets.size()), k);
  const bool last = k == n;
  const bool continued = n > k || page2Stored(job);

  if (k == 1) {
    job.printSection(kFullHeading);
  } else {
    job.pageStart();
    job.F(kPageNumberSlot) = k;
    job.printSection(kContinuedHeading);
  }

  std::array<FormRecord*, kSheetProperties> columns = {&job.screen(), &job.work2(), &job.work3()};
  for (int c = 0; c < kSheetProperties; ++c) {
    const char letter = static_cast<char>(sheet + c);
    loadProperty(job, *columns[c], letter);
    if (PropertyIndex(letter) < 0) continue;
    const int base = kColumnStep * c;
    job.text(base + kLine1Letter) = letter;
    job.text(base + kLine2Letter) = letter;
    job.text(kHeaderLetter + c) = letter;
    yesNoWord(job, base + kPersonalUseWord, columns[c]->at(kPersonalUse));
  }
  if (last) {
    for (int i = 0; i < kScheduleETotalCount; ++i) job.amount(i) = job.scheduleETotals[i];
  }
  // The sheet's three columns share the descriptions of line 18, typed on any of them.
  FormRecord& f = job.screen();
  for (int r = 0; r < kOtherRows; ++r) {
    const int p = kOtherDescription + kOtherDescriptionStep * r;
    for (const FormRecord* other : {&job.work2(), &job.work3()}) {
      if (allBlank(f, p, kOtherDescriptionWidth)) {
        f.setText(p, other->text(p, kOtherDescriptionWidth), kOtherDescriptionWidth);
      }
    }
  }
  job.printSection(kPartI);

  if (last) {
    job.load(kScheduleETotalsCode);
    scheduleETotalsHandler(job.env, job.screen(), ev::kRecompute);
    job.printSection(kPartITotals);
  }
  job.printSection(kPartIEnd);
  if (continued) {
    job.F(kPageNumberSlot) = k + 1;
    job.printSection(kContinuedOn);
  }
  if (k == 1) job.printSection(kPaperworkNotice);
}

void prepareScheduleEPage2(PrintJob& job) {
  if (!page2Stored(job)) return;
  const int n = static_cast<int>(job.scheduleESheets.size());
  if (n == 0) {
    job.printSection(kPage2FullHeading);
  } else {
    job.pageStart();
    job.F(kPageNumberSlot) = n + 1;
    job.printSection(kPage2Heading);
  }

  job.load(kScheduleEPartnershipsCode);
  for (int r = 0; r < kPartnershipRows; ++r) {
    const int p = kAnswerStep * r;
    job.text(kRowStep * r + kCode) = job.position(kEntityCode + p);
    yesNoField(job, kRowStep * r + kForeignWord, kForeign + p);
    yesNoField(job, kRowStep * r + kAllAtRiskWord, kAllAtRisk + p);
    yesNoField(job, kRowStep * r + kSomeNotAtRiskWord, kSomeNotAtRisk + p);
  }
  job.printSection(kPartII);

  job.load(kScheduleEEstatesCode);
  job.printSection(kPartIII);

  job.load(kScheduleESummaryCode);
  scheduleESummaryHandler(job.env, job.screen(), ev::kRecompute);
  job.printSection(kPartsIVAndV);

  if (n == 0) job.printSection(kPage2Notice);
}

}  // namespace corv
