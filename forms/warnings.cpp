#include "forms/warnings.h"

#include "forms/form_env.h"

namespace corv {

std::string_view WarningText(int n) {
  if (n < 0 || n > warning::kLast) return {};
  return kWarningTexts[n];
}

bool WarningList::contains(int n) const {
  for (int k = 0; k < count; ++k) {
    if (numbers[k] == n) return true;
  }
  return n >= 0 && n < 32 && (notKeptSet >> n & 1u) != 0;
}

bool WarningList::add(int n) {
  if (contains(n)) return false;
  if (count < kMaxWarnings) {
    numbers[count++] = n;
    return true;
  }
  if (n >= 0 && n < 32) notKeptSet |= 1u << n;
  ++notKept;
  return false;
}

std::string WarningsNotKeptText(int notKept) {
  return std::to_string(notKept) + " more warning" + (notKept == 1 ? " was" : "s were") +
         " found than the report keeps (" + std::to_string(kMaxWarnings) + ").";
}

std::vector<std::string> WarningLines(const WarningList& list) {
  std::vector<std::string> lines;
  for (int k = 0; k < list.count; ++k) lines.emplace_back(WarningText(list.numbers[k]));
  if (list.notKept > 0) lines.push_back(WarningsNotKeptText(list.notKept));
  return lines;
}

void Warn(FormEnv& env, int n) {
  FormState& s = env.state;
  if (!s.calculating || s.warnings.contains(n)) return;
  bool kept = s.warnings.add(n);
  if (s.warningSink != nullptr) s.warningSink->raised(s.warnings, n, kept);
}

}  // namespace corv
