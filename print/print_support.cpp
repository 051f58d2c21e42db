#include "print/print_support.h"

#include <algorithm>

#include "forms/taxpayer_record.h"
#include "screens/formats.h"

namespace corv {

namespace {

constexpr int kFormCodeWidth = 5;
// How many blanks a run at the very start of a compacted text keeps.
constexpr int kLeadingBlanksKept = 2;

}  // namespace

std::string instanceKey(const PrintJob& job, std::string_view code) {
  std::string key(code.substr(0, kFormCodeWidth));
  key.resize(kFormCodeWidth, ' ');
  key += job.selector;
  return key;
}

void setOwner(PrintJob& job, char c) {
  const FormRecord& t = job.taxpayer();
  if (c == 'S') {
    job.scratch.setHeading(t.text(tpos::kSpouseSsn, tpos::kSpouseSsnWidth),
                           t.text(tpos::kNameLine2, tpos::kNameLine2Width));
  } else {
    job.scratch.setHeading(t.text(tpos::kSsn, tpos::kSsnWidth),
                           t.text(tpos::kNameLine1, tpos::kNameLine1Width));
  }
}

void checkMark(PrintJob& job, int k, int p) {
  checkMark(job, k, p, job.screen());
}

void checkMark(PrintJob& job, int k, int p, const FormRecord& from) {
  putText(job, k, from.at(p) == 'Y' ? "X" : " ");
}

void yesNoMarks(PrintJob& job, int k, int p) {
  yesNoMarks(job, k, p, job.screen());
}

void yesNoMarks(PrintJob& job, int k, int p, const FormRecord& from) {
  const char c = from.at(p);
  putText(job, k, c == 'Y' ? "X " : c == 'N' ? " X" : "  ");
}

void yesNoWord(PrintJob& job, int k, char c) {
  putText(job, k, c == 'Y' ? "YES" : c == 'N' ? "NO " : "   ");
}

void yesNoField(PrintJob& job, int k, int p) {
  yesNoWord(job, k, job.position(p));
}

std::string compactText(std::string_view prefix, std::string_view picture, Amount amount) {
  const std::string joined = std::string(prefix) + formatPicture(picture, amount).text;
  const size_t lead = std::min(joined.find_first_not_of(' '), joined.size());
  std::string out(std::min<size_t>(lead, kLeadingBlanksKept), ' ');
  for (size_t i = lead; i < joined.size(); ++i) {
    if (joined[i] == ' ' && !out.empty() && out.back() == ' ') continue;
    out += joined[i];
  }
  return out;
}

void compactRight(PrintJob& job, int end, std::string_view prefix, std::string_view picture,
                  Amount amount) {
  const std::string text = compactText(prefix, picture, amount);
  putText(job, end - static_cast<int>(text.size()), text);
}

void putText(PrintJob& job, int k, std::string_view text) {
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    const int at = k + i;
    if (at >= 0 && at < kPrintTextSize) job.scratch.PrintText[at] = text[i];
  }
}

void fillText(PrintJob& job, int k, int n, char ch) {
  for (int at = std::max(k, 0); at < std::min(k + n, kPrintTextSize); ++at) {
    job.scratch.PrintText[at] = ch;
  }
}

void putCaption(PrintJob& job, int k, std::string_view text) {
  if (!job.instanceDataOnly()) putText(job, k, text);
}

std::string dollarCaption(Amount amount) {
  const std::string digits = std::to_string(amount);
  std::string text = "$";
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(',');
    text.push_back(digits[i]);
  }
  return text;
}

bool allBlank(const FormRecord& record, int p, int n) {
  for (int i = 0; i < n; ++i) {
    if (record.at(p + i) != ' ') return false;
  }
  return true;
}

}  // namespace corv
