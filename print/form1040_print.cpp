#include "print/form1040_print.h"

#include "forms/form1040.h"
#include "forms/taxpayer_record.h"
#include "print/print_support.h"
#include "storage/preparer_file.h"

namespace corv {

namespace {

// Where the layouts of the two pages find their marks in PrintText (offsets from 0).
namespace page1_text {
constexpr int kCampaignYou = 0;     // YES, NO boxes
constexpr int kCampaignSpouse = 2;  // YES, NO boxes
constexpr int kStatusBoxBase = 3;   // box of status s at 3 + s
constexpr int kSpouseDied = 9;      // two digits of the year
constexpr int kExemptionBase = 10;  // box of front page position i at 10 + i
constexpr int kDependentCareNote = 20, kDependentCareNoteWidth = 3;
constexpr int kLivedApart = 23;
constexpr int kSpouseName = 48;
constexpr int kSpouseSsn = 88;
}  // namespace page1_text

namespace page2_text {
constexpr int kFillFrom = 30, kFillCount = 99;
constexpr int kItemizeElection = 6;  // "IE"
constexpr int kForm4970 = 12;        // line 39 boxes
constexpr int kForm4972 = 13;
constexpr int kOtherCreditBoxes = 14;  // line 44 a-d
constexpr int kRecaptureBoxes = 18;    // line 49 a-c
constexpr int k1099Box = 21;           // line 54
constexpr int kForm2439 = 22;          // line 59 a, b
constexpr int kForm4136 = 23;
constexpr int kSelfEmployed = 24;  // the paid preparer's box
constexpr int kRrta = 68;          // line 50
constexpr int kNotesFrom = 30, kNotesCount = 105;
constexpr int kFirstNote = 30;
constexpr int kSecondNote = 100;
constexpr int kPreparerDate = 150;
}  // namespace page2_text

// Front page positions 1-9: 6a, 6b, the six "under age 1" boxes and 6d.
constexpr int kExemptionPositions = 9;
// Back page: the 33a-33c boxes at positions 1-6; the line 38 boxes at 9-12.
constexpr int kFirstLine33Box = 0, kLastLine33Box = 5;
constexpr int kFirstLine38Box = 8, kLastLine38Box = 11;
// The "AMT" mark of line 41 moves to positions 1-3, which the line 33 boxes no longer need.
constexpr int kLine41AmtShown = 1;
constexpr int kOtherCreditCount = f1040b::kLastOtherCredit - f1040b::kFirstOtherCredit + 1;
constexpr int kRecaptureCount = f1040b::kLastRecapture - f1040b::kFirstRecapture + 1;

constexpr std::string_view kFirstNoteText = "!!BASED ON PRELIMINARY IRS FORMS!!";
constexpr std::string_view kSecondNoteText = "!!! DO NOT FILE !!! DO NOT FILE !!!";

void mark(PrintJob& job, int k, bool on) {
  if (on) job.text(k) = 'X';
}

}  // namespace

void prepareForm1040Page1(PrintJob& job) {
  using namespace page1_text;
  job.load(kFrontPageCode);
  const FormRecord& t = job.taxpayer();
  const int s = job.T(tslot::kFilingStatus);
  if (s == status::kJoint) {
    putText(job, kSpouseName, t.text(tpos::kNameLine2, tpos::kNameLine2Width));
  }
  if (s == status::kJoint || s == status::kSeparate) {
    putText(job, kSpouseSsn, t.text(tpos::kSpouseSsn, tpos::kSpouseSsnWidth));
  }
  yesNoMarks(job, kCampaignYou, tpos::kCampaignYou, t);
  yesNoMarks(job, kCampaignSpouse, tpos::kCampaignSpouse, t);
  // A status outside 1-5 (none entered yet) marks no box.
  if (s >= status::kSingle && s <= status::kWidow) job.text(kStatusBoxBase + s) = 'X';
  putText(job, kSpouseDied, t.text(tpos::kSpouseDied, tpos::kSpouseDiedWidth));
  for (int i = 1; i <= kExemptionPositions; ++i) checkMark(job, kExemptionBase + i, i);
  fillText(job, kDependentCareNote, kDependentCareNoteWidth, job.fill());
  if (job.F(f1040a::kDependentCareBenefits) != 0) putText(job, kDependentCareNote, "DCB");
  job.text(kLivedApart) = job.position(f1040a::kLine21aMark) == 'D' ? 'D' : job.fill();
  job.printSection(0);
}

void prepareForm1040Page2(PrintJob& job) {
  using namespace page2_text;
  fillText(job, kFillFrom, kFillCount, job.fill());
  job.load(kBackPageCode);
  for (int k = kFirstLine33Box; k <= kLastLine33Box; ++k) checkMark(job, k, k + 1);
  if (job.position(f1040b::kItemizesShown) == kYes &&
      job.position(f1040b::kItemizeAnyway) == kYes) {
    putText(job, kItemizeElection, "IE");
  }
  job.F(f1040b::kTax) += job.F(f1040b::kForm8814);
  for (int k = kFirstLine38Box; k <= kLastLine38Box; ++k) checkMark(job, k, k + 1);
  mark(job, kForm4970, job.F(f1040b::kForm4970) != 0);
  mark(job, kForm4972, job.F(f1040b::kForm4972) != 0);
  job.printSection(0);

  FormRecord& f = job.screen();
  f.setText(kLine41AmtShown, f.text(f1040b::kChildCareAmt, f1040b::kAmtMarkWidth),
            f1040b::kAmtMarkWidth);
  if (f.at(f1040b::kElderlyAmt) == ' ') {
    f.setText(f1040b::kElderlyAmt, std::string(f1040b::kAmtMarkWidth, job.fill()),
              f1040b::kAmtMarkWidth);
  }
  for (int i = 0; i < kOtherCreditCount; ++i) {
    mark(job, kOtherCreditBoxes + i, job.F(f1040b::kFirstOtherCredit + i) != 0);
  }
  for (int i = 0; i < kRecaptureCount; ++i) {
    mark(job, kRecaptureBoxes + i, job.F(f1040b::kFirstRecapture + i) != 0);
  }
  if (job.F(f1040b::kFurtherTipsTax) != 0) putText(job, kRrta, "RRTA");
  checkMark(job, k1099Box, f1040b::k1099Box);
  mark(job, kForm2439, job.F(f1040b::kForm2439) != 0);
  mark(job, kForm4136, job.F(f1040b::kForm4136) != 0);
  job.printSection(1);

  fillText(job, kNotesFrom, kNotesCount, ' ');
  // The final edition prints its name where the preliminary one says not to file.
  if (job.env.edition == Edition::kPreliminary) {
    putText(job, kFirstNote, kFirstNoteText);
    putText(job, kSecondNote, kSecondNoteText);
  } else {
    putText(job, kFirstNote, kFinalEditionMark);
  }

  // The preparer entry is the program's current one: what this printout blanks is put
  // back afterwards.
  FormRecord& preparer = job.preparer;
  const int number = job.T(tslot::kPreparer);
  const bool named =
      number >= 1 && number <= kPreparerCount && job.loadPreparer && job.loadPreparer(number);
  if (!named) {
    if (job.loadPreparer) job.loadPreparer(0);
    preparer.clear();
    job.printSection(2);
    return;
  }
  putText(job, kPreparerDate, job.today.substr(0, 8));
  mark(job, kSelfEmployed, preparer.at(preparer::kSelfEmployed) == kYes);
  const std::string signature(preparer.text(preparer::kName, preparer::kNameWidth));
  if (job.instanceDataOnly()) preparer.setText(preparer::kName, "", preparer::kNameWidth);
  job.printSection(2);
  preparer.setText(preparer::kName, signature, preparer::kNameWidth);
}

}  // namespace corv
