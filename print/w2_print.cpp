#include "print/w2_print.h"

#include <string>

#include "forms/w2.h"
#include "print/print_support.h"

namespace corv {

namespace {

// Sections of the layout.
constexpr int kHeading = 0;
constexpr int kOneW2 = 1;
constexpr int kTotals = 2;
constexpr int kPageEnd = 3;

constexpr int kW2sPerPage = 2;
constexpr int kMaxInstances = 26;
// PrintText 0-2: the W-2's letter, whose W-2 it is, and the position after them.
constexpr int kLetterText = 0, kLetterTextWidth = 3;

// The letters of the stored W-2s, in key order.
std::string w2Letters(PrintJob& job) {
  std::string prefix = recordKeyText(kW2Code).substr(0, 5);
  std::string letters;
  for (const std::string& key : job.store().keys(prefix)) {
    if (static_cast<int>(letters.size()) == kMaxInstances) break;
    letters += key[5];
  }
  return letters;
}

// A new page inside the printout: exactly one form feed, and the heading at its top. With
// the paper handling that feeds before each form, section 0 sends the form feed itself.
void newPage(PrintJob& job) {
  if (job.stopped()) return;
  if (!job.interpreter.instance.formFeedBefore) job.formFeed();
  // The heading is the page's first line, as on the first page.
  job.interpreter.instance.firstLine = true;
  job.printSection(kHeading);
}

}  // namespace

void prepareW2Worksheet(PrintJob& job) {
  const std::string letters = w2Letters(job);
  if (letters.empty()) return;
  job.printSection(kHeading);
  std::string key = recordKeyText(kW2Code);
  for (size_t i = 0; i < letters.size(); ++i) {
    key[5] = letters[i];
    job.load(key);
    putText(job, kLetterText, job.screen().text(w2::kSelector, kLetterTextWidth));
    job.printSection(kOneW2);
    if (i % kW2sPerPage == kW2sPerPage - 1) {
      job.printSection(kPageEnd);
      newPage(job);
    }
  }
  job.load(kW2TotalsCode);
  w2TotalsHandler(job.env, job.screen(), ev::kRecompute);
  job.printSection(kTotals);
  job.printSection(kPageEnd);
}

}  // namespace corv
