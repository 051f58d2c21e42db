#include "print/form2106_print.h"

#include "forms/form2106.h"
#include "print/print_support.h"

namespace corv {

namespace {

using namespace f2106;

constexpr int kMainSection = 0;
// PrintText offsets.
constexpr int kPerformingArtistBox = 0, kHandicappedBox = 1;  // page 1, line 11
constexpr int kAnotherVehicleWord = 0, kOffDutyWord = 3;      // page 2, lines 19 and 20
constexpr int kEvidenceWord = 6, kEvidenceWrittenWord = 9;    // page 2, lines 21a and 21b
constexpr std::string_view kNotApplicable = "N/A";

void loadOwnForm(PrintJob& job) {
  job.load(instanceKey(job, kForm2106Code));
  setOwner(job, job.position(kSelector));
}

}  // namespace

void prepareForm2106Page1(PrintJob& job) {
  loadOwnForm(job);
  checkMark(job, kPerformingArtistBox, kPerformingArtist);
  checkMark(job, kHandicappedBox, kHandicapped);
  job.printSection(kMainSection);
}

void prepareForm2106Page2(PrintJob& job) {
  loadOwnForm(job);
  yesNoField(job, kAnotherVehicleWord, kAnotherVehicle);
  yesNoField(job, kOffDutyWord, kOffDutyUse);
  if (job.position(kOffDutyUse) == ' ') putText(job, kOffDutyWord, kNotApplicable);
  yesNoField(job, kEvidenceWord, kEvidence);
  yesNoField(job, kEvidenceWrittenWord, kEvidenceWritten);
  job.printSection(kMainSection);
}

}  // namespace corv
