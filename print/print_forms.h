// The print-form table: one row per printable form page (41 rows, row 0 the order blank),
// each naming its preparation routine, its stored layout, the instance entry of a form
// that may occur more than once, and whether it needs a current complete calculation and
// whether it is a Form 1040 page. Around it: the nine print instance entries, the screen
// groups (the forms behind the screens, found by the group name of the screen catalogue),
// the full-return list in the order of a complete printed return, and the three Form 1040
// lists of the Print menu.
//
// Each form's print/ header declares its rows (PrintFormRow) keyed by its FormId, and the
// table is assembled from them; the rows of the forms still to come have no preparation
// routine and print nothing until their form's print side is written.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/form_id.h"
#include "print/print_job.h"

namespace corv {

// Flags of a print-form row.
namespace print_flag {
inline constexpr uint8_t kNeedsCalculation = 0x01;
inline constexpr uint8_t kForm1040Page = 0x02;
}  // namespace print_flag

inline constexpr int kNoInstances = -1;

struct PrintForm {
  FormId form;                     // the form whose print side declares the row
  PreparationRoutine preparation;  // null: nothing to print yet
  std::string_view layout;         // the stored layout's name (print/layouts.h)
  const char* pageCode;            // "01040" / "11040" on the Form 1040 pages, else null
  int instances;                   // index into kPrintInstances, or kNoInstances
  uint8_t flags;                   // print_flag bits
  std::string_view title;
};

// Rows of the print-form table.
namespace print_row {
inline constexpr int kOrderBlank = 0;
inline constexpr int kForm1040Page1 = 1;
inline constexpr int kForm1040Page2 = 2;
inline constexpr int kScheduleA = 3;
inline constexpr int kScheduleB = 4;
inline constexpr int kScheduleCPage1 = 5;
inline constexpr int kScheduleCPage2 = 6;
inline constexpr int kScheduleDPage1 = 7;
inline constexpr int kScheduleDPage2 = 8;
inline constexpr int kScheduleEPage1 = 9;
inline constexpr int kScheduleEPage2 = 10;
inline constexpr int kScheduleFPage1 = 11;
inline constexpr int kScheduleFPage2 = 12;
inline constexpr int kScheduleRPage1 = 13;
inline constexpr int kScheduleRPage2 = 14;
inline constexpr int kScheduleSE = 15;
inline constexpr int kForm2106Page1 = 16;
inline constexpr int kForm2106Page2 = 17;
inline constexpr int kForm2119 = 18;
inline constexpr int kForm2210Page1 = 19;
inline constexpr int kForm2210Page2 = 20;
inline constexpr int kForm2441Page1 = 21;
inline constexpr int kForm2441Page2 = 22;
inline constexpr int kForm3903 = 23;
inline constexpr int kForm4137 = 24;
inline constexpr int kForm4562Page1 = 25;
inline constexpr int kForm4562Page2 = 26;
inline constexpr int kForm6251 = 27;
inline constexpr int kForm8606 = 28;
inline constexpr int kForm8615 = 29;
inline constexpr int kW2Worksheet = 30;
inline constexpr int kOtherIncome = 31;
inline constexpr int kScheduleEicPage1 = 32;
inline constexpr int kScheduleEicPage2 = 33;
inline constexpr int kPensions = 34;
inline constexpr int kSocialSecurity = 35;
inline constexpr int kIra = 36;
inline constexpr int kSupplemental = 37;
inline constexpr int kEstimatedTax = 38;
inline constexpr int kClientInvoice = 39;
inline constexpr int kExceptionReport = 40;
inline constexpr int kCount = 41;
}  // namespace print_row

// A print-form row as the form's print/ header declares it, with the table position it
// takes (a print_row constant).
struct PrintFormRow {
  int row;
  PrintForm print;
};

// Flags of a print instance entry.
namespace instance_flag {
inline constexpr uint8_t kLetters = 0x04;         // letter selectors 'A'-'Z'
inline constexpr uint8_t kTaxpayerSpouse = 0x08;  // selectors 'T' and 'S'
inline constexpr uint8_t kGroupByThree = 0x10;    // with kLetters: three per sheet
}  // namespace instance_flag

// How a form with several instances is expanded into queue entries.
struct PrintInstance {
  std::string_view formCode;  // the first five characters of the form's record key
  uint8_t flags;
};

inline constexpr int kPrintInstanceCount = 9;
namespace print_instance {
inline constexpr int kScheduleC = 0;
inline constexpr int kSupplemental = 1;
inline constexpr int kScheduleE = 2;
inline constexpr int kScheduleF = 3;
inline constexpr int kScheduleSE = 4;
inline constexpr int kForm2106 = 5;
inline constexpr int kForm4137 = 6;
inline constexpr int kForm4562 = 7;
inline constexpr int kForm8606 = 8;
}  // namespace print_instance

// The table of print instance entries and the print-form table.
std::span<const PrintInstance, kPrintInstanceCount> printInstances();
std::span<const PrintForm, print_row::kCount> printForms();

// A list of print-form rows.
using PrintRows = std::span<const int>;

// The lists a run can print; a screen group is a kind of its own.
enum class PrintList { kScreenGroup, kFullReturn, kGraphic1040, kIrs1040, kProof1040 };

struct ScreenGroup {
  std::string_view name;  // as the screen catalogue names it
  PrintRows rows;
};

// The 30 screen groups.
std::span<const ScreenGroup> screenGroups();
// The screen group of a catalogue group name, or null.
const ScreenGroup* findScreenGroup(std::string_view name);

// The rows of a Print menu list (the full return and the three Form 1040 lists).
// REQUIRES: which is not kScreenGroup.
PrintRows listRows(PrintList which);

}  // namespace corv
