// The warnings of a complete calculation (the exception report): their numbered texts,
// the list a calculation collects, and Warn, which form handlers call to raise one.
//
// The list keeps the first kMaxWarnings different numbers in the order first raised;
// repeats are ignored. Further different warnings are counted but not kept, and the
// calculation screen says so on its own line rather than writing over a kept warning,
// so the screen always shows exactly what the stored report holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corv {

struct FormEnv;

inline constexpr int kMaxWarnings = 20;

// Warning numbers raised by the forms.
namespace warning {
inline constexpr int kEarnedIncomeCredit = 1;
inline constexpr int kExcessFica = 3;
inline constexpr int kNoRoomForm2106 = 5;
inline constexpr int kCompleteForm8606 = 6;
inline constexpr int kMayNeedForm6251 = 7;
inline constexpr int kForm6251For2441 = 8;
inline constexpr int kForm6251ForScheduleR = 9;
inline constexpr int kForm8615Single = 10;
inline constexpr int kMayOwePenalty = 11;
inline constexpr int kSpouseW2 = 12;
inline constexpr int kSpouseScheduleC = 13;
inline constexpr int kSpouseScheduleF = 14;
inline constexpr int kSpouseScheduleSE = 15;
inline constexpr int kSpouseForm2106 = 16;
inline constexpr int kSpouseForm4137 = 17;
inline constexpr int kSpouseForm8606 = 18;
inline constexpr int kForm6251Lines4 = 19;
inline constexpr int kForm2210NoDate = 20;
inline constexpr int kForm2210EarlyDate = 21;
inline constexpr int kParentStatus8615 = 22;
inline constexpr int kSelfExemptedDependent = 23;
inline constexpr int kForm8283 = 24;
inline constexpr int kContributionsReduced = 25;
inline constexpr int kScheduleBPartIII = 26;
inline constexpr int kNeitherExemptionBox = 27;
inline constexpr int kLast = 27;
}  // namespace warning

// Indexed by number; 0, 2 and 4 are empty and never raised.
inline constexpr std::array<std::string_view, warning::kLast + 1> kWarningTexts = {{
    "",
    "You may qualify for Earned Income Credit.  Go to screen EIC.",
    "",
    "Excess FICA withheld by one employer, obtain refund from employer.",
    "",
    "No room for \"Form 2106\" description on Form 1040, line 30",
    "You must complete Form 8606.",
    "You may need to file Form 6251, Alternative Minimum Tax.",
    "You need to complete Form 6251 for Form 2441 Worksheet.",
    "You need to complete Form 6251 for Schedule R Worksheet.",
    "Filing status must be \"Single\" (1) for Form 8615",
    "You may owe a penalty, complete Form 2210 to find out.",
    "Not joint return, but \"S\" (spouse) selected on screen \"W2\"",
    "Not joint return, but \"S\" (spouse) selected on Schedule C",
    "Not joint return, but \"S\" (spouse) selected on Schedule F",
    "Not joint return, but \"S\" (spouse) selected on Schedule SE",
    "Not joint return, but \"S\" (spouse) selected on Form 2106",
    "Not joint return, but \"S\" (spouse) selected on Form 4137",
    "Not joint return, but \"S\" (spouse) selected on Form 8606",
    "Form 6251 Lines 4b, 4c & 4d set to zero since Sch A not applicable",
    "On screen 2210D, must enter date final amount due to be paid",
    "On screen 2210D, date amount due paid before today (OK if you want that)",
    "Must enter PARENT's filing status on Form 8615",
    "Form 1040: May not exempt self on line 6a if line 33b checked",
    "Schedule A, line 14 is over $500, be sure to file Form 8283",
    "Schedule A contributions reduced by AGI limitation",
    "Must answer Sch B, part III since more than $400 interest/dividends",
    "Form 1040: Neither line 6a or line 33b checked",
}};

// The text of warning n; empty for numbers without one.
std::string_view WarningText(int n);

struct WarningList {
  std::array<int, kMaxWarnings> numbers{};
  int count = 0;
  // Different warnings raised after the list was full, and which ones (bit n).
  int notKept = 0;
  uint32_t notKeptSet = 0;

  bool contains(int n) const;
  // Adds n unless already listed or counted; true when n was appended to the kept list.
  bool add(int n);
  void clear() { *this = WarningList{}; }
};

// "N more warnings were found than the report keeps (20)." for notKept > 0.
std::string WarningsNotKeptText(int notKept);

// The report as text lines: the kept warnings' texts, then the note when some were not
// kept (what `corv92 calc` prints).
std::vector<std::string> WarningLines(const WarningList& list);

// Where a complete calculation reports each warning as it is first raised, besides the list
// it keeps: the calculation screen writes it on its row. The forms never draw.
class WarningSink {
 public:
  virtual ~WarningSink() = default;
  // Warning n was raised for the first time: kept as list's last entry, or (kept false)
  // counted in list.notKept because the list was full.
  virtual void raised(const WarningList& list, int n, bool kept) = 0;
};

// Raises warning n: only during a complete calculation; reported to the calculation's sink
// when it has one.
void Warn(FormEnv& env, int n);

}  // namespace corv
