#include "print/form4562_print.h"

#include "forms/form4562.h"
#include "print/print_support.h"

namespace corv {

namespace {

// Sections of the layouts.
constexpr int kMainSection = 0;
constexpr int kVehiclesSection = 1;  // page 2: Part V sections B and C, Part VI

// PrintText offsets (from 0) of the layout "form4562_page2": the YES/NO words of 22a and
// 22b, then one word for each answer of lines 31-38 in the order of their positions.
constexpr int kEvidenceWord = 0, kEvidenceWrittenWord = 3;
constexpr int kFirstAnswerWord = 6, kWordWidth = 3;

}  // namespace

void prepareForm4562Page1(PrintJob& job) {
  job.load(instanceKey(job, kForm4562Code));
  job.printSection(kMainSection);
}

void prepareForm4562Page2(PrintJob& job) {
  if (!job.load(instanceKey(job, kForm4562Code))) return;
  job.load(instanceKey(job, kForm4562ListedCode));
  yesNoField(job, kEvidenceWord, f4562b::kEvidence);
  yesNoField(job, kEvidenceWrittenWord, f4562b::kEvidenceWritten);
  job.printSection(kMainSection);
  job.load(instanceKey(job, kForm4562VehiclesCode));
  for (int p = f4562c::kVehicleAnswers; p <= f4562c::kLastAnswer; ++p) {
    yesNoField(job, kFirstAnswerWord + kWordWidth * (p - f4562c::kVehicleAnswers), p);
  }
  job.printSection(kVehiclesSection);
}

}  // namespace corv
